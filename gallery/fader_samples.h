#pragma once

class QWidget;

namespace qv {

// The fader in its states: toggle mode on and off, a plain fader, a larger one and one without
// a thumb. A panel of 600 x 190 pixels.
QWidget* MakeFaderSamples(QWidget* parent);

}  // namespace qv
