#pragma once

#include <memory>

#include "connect/link_factory.h"
#include "link/link_context.h"
#include "link/link_engine.h"
#include "shell/gui_link_host.h"

class QWidget;

namespace qv {

class ProgressPanel;
class VirtualProcessor;

// The program's link to its processor: the process-wide link state and parameter table, the
// link thread and its connector, and the desktop host through which the thread reaches the main
// window. Normally the link type comes from the settings; with the simulator the link goes to
// the built-in virtual processor in this process and the settings are not consulted.
class ShellLink {
  public:
    struct Options {
        bool simulator = false;
        // Every wait of the link thread is multiplied by this; 1 in the product.
        double timeScale = 1.0;
        // A virtual processor of the caller's (tests steer its faults); one of our own if null.
        VirtualProcessor* sim = nullptr;
    };

    explicit ShellLink(Options options);
    ~ShellLink();
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;

    // Starts the link thread, which talks to `mainWindow` and drives `progress`. False when the
    // thread could not be created (the user has been told; the program goes on without a link).
    bool StartLink(QWidget* mainWindow, ProgressPanel* progress);
    // Ends the link thread within about two seconds, in every link state.
    void StopLink();

    LinkContext& Context() { return link_; }
    LinkEngine& Engine() { return *engine_; }
    GuiLinkHost& Host() { return host_; }
    // The virtual processor of a simulator run; null otherwise.
    VirtualProcessor* Simulator() { return factory_.Simulator(); }

  private:
    Options options_;
    LinkContext link_;
    GuiLinkHost host_;
    LinkFactory factory_;
    std::unique_ptr<LinkEngine> engine_;
};

}  // namespace qv
