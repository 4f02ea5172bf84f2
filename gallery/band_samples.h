#pragma once

class QWidget;

namespace qv {

// The equaliser band strip in its states: a row of strips with one selected, each filter type,
// both ends of the gain, frequency and Q ranges, one without type letters, and one strip half as
// large again. A panel of 480 x 330 pixels.
QWidget* MakeBandSamples(QWidget* parent);

}  // namespace qv
