#pragma once

class QWidget;

namespace qv {

// The numeric edit box in each value kind (plain, frequency and release ladders), focused and
// without a format. A panel of 600 x 130 pixels.
QWidget* MakeNumericSamples(QWidget* parent);

}  // namespace qv
