/*
 * Computes the summed filter response of one output from a preset file and prints it as
 * comma-separated lines. RunResponse reads the file, builds the frequency table and passes both to
 * OutputResponse, which returns one level per column and reports what it had to leave out. The
 * response goes to context.out and the warnings to context.err, so redirected output stays plain
 * data.
 */
#include "cli/response_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/preset_commands.h"
#include "dsp/filter_curves.h"
#include "eq_exchange/output_eq.h"
#include "eq_exchange/output_levels.h"
#include "params/slot_map.h"
#include "presets/preset_file.h"
#include "presets/preset_types.h"

namespace qv {

using curves::ColumnTable;

std::vector<double> OutputResponse(std::span<const std::int32_t> values, int group,
                                   const ColumnTable& table, std::ostream& warnings) {
    const eq_exchange::OutputEq eq = eq_exchange::ReadOutputEq(values, group);
    eq_exchange::FlatParts flat;
    // flat is filled along with the sum and names the parts that were counted as flat; the code
    // below only reports them.
    std::vector<double> sum = eq_exchange::OutputLevels(eq, table, &flat);
    auto crossover = [&](bool counted, const eq_exchange::Crossover& filter, int kindSlot,
                         bool highPass) {
        if (!counted) return;
        warnings << "qv418n-cli: output " << group + 1 << ": " << filter.code << " in slot "
                 << kindSlot << " is not a " << (highPass ? "high-pass" : "low-pass")
                 << " crossover code; counted as flat\n";
    };
    crossover(flat.highPass, eq.highPass, slot_map::HighPassKindSlot(group), true);
    crossover(flat.lowPass, eq.lowPass, slot_map::LowPassKindSlot(group), false);
    // A Q of 0 (an unset slot) or a centre far above the audio band can make the design divide
    // by zero; such a band is left out rather than turning the whole sum into NaN.
    for (int band : flat.bands) {
        const eq_exchange::Band& held = eq.bands[static_cast<std::size_t>(band)];
        warnings << "qv418n-cli: output " << group + 1 << " band " << band + 1 << ": frequency "
                 << held.frequency << " Hz, gain " << held.gainDb << " dB, Q " << held.q
                 << " give no response; counted as flat\n";
    }
    return sum;
}

int RunResponse(const ResponseOptions& options, CliContext& context) {
    PresetFile data;
    const PresetResult result = data.ReadPresetFile(options.preset);
    if (result != PresetResult::kOk) {
        return ReportPresetResult(result, AddPresetExtension(options.preset), context.err);
    }
    // The count is raised to 0 before it becomes a size_t, where -1 would turn into a huge number
    // and let every held value through. The span points into data, which must stay alive until the
    // response is computed.
    const std::span<const std::int32_t> values(
        data.Values().data(),
        std::min<std::size_t>(data.Values().size(), std::max(data.Header().valueCount, 0)));
    const ColumnTable table(options.points);
    // The option counts outputs from 1 and the group index from 0, so --output 2 reads group 1.
    const std::vector<double> db = OutputResponse(values, options.output - 1, table, context.err);

    std::string text = "freq_hz,db\n";
    char line[64];
    for (int i = 0; i < table.Width(); ++i) {
        const int length =
            std::snprintf(line, sizeof line, "%.3f,%.4f\n", table.Frequency(i), db[i]);
        text.append(line, static_cast<std::size_t>(length));
    }
    context.out << text;
    return 0;
}

void AddResponseCommand(CLI::App& app, CliContext& context) {
    // The callback runs during parsing, after this function has returned; its copy of the shared
    // pointer keeps the options alive until then.
    auto options = std::make_shared<ResponseOptions>();
    CLI::App* command = app.add_subcommand(
        "response", "Summed filter response of one output of a preset file: freq_hz,db lines");
    command
        ->add_option("--preset", options->preset, "Preset file (.keb is added unless the name ends with it)")
        ->required();
    command->add_option("--output", options->output, "Output group: 1 or 2")
        ->required()
        ->check(CLI::Range(1, 2));
    command->add_option("--points", options->points, "Number of frequencies")
        ->default_val(kDefaultResponsePoints)
        ->check(CLI::Range(1, kMaxResponsePoints));
    command->callback([options, &context] { context.status = RunResponse(*options, context); });
}

}  // namespace qv
