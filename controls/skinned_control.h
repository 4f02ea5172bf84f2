#pragma once

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include "controls/back_buffer.h"

namespace qv {

// A focus change caused by a popup (an entry field's own context menu) is no real change: the
// caret stays in its field.
inline bool IsPopupFocus(const QEvent* e) {
    return static_cast<const QFocusEvent*>(e)->reason() == Qt::PopupFocusReason;
}

// Where a control finds its place in the background source.
enum AncestorMode : int { kAncestorParent = 1, kAncestorRoot = 2 };

// The drawing pattern every skinned control follows. The owner window's fully drawn background
// (m_pBackground, in the ancestor's client coordinates) is copied once per place and size; the
// control's face is composed over that copy into a cached image, rebuilt only when
// m_bFaceValid is clear; painting copies the cached face. Any number of changes between two
// paints therefore cost one composition.
//
// Base is the Qt widget class the control is built on.
template <class Base>
class SkinnedControl : public Base {
  public:
    explicit SkinnedControl(QWidget* parent) : Base(parent) {
        this->setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The owner's background source; null gives the neutral RGB(240, 240, 240).
    const BackBuffer* m_pBackground = nullptr;
    int m_nAncestor = kAncestorRoot;
    bool m_bBgCaptured = false;
    bool m_bFaceValid = false;

    // Marks the face stale and schedules a paint.
    void Invalidate() {
        m_bFaceValid = false;
        this->update();
    }
    // Marks the face stale and, while the control is shown, paints it at once rather than on the
    // next pass of the event loop.
    void RepaintNow() {
        Invalidate();
        if (this->isVisible()) this->repaint();
    }
    // Marks background and face stale (a new place or size, a new layout).
    void InvalidateAll() {
        m_bBgCaptured = false;
        Invalidate();
    }

    // Brings the cached face up to date and returns it. A control whose place in its ancestor
    // changed (it moved, or a window between them did) stands on another part of the
    // background and captures it again.
    const QImage& Face() {
        if (m_bBgCaptured && OriginInAncestor() != m_ptCaptured) m_bBgCaptured = false;
        if (!m_bFaceValid || !m_bBgCaptured) BuildFace();
        return m_imgFace;
    }

    // Draws the control's face into the owner's frame at the control's place in the root
    // window's client coordinates, so the owner can build a complete frame off screen.
    void DrawInto(QPainter& painter) {
        painter.drawImage(this->mapTo(this->window(), QPoint()), Face());
    }
    void DrawInto(BackBuffer& dc) {
        if (dc.m_image.isNull()) return;
        QPainter painter(&dc.m_image);
        DrawInto(painter);
    }

    // How many times the face has been composed (benchmarks and tests watch the cache with it).
    int FaceBuildCount() const { return m_nFaceBuilds; }

  protected:
    // Draws the control's own face over `painter`'s target, which already holds the background.
    virtual void ComposeFace(QPainter& painter) = 0;
    // Called after the background was captured anew: the place to recompute the layout.
    virtual void OnBackgroundCaptured() {}
    // Controls that keep no background copy of their own capture it for every face.
    virtual bool RecapturesEveryFace() const { return false; }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, Face());
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        InvalidateAll();
    }
    // A control that moves stands on another part of the background.
    void moveEvent(QMoveEvent* e) override {
        Base::moveEvent(e);
        InvalidateAll();
    }

    QImage m_imgBackground;  // the background behind the control
    QImage m_imgFace;        // the composed face

  private:
    QPoint OriginInAncestor() const {
        const QWidget* ancestor = m_nAncestor == kAncestorParent && this->parentWidget() != nullptr
                                      ? this->parentWidget()
                                      : this->window();
        return this->mapTo(ancestor, QPoint());
    }

    void CaptureBackground() {
        const QSize size = this->size().expandedTo(QSize(1, 1));
        m_imgBackground = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_imgBackground.fill(QColor(240, 240, 240));
        m_ptCaptured = OriginInAncestor();
        if (m_pBackground != nullptr && !m_pBackground->m_image.isNull()) {
            QPainter painter(&m_imgBackground);
            painter.drawImage(QPoint(), m_pBackground->m_image, QRect(m_ptCaptured, size));
        }
        m_bBgCaptured = true;
        OnBackgroundCaptured();
    }

    void BuildFace() {
        if (!m_bBgCaptured || RecapturesEveryFace()) CaptureBackground();
        m_imgFace = m_imgBackground.copy();
        {
            QPainter painter(&m_imgFace);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::TextAntialiasing);
            ComposeFace(painter);
        }
        m_bFaceValid = true;
        ++m_nFaceBuilds;
    }

    QPoint m_ptCaptured;
    int m_nFaceBuilds = 0;
};

}  // namespace qv
