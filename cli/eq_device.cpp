#include "cli/eq_device.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/cli_context.h"
#include "cli/device_commands.h"

namespace qv {

int ReadDeviceValues(const DeviceOptions& options, CliContext& context,
                     std::vector<std::int32_t>& values) {
    // `dump --json` prints {"model":..., "values":[...]}; it is read back here rather than
    // reaching into the session.
    std::ostringstream dump;
    CliContext inner{context.in, dump, context.err};
    const int status = RunDump(options, true, inner);
    if (status != 0) return status;
    values = nlohmann::json::parse(dump.str()).at("values").get<std::vector<std::int32_t>>();
    return 0;
}

int WriteDeviceValues(const DeviceOptions& options, CliContext& context,
                      const std::vector<std::pair<int, std::int32_t>>& values) {
    std::vector<std::string> assignments;
    for (const auto& [slot, value] : values) {
        assignments.push_back(std::to_string(slot) + "=" + std::to_string(value));
    }
    return RunSet(options, assignments, context);
}

}  // namespace qv
