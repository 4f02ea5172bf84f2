#pragma once

namespace qv {

class MainWindow;

// Runs the mode window (device modes, PC presets, settings) modally over the main window and
// returns when the user closes it. The jobs it hands to the link thread go on after it closes.
void RunModeWindow(MainWindow& mainWindow);

}  // namespace qv
