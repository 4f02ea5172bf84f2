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
// (SetBackground, in the ancestor's client coordinates) is copied once per place and size; the
// control's face is composed over that copy into a cached image, rebuilt only when it was marked
// stale; painting copies the cached face. Any number of changes between two
// paints therefore cost one composition.
//
// Base is the Qt widget class the control is built on.
template <class Base>
class SkinnedControl : public Base {
  public:
    explicit SkinnedControl(QWidget* parent) : Base(parent) {
        this->setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The owner's background source, in the client coordinates of the ancestor `mode` names (the
    // root window unless told otherwise); null gives the neutral RGB(240, 240, 240). The control
    // captures its part of it again at the next face.
    void SetBackground(const BackBuffer* background) {
        background_ = background;
        InvalidateAll();
    }
    void SetBackground(const BackBuffer* background, AncestorMode mode) {
        ancestor_ = mode;
        SetBackground(background);
    }
    const BackBuffer* Background() const { return background_; }

    // Marks the face stale and schedules a paint.
    void Invalidate() {
        MarkFaceStale();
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
        bgCaptured_ = false;
        Invalidate();
    }

    // Brings the cached face up to date and returns it. A control whose place in its ancestor
    // changed (it moved, or a window between them did) stands on another part of the
    // background and captures it again.
    const QImage& Face() {
        if (bgCaptured_ && OriginInAncestor() != captureOrigin_) bgCaptured_ = false;
        if (!faceValid_ || !bgCaptured_) BuildFace();
        return face_;
    }

    // Draws the control's face into the owner's frame at the control's place in the root
    // window's client coordinates, so the owner can build a complete frame off screen.
    void DrawInto(QPainter& painter) {
        painter.drawImage(this->mapTo(this->window(), QPoint()), Face());
    }
    void DrawInto(BackBuffer& dc) {
        if (dc.Image().isNull()) return;
        QPainter painter(&dc.Image());
        DrawInto(painter);
    }

    // How many times the face has been composed (benchmarks and tests watch the cache with it).
    int FaceBuildCount() const { return faceBuilds_; }

  protected:
    // Marks the face stale without scheduling a paint: the caller repaints, or the next paint
    // rebuilds it.
    void MarkFaceStale() { faceValid_ = false; }
    // The background behind the control, as last captured.
    const QImage& CapturedBackground() const { return backgroundImage_; }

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

  private:
    QPoint OriginInAncestor() const {
        const QWidget* ancestor = ancestor_ == kAncestorParent && this->parentWidget() != nullptr
                                      ? this->parentWidget()
                                      : this->window();
        return this->mapTo(ancestor, QPoint());
    }

    void CaptureBackground() {
        const QSize size = this->size().expandedTo(QSize(1, 1));
        backgroundImage_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        backgroundImage_.fill(QColor(240, 240, 240));
        captureOrigin_ = OriginInAncestor();
        if (background_ != nullptr && !background_->Image().isNull()) {
            QPainter painter(&backgroundImage_);
            painter.drawImage(QPoint(), background_->Image(), QRect(captureOrigin_, size));
        }
        bgCaptured_ = true;
        OnBackgroundCaptured();
    }

    void BuildFace() {
        if (!bgCaptured_ || RecapturesEveryFace()) CaptureBackground();
        face_ = backgroundImage_.copy();
        {
            QPainter painter(&face_);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::TextAntialiasing);
            ComposeFace(painter);
        }
        faceValid_ = true;
        ++faceBuilds_;
    }

    const BackBuffer* background_ = nullptr;
    AncestorMode ancestor_ = kAncestorRoot;
    bool bgCaptured_ = false;
    bool faceValid_ = false;
    QImage backgroundImage_;  // the background behind the control
    QImage face_;              // the composed face
    QPoint captureOrigin_;
    int faceBuilds_ = 0;
};

}  // namespace qv
