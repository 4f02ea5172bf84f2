#include "shell/mode_window_launch.h"

namespace qv {

// The mode window is not part of the program yet: the "System" tab returns at once.
void RunModeWindow(QWidget*) {}

}  // namespace qv
