#pragma once

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/ui/placement.h"

namespace qv {

// One route of the 2 x 2 matrix: input 0 or 1 to output 0 or 1.
struct Route {
    int input = 0;
    int output = 0;
    bool operator==(const Route&) const = default;
};

// The routing matrix of the main page: which input feeds which output, where the four dots
// sit, and which drawn line a point lies on. Points are in the main window's client
// coordinates, where the dots are designed; the page converts its own.
class RouteMatrix {
  public:
    static constexpr int kInputs = 2;
    static constexpr int kOutputs = 2;
    // A right click this close to a line, measured vertically, hits it.
    static constexpr int kLineTolerance = 3;

    RouteMatrix();

    // Scales the dots with the main window's factors.
    void Place(const DesignScale& scale);

    QRect InputDot(int input) const { return inputDots_.at(static_cast<std::size_t>(input)); }
    QRect OutputDot(int output) const { return outputDots_.at(static_cast<std::size_t>(output)); }
    // The integer midpoints of the dots: where the lines start and end.
    QPoint InputCentre(int input) const { return Centre(InputDot(input)); }
    QPoint OutputCentre(int output) const { return Centre(OutputDot(output)); }

    // The dot under `point`, if any.
    std::optional<int> InputAt(QPoint point) const;
    std::optional<int> OutputAt(QPoint point) const;

    bool IsRouted(Route route) const;
    void SetRouted(Route route, bool routed);
    // Bit 0: the input feeds output 0; bit 1: output 1.
    std::uint32_t Word(int input) const { return words_.at(static_cast<std::size_t>(input)); }

    // The first routed line (input 0 before input 1, output 0 before output 1) that passes within
    // kLineTolerance pixels above or below `point`. A line counts over its whole length, past
    // either dot, so a click on its extension finds it too. Routes that are not set have no line
    // and never match.
    std::optional<Route> LineNear(QPoint point) const;

  private:
    static QPoint Centre(const QRect& dot);

    std::array<QRect, kInputs> inputDots_;
    std::array<QRect, kOutputs> outputDots_;
    std::array<std::uint32_t, kInputs> words_{};
};

}  // namespace qv
