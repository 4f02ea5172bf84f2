// The response graph under the mouse, the wheel and the Up and Down keys.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "controls/graph/graph_ladders.h"
#include "controls/graph/graph_sprites.h"
#include "controls/graph/response_graph.h"
#include "platform/ui/message.h"

namespace qv {

namespace {

// Markers and handles answer within a 24 × 24 square around their centre.
bool InHitBox(QPoint centre, QPoint pos) {
    constexpr int half = graph::kSpriteCell / 2;
    return pos.x() >= centre.x() - half && pos.x() < centre.x() + half &&
           pos.y() >= centre.y() - half && pos.y() < centre.y() + half;
}

}  // namespace

void ResponseGraph::Notify(int p) {
    if (p == 0) {
        SendToParent(this, 1, 0);
    } else if (p == 1) {
        SendToParent(this, 2, 0);
    } else {
        SendToParent(this, 0, p - 2);
    }
}

bool ResponseGraph::HitsPoint(int p, QPoint pos) const {
    return InHitBox(MarkerCentre(p), pos);
}

int ResponseGraph::PointAt(QPoint pos) const {
    // Where markers overlap the lower index wins.
    for (int p = 0; p < kPoints; ++p) {
        if (HitsPoint(p, pos)) return p;
    }
    return -1;
}

void ResponseGraph::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    if (showQHandles_ && IsBand(selected_)) {
        const QPoint centre = MarkerCentre(selected_);
        const QPoint offset(HandleDistance(), 0);
        const bool left = InHitBox(centre - offset, pos);
        const bool right = !left && InHitBox(centre + offset, pos);
        if (left || right) {
            qDragLeft_ = left;
            qDragRight_ = right;
            setCursor(Qt::PointingHandCursor);
            ScheduleFrame();
            return;
        }
    }
    const int p = PointAt(pos);
    if (p < 0) return;
    draggedPoint_ = p;
    selected_ = p;
    setCursor(Qt::PointingHandCursor);
    Notify(p);
    RecalcPoint(p);
    ScheduleFrame();
}

void ResponseGraph::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (draggedPoint_ >= 0) {
        DragPointTo(draggedPoint_, pos);
    } else {
        const int p = PointAt(pos);
        if (p >= 0) {
            setCursor(Qt::PointingHandCursor);
            // Only a different label needs a new frame.
            if (p != labelPoint_) {
                labelPoint_ = p;
                ScheduleFrame();
            }
        } else {
            setCursor(Qt::ArrowCursor);
        }
    }
    if (qDragLeft_ || qDragRight_) DragQHandleTo(pos.x());
}

void ResponseGraph::DragPointTo(int p, QPoint pos) {
    const bool band = IsBand(p);
    const bool verticalOnly = band && graphicMode_;
    const double zeroExact = graph::ZeroLineExact(plot_);
    int x = marker_[p].x();
    if (!verticalOnly) x = pos.x() - plot_.left;
    const double clientY = std::clamp(pos.y(), plot_.top, plot_.bottom);
    int y = static_cast<int>(std::trunc(clientY - zeroExact));
    if (!verticalOnly) {
        frequency_[p] = graph::SnapPointFrequency(graph::FrequencyOfX(x, plotWidth_));
    }

    // Limits: index k of the high-pass, low-pass or band minimum; k + 3 the maximum. The
    // frequency is on the ladder, within them, already.
    const int k = band ? 2 : p;
    x = std::clamp(x, limitX_[k], limitX_[k + 3]);
    if (!band) {
        y = crossoverRow_;
    } else if (shape_[p] == 0) {
        y = 0;
    }
    marker_[p] = QPoint(x, y);

    if (band) {
        // The plot's edges give the gain limits exactly, whatever the rounding in between.
        const int travel = plot_.Height() - 1;
        const double g = travel > 0 ? -y * (kMaxGain10 - kMinGain10) / travel : 0.0;
        gain10_[p] = static_cast<int>(std::clamp(g, kMinGain10, kMaxGain10) + 0.5);
        if (y <= static_cast<int>(std::trunc(plot_.top - zeroExact))) {
            gain10_[p] = static_cast<int>(kMaxGain10);
        }
        if (y >= static_cast<int>(std::trunc(plot_.bottom - zeroExact))) {
            gain10_[p] = static_cast<int>(kMinGain10);
        }
    }
    RecalcPoint(p);
    Notify(p);
    ScheduleFrame();
    qDragLeft_ = false;
    qDragRight_ = false;
}

void ResponseGraph::DragQHandleTo(int mx) {
    // The marker's plot-relative x meets the pointer's client x here, as the handles were
    // always measured.
    const int x = marker_[selected_].x();
    const double reach = qDragLeft_ ? x - mx : mx - x - 48;
    q_[selected_] = graph::QOfHandleStep(static_cast<int>(std::trunc(101 - reach * 1.01)));
    if (draggedPoint_ < 0) {
        labelPoint_ = selected_;
        RecalcPoint(selected_);
    }
    // The handles stand by the Q: they move in any case.
    ScheduleFrame();
    Notify(selected_);
    draggedPoint_ = -1;
}

void ResponseGraph::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    if (qDragLeft_ || qDragRight_) DragQHandleTo(e->position().toPoint().x());
    qDragLeft_ = false;
    qDragRight_ = false;
    if (draggedPoint_ >= 0) {
        const int p = draggedPoint_;
        draggedPoint_ = -1;
        // The marker jumps to the ladder frequency it stands for.
        marker_[p].setX(graph::XOfFrequency(frequency_[p], plotWidth_));
        RecalcPoint(p);
    }
    ScheduleFrame();
}

void ResponseGraph::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        QWidget::wheelEvent(e);
        return;
    }
    StepSelected(delta > 0);
    e->accept();
}

void ResponseGraph::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(e);
        return;
    }
    StepSelected(e->key() == Qt::Key_Up);
}

void ResponseGraph::StepSelected(bool up) {
    const int p = std::clamp(selected_, 0, kPoints - 1);
    if (IsBand(p)) {
        SetBandGain(p - 2, (gain10_[p] + (up ? 1 : -1)) / 10.0);
        Notify(p);
        return;
    }
    // Up steps a crossover one ladder entry down in frequency, Down one entry up; at the
    // ladder's ends it stays (and the owner is told all the same).
    frequency_[p] = graph::StepPointFrequency(frequency_[p], up ? -1 : 1);
    marker_[p].setX(graph::XOfFrequency(frequency_[p], plotWidth_));
    if (draggedPoint_ < 0) {
        labelPoint_ = p;
        RecalcPoint(p);
        ScheduleFrame();
    }
    Notify(p);
}

}  // namespace qv
