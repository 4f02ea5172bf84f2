#pragma once

// What the EQ commands need from a processor, and nothing more: its values after the full read,
// and writes that wait for the processor's confirmation. Both go through the device commands, so
// the link, its options and its exit statuses are theirs. And the same from a preset file.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace qv {

class PresetFile;
struct CliContext;
struct DeviceOptions;

// The closing line of an import or a fit: what was written where, or that a dry run wrote
// nothing (`written` null).
void PrintWritten(std::ostream& out, std::size_t slots, int output, const std::string& preset,
                  const char* written);

// Reads the preset, sets the slots and writes it back in one step.
int ChangePresetValues(const std::string& name,
                       const std::vector<std::pair<int, std::int32_t>>& slots, CliContext& context);

// The processor's 275 values. 0 or a device command's exit status (messages on err).
int ReadDeviceValues(const DeviceOptions& options, CliContext& context,
                     std::vector<std::int32_t>& values);

// Writes the values as `set` does: "Joint" off, so only these slots change, and waits until the
// processor has confirmed each one. 0 or a device command's exit status.
int WriteDeviceValues(const DeviceOptions& options, CliContext& context,
                      const std::vector<std::pair<int, std::int32_t>>& values);

}  // namespace qv
