#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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
// Plans writes from the processor's values after the full read: returns 0 to have the writes it
// put in `writes` made, or an exit status to end without writing anything.
using WritePlan = std::function<int(const std::vector<std::int32_t>& values,
                                    std::vector<std::pair<int, std::int32_t>>& writes)>;
// Links, hands the processor's values to `plan` and writes what it asks for as `set` does:
// "Joint" off, waiting until the processor confirms each one.
int PlanAndWrite(const DeviceOptions& options, const WritePlan& plan, CliContext& context);

int RunRecall(const DeviceOptions& options, int mode, CliContext& context);
int RunStore(const DeviceOptions& options, int mode, CliContext& context);
int RunSavePreset(const DeviceOptions& options, const std::string& name, CliContext& context);
int RunLoadPreset(const DeviceOptions& options, const std::string& name, CliContext& context);

// Adds the global --link, --timeout, --lang and --quiet options and the device commands (`get`
// and `set`, which also take names, come with the setting commands).
void AddDeviceCommands(CLI::App& app, DeviceOptions& options, CliContext& context);

}  // namespace qv
