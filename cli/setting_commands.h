#pragma once

// The settings by name: `params` lists the names, `get` reads settings, `set` writes them, on
// the processor or on a preset file. Plain slot numbers (`get 41`, `set 41=520`) keep working.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace qv {

struct CliContext;
struct DeviceOptions;

struct ParamsOptions {
    std::vector<std::string> patterns;  // empty: every setting
    bool json = false;
};

struct GetOptions {
    std::vector<std::string> names;  // names, patterns and slot numbers
    std::string preset;              // empty: the processor
    bool json = false;
};

struct SetOptions {
    std::vector<std::string> assignments;  // NAME=VALUE or SLOT=VALUE
    std::string preset;                    // empty: the processor
    bool snap = false;
};

// Exit statuses: 0; 2 for unknown names, values that cannot be taken and bad arguments (nothing
// is then written); the preset codes 4, 5, 6; the device commands' 1 and 3.
int RunParams(const ParamsOptions& options, CliContext& context);
int RunNamedGet(const GetOptions& options, const DeviceOptions& device, CliContext& context);
int RunNamedSet(const SetOptions& options, const DeviceOptions& device, CliContext& context);

// Adds `params`, `get` and `set`; the last two use the global link options in `device`.
void AddSettingCommands(CLI::App& app, const DeviceOptions& device, CliContext& context);

// What the tool's help says about setting names and values, made from the table of names.
std::string SettingsHelp();

}  // namespace qv
