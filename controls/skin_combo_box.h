#pragma once

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

#include "controls/skinned_control.h"

namespace qv {

// A drop-down list whose closed face is drawn from a two-frame skin (normal, focused) with the
// shown item's text on it; the list that drops down is Qt's own. A pick by the user is posted
// to the parent as (its identifier, m_nTag, m_nTag). A disabled or hidden box never opens.
class SkinComboBox : public SkinnedControl<QComboBox> {
  public:
    SkinComboBox(QWidget* parent, std::uint32_t id);

    // The owner's set-up in one call: skin 142, the background source, style 4, ready.
    void Setup(const BackBuffer* background);

    // Shows item i on the face (item 0 when i is out of range); the list's selection stays.
    void SetCurSel(int index);
    // Shows the item whose text equals `text` exactly (case-sensitive); nothing else changes
    // when there is none.
    void SelectByText(const QString& text);

    // Reference frame width and text box of each style (the pages use style 4).
    struct Style {
        int frameWidth;
        int frameHeight;
        QRect textBox;
    };
    static const Style& StyleOf(int style);

    double m_dScale = 1.0;
    int m_nCurSel = 0;
    int m_bFocusFace = 0;
    int m_nTag = 0;
    QImage m_pSkin;
    bool m_bReady = false;
    QString m_strCurText;
    int m_nFontHeight = 14;
    QRect m_rcText;
    QRgb m_crText = qRgb(82, 81, 82);
    QRgb m_crListText = qRgb(82, 81, 82);
    int m_nStyle = 0;
    bool m_bShown = true;
    bool m_bEnabled = true;
    QFont m_fontList;
    QFont m_fontFace;
    QString m_strFontName = QStringLiteral("Arial Bold");

    void showPopup() override;

  protected:
    void ComposeFace(QPainter& painter) override;
    void OnBackgroundCaptured() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    bool Opens() const { return m_bEnabled && m_bShown; }
    int ValidIndex(int index) const { return index >= 0 && index < count() ? index : 0; }
};

}  // namespace qv
