#include "shell/mode_window_launch.h"

#include "link/link_engine.h"
#include "link/link_type_waits.h"
#include "pages/mode_window.h"
#include "presets/settings_store.h"
#include "shell/main_window.h"

namespace qv {

namespace {

// The current mode the mode window last saw, kept for the life of the program.
int& RememberedMode() {
    static int mode = 0;
    return mode;
}

// The link type the settings hold for the next start (USB when none is stored). In a simulator
// run the link ignores it, but the choice is still the user's to see and change.
int StoredLinkType() {
    const int stored = ReadIniInt(kConfigurationFile, kLinkModeKey);
    return stored < 0 ? kLinkUsb : stored;
}

}  // namespace

void RunModeWindow(MainWindow& mainWindow) {
    ModeWindowContext context;
    context.link = &mainWindow.Link();
    context.requestJob = [&engine = mainWindow.Engine()](const JobRequest& request) {
        engine.RequestJob(request);
    };
    context.mainWindow = &mainWindow;
    context.linkType = StoredLinkType();
    context.rememberedMode = &RememberedMode();

    ModeWindow window(std::move(context), &mainWindow);
    GuiLinkHost& host = mainWindow.Host();
    host.SetJobListener([&window](const JobOutcome& outcome) { window.OnJobFinished(outcome); });
    window.exec();
    host.SetJobListener({});
}

}  // namespace qv
