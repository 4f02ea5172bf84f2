#pragma once

#include <QString>

namespace qv {

// The captions of the main window's two faders, in the current language. `value` is the
// fader's value as the processor stores it (for the master volume: 500 while its toggle is on,
// plus the track value); only the part below 500 is shown.

// "MainVOL:37".
QString MasterVolumeCaption(int value);

// "Gain:15db": the gain steps are 3 dB each. The unit is shown in every language and after every
// text change.
QString GainCaption(int value);

}  // namespace qv
