#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>

#include "assets/skin_geometry.h"

namespace qv {

// The floating progress panel of long transfers: a slightly transparent, rounded panel whose
// trough fills from left to right, with a percentage line below it and an optional line at the
// top. It stays centred on its owner after every update. The link thread drives it: the public
// operations may be called from any thread and are carried out on the user-interface thread.
class ProgressPanel : public QWidget {
  public:
    static constexpr int kWidth = skin::kProgress.width;
    static constexpr int kHeight = skin::kProgress.height;
    static constexpr int kFillStart = skin::kProgressFillStart;  // the trough's rounded left end
    static constexpr int kFillLength = skin::kProgressTrough.right - kFillStart;

    explicit ProgressPanel(QWidget* owner);

    // Redraws the picture for `done` of the total and re-centres the panel.
    void SetProgress(int done);
    // Replaces both texts; the next SetProgress draws them.
    void SetTexts(const QString& format, const QString& line2);
    // The count that stands for 100 %; the next SetProgress draws with it.
    void SetTotal(int total);
    // Shows the panel for a transfer of `total` steps with the main line `format` (one
    // placeholder for the percentage, e.g. "Read Device Data:%5.0f %%"), at 0.
    void ShowProgress(int total, const QString& format);
    void HideProgress();

    // The fill's right edge for `done` of `total`: 27 at the start, 27 + 489 at the end. A total
    // of 0 (or less) has nothing to measure and shows the empty trough.
    static int FillWidth(int done, int total);
    // The main line for `done` of `total`, the percentage formatted into `format`.
    static QString MainLine(const QString& format, int done, int total);

    // What the panel holds, read on the user-interface thread: the operations above change it
    // there, in the order they were called.
    int Total() const { return total_; }
    const QString& Format() const { return format_; }
    const QString& Line2() const { return line2_; }
    // The picture the panel shows.
    const QImage& Picture() const { return picture_; }
    // False from ShowProgress on, true again from HideProgress or a close; readable on any
    // thread.
    bool IsHidden() const { return hidden_.load() != 0; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // Runs `work` now on the user-interface thread, or queues it there from another thread.
    template <class Work>
    void OnUiThread(Work work);
    void Redraw(int done);
    // Puts the panel in the middle of its owner's window.
    void CentreOnOwner();

    int total_ = 0;
    std::atomic<std::uint8_t> hidden_{1};
    QString format_ = QStringLiteral("欢迎使用!");
    QString line2_;  // drawn at the top
    QImage picture_;
    QFont textFont_;
    QImage emptyImage_;  // the empty trough
    QImage fullImage_;   // the filled trough
    QPoint dragOffset_;
};

}  // namespace qv
