// The main page's routing matrix: dragging a line from an input dot to an output dot routes
// that input to that output at full level; a right click on a drawn line removes its route.
#include <QMouseEvent>
#include <QPainter>

#include "controls/numeric/numeric_box.h"
#include "pages/main_page.h"
#include "params/value_ranges.h"
#include "platform/ui/fonts.h"

namespace qv {

namespace {

// The pen of each input: its lines, and the live line while dragging from it.
constexpr std::array<QRgb, RouteMatrix::kInputs> kInputPens{qRgb(137, 8, 1), qRgb(76, 204, 255)};
constexpr int kLineWidth = 2;
// A route drawn by the user is made at full level.
constexpr int kFullLevel = static_cast<int>(kRouteLevelRange.max);

constexpr QRgb kDotRing = qRgb(0xAE, 0xB6, 0xC2);
constexpr QRgb kDotHollow = qRgb(0x12, 0x14, 0x18);
constexpr QRgb kDotCaption = 0xFFBAC2D0;
constexpr double kDotCaptionSize = 12.0;
constexpr int kDotCaptionWidth = 40;  // design pixels
constexpr int kDotCaptionGap = 6;

bool IsHandShown(const QWidget* w) {
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

void ShowHand(QWidget* w, bool hand) {
    if (hand == IsHandShown(w)) return;
    if (hand) {
        w->setCursor(Qt::PointingHandCursor);
    } else {
        w->unsetCursor();
    }
}

}  // namespace

// --- Mouse ---

void MainPage::mousePressEvent(QMouseEvent* e) {
    const QPoint point = ToWindow(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        if (const std::optional<int> input = routes_.InputAt(point)) StartDrag(*input, point);
    }
    e->accept();
}

void MainPage::mouseMoveEvent(QMouseEvent* e) {
    const QPoint point = ToWindow(e->position().toPoint());
    if (!dragInput_) {
        ShowHand(this, routes_.InputAt(point).has_value());
        return;
    }
    // The release went elsewhere (a box or a popup took the mouse): the drag is over.
    if (!(e->buttons() & Qt::LeftButton)) {
        CancelDrag();
        return;
    }
    dragPoint_ = point;
    update();
}

void MainPage::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint point = ToWindow(e->position().toPoint());
    if (e->button() == Qt::LeftButton && dragInput_) {
        EndDrag(point);
    } else if (e->button() == Qt::RightButton) {
        RemoveRouteNear(point);
    }
    e->accept();
}

void MainPage::hideEvent(QHideEvent* e) {
    CancelDrag();
    PageWindow::hideEvent(e);
}

void MainPage::changeEvent(QEvent* e) {
    PageWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) CancelDrag();
}

// --- Drag ---

void MainPage::StartDrag(int input, QPoint point) {
    dragInput_ = input;
    dragPoint_ = point;
    ShowHand(this, true);
    update();
}

void MainPage::EndDrag(QPoint point) {
    const int input = *dragInput_;
    dragInput_.reset();
    // Dropped on an output dot: a new route at full level. Anywhere else changes nothing.
    if (const std::optional<int> output = routes_.OutputAt(point)) {
        SetRouteByUser({input, *output}, kFullLevel);
    }
    ShowHand(this, routes_.InputAt(point).has_value());
    update();
}

void MainPage::CancelDrag() {
    if (!dragInput_) return;
    dragInput_.reset();
    ShowHand(this, false);
    update();
}

void MainPage::SetRouteByUser(Route route, int level) {
    routes_.SetRouted(route, level > 0);
    const int item = RouteItem(route);
    levelEdits_[static_cast<std::size_t>(item)]->SetValue(level);
    SendItem(item);
    update();
}

void MainPage::RemoveRouteNear(QPoint point) {
    if (const std::optional<Route> route = routes_.LineNear(point)) SetRouteByUser(*route, 0);
}

// --- Painting ---

void MainPage::paintEvent(QPaintEvent* e) {
    PageWindow::paintEvent(e);
    if (Skin() == nullptr || !Skin()->IsReady() || Skin()->Image().isNull()) return;
    QPainter painter(this);
    // The dots are placed in the main window's client coordinates.
    painter.translate(-pos());
    PaintRouting(painter);
}

// The four dots with their names, the live line of a drag, then every route's line.
void MainPage::PaintRouting(QPainter& painter) const {
    const DesignScale& scale = Scale();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(MakeFont(kInterfaceFamily, kDotCaptionSize * scale.s));
    const int captionWidth = static_cast<int>(kDotCaptionWidth * scale.x);
    const int gap = static_cast<int>(kDotCaptionGap * scale.x);
    for (int i = 0; i < RouteMatrix::kInputs; ++i) {
        const QRect dot = routes_.InputDot(i);
        painter.setPen(QPen(QColor::fromRgb(kDotRing), 1.5));
        painter.setBrush(QColor::fromRgb(kInputPens[static_cast<std::size_t>(i)]));
        painter.drawEllipse(QRectF(dot).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QColor::fromRgba(kDotCaption));
        painter.drawText(QRect(dot.left() - gap - captionWidth, dot.top() - dot.height(),
                               captionWidth, 3 * dot.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("In%1").arg(i + 1));
    }
    for (int j = 0; j < RouteMatrix::kOutputs; ++j) {
        const QRect dot = routes_.OutputDot(j);
        painter.setPen(QPen(QColor::fromRgb(kDotRing), 1.5));
        painter.setBrush(QColor::fromRgb(kDotHollow));
        painter.drawEllipse(QRectF(dot).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QColor::fromRgba(kDotCaption));
        painter.drawText(
            QRect(dot.right() + 1 + gap, dot.top() - dot.height(), captionWidth, 3 * dot.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Out%1").arg(j + 1));
    }

    // Solid, unsmoothed lines in the inputs' own colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const auto pen = [](int input) {
        return QPen(QColor::fromRgb(kInputPens[static_cast<std::size_t>(input)]), kLineWidth);
    };
    if (dragInput_) {
        painter.setPen(pen(*dragInput_));
        painter.drawLine(routes_.InputCentre(*dragInput_), dragPoint_);
    }
    for (int i = 0; i < RouteMatrix::kInputs; ++i) {
        painter.setPen(pen(i));
        for (int j = 0; j < RouteMatrix::kOutputs; ++j) {
            if (routes_.IsRouted({i, j})) {
                painter.drawLine(routes_.InputCentre(i), routes_.OutputCentre(j));
            }
        }
    }
}

}  // namespace qv
