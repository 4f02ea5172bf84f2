#pragma once

// `eq export` and `eq import`: one output group's equaliser and crossovers to and from EQ text
// files, on a preset file or on the processor.

#include <string>

namespace CLI {
class App;
}

namespace qv {

struct CliContext;
struct DeviceOptions;

struct EqExportOptions {
    int output = 1;               // 1 or 2
    std::string format = "peq";   // "peq" or "measurement"
    std::string preset;           // empty: the processor
    std::string outFile;          // empty: standard output
    bool zeroBandsAsOff = false;  // 0 dB bands as OFF lines rather than left out
};

struct EqImportOptions {
    std::string file;  // "-" reads standard input
    int output = 1;
    std::string preset;  // empty: the processor (unless a dry run)
    bool dryRun = false;
    bool json = false;
    bool keepLargest = false;
    bool refit = false;  // the bands refitted jointly on the ladders
};

// Without a preset the values come from, or go to, the processor on the link options in
// `device`; a dry run reads only the EQ file. Exit statuses: 0; 2 for bad arguments or a bad EQ
// file; 4, 5, 6 for files that cannot be read, written, or are damaged; the device commands'
// 1 and 3.
int RunEqExport(const EqExportOptions& options, const DeviceOptions& device, CliContext& context);
int RunEqImport(const EqImportOptions& options, const DeviceOptions& device, CliContext& context);

// Adds the `eq` command group; its commands use the global link options in `device`.
void AddEqCommands(CLI::App& app, const DeviceOptions& device, CliContext& context);

}  // namespace qv
