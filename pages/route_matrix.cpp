/*
 * Keeps each input's routes as bits in one word, apart from the dot rectangles that hit tests and
 * lines are worked out from. Placing the dots again moves dots and lines together and leaves the
 * routes as they were. A line is not stored: its ends are the current dot centres, and it exists
 * only while its bit is set.
 */
#include "pages/route_matrix.h"

#include <cmath>
#include <cstdlib>
#include <span>

namespace qv {

namespace {

// The dots as designed, in the main window's client coordinates.
constexpr std::array<DesignRect, RouteMatrix::kInputs> kInputDots{{
    {961, 558, 972, 569},
    {961, 629, 972, 640},
}};
constexpr std::array<DesignRect, RouteMatrix::kOutputs> kOutputDots{{
    {1105, 558, 1116, 569},
    {1105, 629, 1116, 640},
}};

std::optional<int> DotAt(std::span<const QRect> dots, QPoint point) {
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (dots[i].contains(point)) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The output is the shift count, so it must not be negative or above 31; output 1 gives 2.
std::uint32_t Bit(int output) {
    return 1u << static_cast<unsigned>(output);
}

}  // namespace

RouteMatrix::RouteMatrix() {
    Place(DesignScale{});
}

void RouteMatrix::Place(const DesignScale& scale) {
    for (std::size_t i = 0; i < inputDots_.size(); ++i) {
        inputDots_[i] = ScaledRect(kInputDots[i], scale);
    }
    for (std::size_t i = 0; i < outputDots_.size(); ++i) {
        outputDots_[i] = ScaledRect(kOutputDots[i], scale);
    }
}

// Halves round down: left 961 and width 11 give 1933 / 2 = 966. For an even width this lies one
// pixel right of QRect::center().
QPoint RouteMatrix::Centre(const QRect& dot) {
    // Right and bottom counted exclusive, as the dots are designed.
    return QPoint((dot.left() + dot.left() + dot.width()) / 2,
                  (dot.top() + dot.top() + dot.height()) / 2);
}

std::optional<int> RouteMatrix::InputAt(QPoint point) const {
    return DotAt(inputDots_, point);
}

std::optional<int> RouteMatrix::OutputAt(QPoint point) const {
    return DotAt(outputDots_, point);
}

bool RouteMatrix::IsRouted(Route route) const {
    return (Word(route.input) & Bit(route.output)) != 0;
}

void RouteMatrix::SetRouted(Route route, bool routed) {
    std::uint32_t& word = words_.at(static_cast<std::size_t>(route.input));
    if (routed) {
        word |= Bit(route.output);
    } else {
        word &= ~Bit(route.output);
    }
}

std::optional<Route> RouteMatrix::LineNear(QPoint point) const {
    for (int input = 0; input < kInputs; ++input) {
        for (int output = 0; output < kOutputs; ++output) {
            const Route route{input, output};
            if (!IsRouted(route)) continue;
            const QPoint from = InputCentre(input);
            const QPoint to = OutputCentre(output);
            bool near = false;
            if (from.x() == to.x()) {
                // A window shrunk until the dots share a column: the line stands upright.
                near = std::abs(point.x() - from.x()) <= kLineTolerance;
            } else {
                // The cast keeps the fraction of the slope. From (966, 563) to (1110, 634), x =
                // 1038 gives 563 + 72 * 71 / 144 = 598.5, so y from 596 to 601 hits. The branch
                // above keeps the divisor from being zero.
                const double y = from.y() + static_cast<double>(point.x() - from.x()) *
                                                (to.y() - from.y()) / (to.x() - from.x());
                near = std::abs(point.y() - y) <= kLineTolerance;
            }
            if (near) return route;
        }
    }
    return std::nullopt;
}

}  // namespace qv
