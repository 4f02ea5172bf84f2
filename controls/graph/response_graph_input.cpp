// The response graph under the mouse, the wheel and the Up and Down keys.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

#include "controls/graph/response_graph.h"
#include "controls/graph/graph_ladders.h"
#include "controls/graph/graph_sprites.h"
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
    if (m_bShowQHandles && IsBand(m_nSelected)) {
        const QPoint centre = MarkerCentre(m_nSelected);
        const QPoint offset(HandleDistance(), 0);
        const bool left = InHitBox(centre - offset, pos);
        const bool right = !left && InHitBox(centre + offset, pos);
        if (left || right) {
            m_bQDragLeft = left;
            m_bQDragRight = right;
            setCursor(Qt::PointingHandCursor);
            update();
            return;
        }
    }
    const int p = PointAt(pos);
    if (p < 0) return;
    m_nDragPoint = p + 1;
    m_nSelected = p;
    setCursor(Qt::PointingHandCursor);
    Notify(p);
    RecalcPoint(p);
    update();
}

void ResponseGraph::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (m_nDragPoint != 0) {
        DragPointTo(m_nDragPoint - 1, pos);
    } else {
        const int p = PointAt(pos);
        if (p >= 0) {
            setCursor(Qt::PointingHandCursor);
            // Only a different label needs a new frame.
            if (p != m_nLabelPoint) {
                m_nLabelPoint = p;
                update();
            }
        } else {
            setCursor(Qt::ArrowCursor);
        }
    }
    if (m_bQDragLeft || m_bQDragRight) DragQHandleTo(pos.x());
}

void ResponseGraph::DragPointTo(int p, QPoint pos) {
    const bool band = IsBand(p);
    const bool verticalOnly = band && m_bGraphicMode;
    const double zeroExact = graph::ZeroLineExact(m_rcPlot);
    int x = m_ptMarker[p].x();
    if (!verticalOnly) x = pos.x() - m_rcPlot.left;
    const double clientY = std::clamp(pos.y(), m_rcPlot.top, m_rcPlot.bottom);
    int y = static_cast<int>(std::trunc(clientY - zeroExact));
    if (!verticalOnly) m_dFreq[p] = graph::SnapGraphFrequency(graph::FrequencyOfX(x, m_nPlotWidth));

    // Limits: index k of the high-pass, low-pass or band minimum; k + 3 the maximum.
    const int k = band ? 2 : p;
    x = std::clamp(x, m_nLimitX[k], m_nLimitX[k + 3]);
    m_dFreq[p] = std::clamp(m_dFreq[p], m_dFreqLimit[k], m_dFreqLimit[k + 3]);
    if (!band) {
        y = m_nCrossoverRow;
    } else if (m_nShape[p] == 0) {
        y = 0;
    }
    m_ptMarker[p] = QPoint(x, y);

    if (band) {
        // The plot's edges give the gain limits exactly, whatever the rounding in between.
        const int travel = m_rcPlot.Height() - 1;
        const double g = travel > 0 ? -y * (m_dMaxGain10 - m_dMinGain10) / travel : 0.0;
        m_nGain10[p] = static_cast<int>(std::clamp(g, m_dMinGain10, m_dMaxGain10) + 0.5);
        if (y <= static_cast<int>(std::trunc(m_rcPlot.top - zeroExact))) {
            m_nGain10[p] = static_cast<int>(m_dMaxGain10);
        }
        if (y >= static_cast<int>(std::trunc(m_rcPlot.bottom - zeroExact))) {
            m_nGain10[p] = static_cast<int>(m_dMinGain10);
        }
    }
    RecalcPoint(p);
    Notify(p);
    update();
    m_bQDragLeft = false;
    m_bQDragRight = false;
}

void ResponseGraph::DragQHandleTo(int mx) {
    // The marker's plot-relative x meets the pointer's client x here, as the handles were
    // always measured.
    const int x = m_ptMarker[m_nSelected].x();
    const double reach = m_bQDragLeft ? x - mx : mx - x - 48;
    m_dQ[m_nSelected] = graph::QOfHandleStep(static_cast<int>(std::trunc(101 - reach * 1.01)));
    if (m_nDragPoint == 0) {
        m_nLabelPoint = m_nSelected;
        RecalcPoint(m_nSelected);
        update();
    }
    Notify(m_nSelected);
    m_nDragPoint = 0;
}

void ResponseGraph::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    if (m_bQDragLeft || m_bQDragRight) DragQHandleTo(e->position().toPoint().x());
    m_bQDragLeft = false;
    m_bQDragRight = false;
    if (m_nDragPoint != 0) {
        const int p = m_nDragPoint - 1;
        m_nDragPoint = 0;
        // The marker jumps to the ladder frequency it stands for.
        m_ptMarker[p].setX(graph::XOfFrequency(m_dFreq[p], m_nPlotWidth));
        RecalcPoint(p);
    }
    update();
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
    const int p = std::clamp(m_nSelected, 0, kPoints - 1);
    if (IsBand(p)) {
        SetBandGain(p - 2, (m_nGain10[p] + (up ? 1 : -1)) / 10.0);
        Notify(p);
        return;
    }
    // Up steps a crossover one ladder entry down in frequency, Down one entry up; the filter
    // limits do not apply here.
    const std::optional<int> i = graph::GraphFreqIndex(m_dFreq[p]);
    if (i) {
        if (!up) {
            m_dFreq[p] = graph::GraphFreqTable[*i + 1];
        } else if (*i >= 1) {
            m_dFreq[p] = graph::GraphFreqTable[*i - 1];
        }
    }
    m_ptMarker[p].setX(graph::XOfFrequency(m_dFreq[p], m_nPlotWidth));
    if (m_nDragPoint == 0) {
        m_nLabelPoint = p;
        RecalcPoint(p);
        update();
    }
    Notify(p);
}

}  // namespace qv
