#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/device_session.h"

namespace CLI {
class App;
}

namespace qv {

struct CliContext;

// The options every device command shares.
struct DeviceOptions {
    std::string link = "usb";
    double timeoutSeconds = 20;
    std::string lang;  // empty: from the locale
    bool quiet = false;
    DeviceSession::Hooks hooks;
};

int RunInfo(const DeviceOptions& options, bool json, CliContext& context);
int RunDump(const DeviceOptions& options, bool json, CliContext& context);
int RunGet(const DeviceOptions& options, const std::vector<int>& slots, bool json,
           CliContext& context);
// Each entry "SLOT=VALUE".
int RunSet(const DeviceOptions& options, const std::vector<std::string>& assignments,
           CliContext& context);
int RunRecall(const DeviceOptions& options, int mode, CliContext& context);
int RunStore(const DeviceOptions& options, int mode, CliContext& context);
int RunSavePreset(const DeviceOptions& options, const std::string& name, CliContext& context);
int RunLoadPreset(const DeviceOptions& options, const std::string& name, CliContext& context);

// Adds the global --link, --timeout, --lang and --quiet options and the device commands.
void AddDeviceCommands(CLI::App& app, DeviceOptions& options, CliContext& context);

}  // namespace qv
