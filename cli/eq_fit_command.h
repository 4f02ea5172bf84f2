#pragma once

// `eq fit`: fits one output's equaliser to a measurement on the processor's own ladders, on a
// preset file or on the processor.

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace qv {

struct CliContext;
struct DeviceOptions;

struct EqFitOptions {
    std::string measurement;  // "-" reads standard input
    int output = 1;
    std::string target = "flat";  // flat, tilt:X or a curve file
    int bands = 15;
    std::string range = "20-20000";
    double maxBoostDb = 6.0;
    std::string smoothing = "1/12";
    bool crossovers = false;
    std::string preset;  // empty: the processor
    bool dryRun = false;
    bool json = false;
    std::string csv;  // empty: no CSV
};

// The present output comes from the preset or the processor (also for a dry run, which writes
// nothing to either; the CSV is written all the same). Exit statuses as `eq import`'s; 130 or
// 143 when a signal cancelled the fit (nothing written).
int RunEqFit(const EqFitOptions& options, const DeviceOptions& device, CliContext& context);

// Adds `fit` to the `eq` group; `oneTarget` refuses --preset together with --link.
void AddEqFitCommand(CLI::App& eq, const DeviceOptions& device, CliContext& context,
                     std::function<bool(const std::string& preset)> oneTarget);

}  // namespace qv
