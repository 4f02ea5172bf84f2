#include "cli/response_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/preset_commands.h"
#include "dsp/filter_curves.h"
#include "params/encodings.h"
#include "params/slot_map.h"
#include "presets/preset_file.h"
#include "presets/preset_types.h"

namespace qv {
namespace {

using curves::ColumnTable;

// Only the low 16 bits of a slot travel; a file holds no more than that either.
int SlotValue(std::span<const std::int32_t> values, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= values.size()) return 0;
    return values[slot] & 0xFFFF;
}

void AddTo(std::vector<double>& sum, const std::vector<double>& levels) {
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += levels[i];
}

bool AllFinite(const std::vector<double>& levels) {
    return std::all_of(levels.begin(), levels.end(), [](double v) { return std::isfinite(v); });
}

// One crossover filter of the group; a code of the other filter, or no code at all, is flat.
void AddCrossover(std::span<const std::int32_t> values, int kindSlot, int freqSlot, bool highPass,
                  int group, const ColumnTable& table, std::vector<double>& levels,
                  std::vector<double>& sum, std::ostream& warnings) {
    const int code = SlotValue(values, kindSlot);
    if (!curves::IsKnownCrossoverCode(code) || curves::IsHighPassCode(code) != highPass) {
        warnings << "qv418n-cli: output " << group + 1 << ": " << code << " in slot " << kindSlot
                 << " is not a " << (highPass ? "high-pass" : "low-pass")
                 << " crossover code; counted as flat\n";
        return;
    }
    curves::CrossoverLevels(table, code, DecodeFrequency(SlotValue(values, freqSlot)), levels);
    AddTo(sum, levels);
}

void AddBand(std::span<const std::int32_t> values, int group, int band, const ColumnTable& table,
             std::vector<double>& levels, std::vector<double>& sum, std::ostream& warnings) {
    const int shape = SlotValue(values, slot_map::BandShapeSlot(group, band));
    const double frequency =
        DecodeFrequency(SlotValue(values, slot_map::BandFreqSlot(group, band)));
    const double gainDb =
        DecodeOffsetTenths(SlotValue(values, slot_map::BandGainSlot(group, band)));
    const double q = DecodeQ(SlotValue(values, slot_map::BandQSlot(group, band)));
    curves::BandLevels(table, shape, frequency, gainDb, q, levels);
    // A Q of 0 (an unset slot) or a centre far above the audio band can make the design divide
    // by zero; such a band is left out rather than turning the whole sum into NaN.
    if (!AllFinite(levels)) {
        warnings << "qv418n-cli: output " << group + 1 << " band " << band + 1 << ": frequency "
                 << frequency << " Hz, gain " << gainDb << " dB, Q " << q
                 << " give no response; counted as flat\n";
        return;
    }
    AddTo(sum, levels);
}

}  // namespace

std::vector<double> OutputResponse(std::span<const std::int32_t> values, int group,
                                   const ColumnTable& table, std::ostream& warnings) {
    std::vector<double> sum(table.Width(), 0.0);
    std::vector<double> levels(table.Width(), 0.0);
    AddCrossover(values, slot_map::HighPassKindSlot(group), slot_map::HighPassFreqSlot(group), true,
                 group, table, levels, sum, warnings);
    AddCrossover(values, slot_map::LowPassKindSlot(group), slot_map::LowPassFreqSlot(group), false,
                 group, table, levels, sum, warnings);
    for (int band = 0; band < slot_map::kBandCount; ++band) {
        AddBand(values, group, band, table, levels, sum, warnings);
    }
    return sum;
}

int RunResponse(const ResponseOptions& options, CliContext& context) {
    PresetFile data;
    const PresetResult result = data.ReadPresetFile(options.preset);
    if (result != PresetResult::kOk) {
        return ReportPresetResult(result, AddPresetExtension(options.preset), context.err);
    }
    const std::span<const std::int32_t> values(
        data.Values().data(),
        std::min<std::size_t>(data.Values().size(), std::max(data.Header().valueCount, 0)));
    const ColumnTable table(options.points);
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
    auto options = std::make_shared<ResponseOptions>();
    CLI::App* command = app.add_subcommand(
        "response", "Summed filter response of one output of a preset file: freq_hz,db lines");
    command
        ->add_option("--preset", options->preset, "Preset file (.keb is appended unless present)")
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
