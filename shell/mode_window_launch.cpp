#include "shell/mode_window_launch.h"

#include "link/link_engine.h"
#include "link/link_type_waits.h"
#include "pages/mode_window.h"
#include "presets/settings.h"
#include "shell/main_window.h"

namespace qv {

namespace {

// The current mode the mode window last saw, kept for the life of the program.
int& RememberedMode() {
    static int mode = 0;
    return mode;
}

}  // namespace

void RunModeWindow(MainWindow& mainWindow) {
    ModeWindowContext context;
    context.link = &mainWindow.Link();
    context.requestJob = [&engine = mainWindow.Engine()](const JobRequest& request) {
        engine.RequestJob(request);
    };
    context.mainWindow = &mainWindow;
    context.language = &mainWindow.Language();
    // The link type stored for the next start. In a simulator run the link ignores it, but the
    // choice is still the user's to see and change.
    context.linkType = Settings().LinkType();
    context.rememberedMode = &RememberedMode();

    ModeWindow window(std::move(context), &mainWindow);
    GuiLinkHost& host = mainWindow.Host();
    host.SetJobListener([&window](const JobOutcome& outcome) { window.OnJobFinished(outcome); });
    window.exec();
    host.SetJobListener({});
}

}  // namespace qv
