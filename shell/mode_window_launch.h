#pragma once

class QWidget;

namespace qv {

// Runs the mode window (device modes and PC presets) modally over `parent` and returns when the
// user closes it.
void RunModeWindow(QWidget* parent);

}  // namespace qv
