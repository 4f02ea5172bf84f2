/*
 * Composes the progress picture off screen and shows it in a frameless window centred on its
 * owner. The public operations wrap their work in a closure that OnUiThread runs at once or
 * queues, so texts, total and picture change on the user-interface thread, while the atomic hidden
 * flag is written directly by the caller. Setting the texts or the total just stores them; Redraw
 * turns the stored values into a new picture, and painting copies that picture to the window.
 */
#include "controls/progress_panel.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>

#include "assets/skin_colours.h"
#include "controls/number_format.h"
#include "platform/ui/fonts.h"
#include "platform/ui/placement.h"
#include "platform/ui/skin.h"

namespace qv {

ProgressPanel::ProgressPanel(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowOpacity(220.0 / 255.0);
    // "黑体" at 25 points: 33 pixels on the 96-dpi desktop the layout was made for.
    textFont_ = MakeFont(kFigureFamily, 33);
    emptyImage_ = LoadSkinPng(kSkinProgressEmpty);
    fullImage_ = LoadSkinPng(kSkinProgressFull);
    picture_ = emptyImage_.isNull() ? QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied)
                                    : emptyImage_;
    if (emptyImage_.isNull()) picture_.fill(QColor::fromRgba(skin::kProgressWithoutSkin));
    setFixedSize(kWidth, kHeight);
    CentreOnOwner();
}

// Queued work runs after the caller has returned, so the closures must capture their arguments by
// value. A call made on the user-interface thread runs at once and can overtake work still queued
// from another thread.
template <class Work>
void ProgressPanel::OnUiThread(Work work) {
    if (QThread::currentThread() == thread()) {
        work();
    } else {
        QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
    }
}

int ProgressPanel::FillWidth(int done, int total) {
    if (total <= 0) return kFillStart;
    // The sum is done in double and cut at the end: with a start of 27 and a length of 489, 50 of
    // 100 gives 244.5 + 27, so 271.
    return static_cast<int>(done * static_cast<double>(kFillLength) / total + kFillStart);
}

QString ProgressPanel::MainLine(const QString& format, int done, int total) {
    const double percent = total > 0 ? done * 100.0 / total : 0.0;
    return FormatNumber(format, percent);
}

void ProgressPanel::SetProgress(int done) {
    OnUiThread([this, done] { Redraw(done); });
}

void ProgressPanel::SetTexts(const QString& format, const QString& line2) {
    OnUiThread([this, format, line2] {
        format_ = format;
        line2_ = line2;
    });
}

void ProgressPanel::SetTotal(int total) {
    OnUiThread([this, total] { total_ = total; });
}

void ProgressPanel::ShowProgress(int total, const QString& format) {
    // Set before the work is queued, so the calling thread already reads the panel as shown while
    // the window itself may appear later.
    hidden_ = 0;
    OnUiThread([this, total, format] {
        total_ = total;
        format_ = format;
        line2_.clear();
        Redraw(0);
        show();
        raise();
    });
}

void ProgressPanel::HideProgress() {
    hidden_ = 1;
    OnUiThread([this] { hide(); });
}

void ProgressPanel::Redraw(int done) {
    QImage picture = emptyImage_.isNull() ? picture_ : emptyImage_.copy();
    {
        QPainter painter(&picture);
        if (!fullImage_.isNull()) {
            // A count below 0 or beyond the total would give an edge outside the panel, hence the
            // clamp. The full image is cut at this edge, not stretched.
            const int fill = std::clamp(FillWidth(done, total_), 0, kWidth);
            painter.drawImage(QPoint(0, 0), fullImage_, QRect(0, 0, fill, kHeight));
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(textFont_);
        painter.setPen(QColor::fromRgba(skin::kProgressText));
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
        painter.drawText(QRect(0, 90, kWidth, 71), flags, MainLine(format_, done, total_));
        painter.drawText(QRect(0, 0, kWidth, 30), flags, line2_);
    }
    picture_ = picture;
    CentreOnOwner();
    update();
}

void ProgressPanel::CentreOnOwner() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr) return;
    const QRect frame = owner->frameGeometry();
    const int right = frame.left() + frame.width();
    const int bottom = frame.top() + frame.height();
    move((frame.left() + right - kWidth) / 2, (frame.top() + bottom - kHeight) / 2);
}

void ProgressPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}

void ProgressPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    SetRoundedRegion(this, 10, 10);
}

// A press anywhere grabs the panel as if by its caption.
void ProgressPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // With the panel at (200, 100) and a press at (250, 130) the offset is (50, 30); moving
        // the pointer to (300, 150) then puts the panel at (250, 120). The next Redraw centres it
        // again.
        dragOffset_ = e->globalPosition().toPoint() - pos();
    }
}

void ProgressPanel::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
}

void ProgressPanel::closeEvent(QCloseEvent* e) {
    CentreOnOwner();
    format_.clear();
    line2_.clear();
    Redraw(0);
    hidden_ = 1;
    QWidget::closeEvent(e);
}

}  // namespace qv
