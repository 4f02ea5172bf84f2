/*
 * Moves an output's slot values between the EQ commands and either the processor or a preset file.
 * Processor traffic reuses the dump and set commands, so values travel as text: JSON captured from
 * a stream on the way in, SLOT=VALUE assignments on the way out. Preset changes read the whole
 * file, patch the listed slots and write it all back.
 */
#include "cli/eq_device.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/preset_commands.h"
#include "cli/preset_values.h"
#include "presets/preset_file.h"

namespace qv {

void PrintWritten(std::ostream& out, std::size_t slots, int output, const std::string& preset,
                  const char* written) {
    if (written == nullptr) {
        out << "Dry run: nothing written.\n";
        return;
    }
    out << "Written: " << slots << " slots of output " << output
        << (preset.empty() ? " on the processor" : " in " + AddPresetExtension(preset)) << ".\n";
}

int ChangePresetValues(const std::string& name,
                       const std::vector<std::pair<int, std::int32_t>>& slots,
                       CliContext& context) {
    PresetFile data;
    std::vector<std::int32_t> values;
    const int status = ReadPresetValues(name, data, values, context);
    if (status != 0) return status;
    // Slots index without a bounds check, so each must lie inside the values just read. A slot
    // listed twice keeps its later value.
    for (const auto& [slot, value] : slots) values[static_cast<std::size_t>(slot)] = value;
    return WritePresetValues(name, data, values, context);
}

int ReadDeviceValues(const DeviceOptions& options, CliContext& context,
                     std::vector<std::int32_t>& values) {
    // `dump --json` prints {"model":..., "values":[...]}; it is read back here rather than
    // reaching into the session.
    std::ostringstream dump;
    // Only the output is redirected: the dump's messages still reach the caller's err.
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
