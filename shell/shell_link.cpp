/*
 * Builds the link engine once, in the constructor, then lets StartLink and StopLink drive it. The
 * host is attached to its window before the engine starts, so the link thread finds it in place.
 */
#include "shell/shell_link.h"

namespace qv {

namespace {
constexpr const char* kProgramName = "QV418N";

LinkFactory::Options FactoryOptions(const ShellLink::Options& options) {
    LinkFactory::Options factory;
    factory.sim = options.sim;
    return factory;
}

}  // namespace

ShellLink::ShellLink(Options options)
    : options_(options),
      host_([this] { return link_.state.LinkRunning.load() == 0; }),
      factory_(options_.simulator ? LinkSpec::Simulator() : LinkSpec::FromSettings(),
               FactoryOptions(options_)) {
    link_.host = &host_;
    engine_ = factory_.MakeEngine(link_, options_.timeScale, kProgramName);
}

ShellLink::~ShellLink() {
    // The thread is ended before its engine is freed; the state and host it uses are members
    // declared earlier, so they outlive both.
    StopLink();
    engine_.reset();
}

bool ShellLink::StartLink(QWidget* mainWindow, ProgressPanel* progress) {
    host_.Attach(mainWindow, progress);
    return engine_->StartLink();
}

void ShellLink::StopLink() {
    engine_->StopLink();
}

}  // namespace qv
