#include "eq_exchange/import_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "eq_exchange/crossover_match.h"
#include "eq_exchange/text_scan.h"

namespace qv::eq_exchange {
namespace {

std::string Hz(double frequency) {
    return FrequencyText(frequency) + " Hz";
}

std::string Decibels(double db) {
    return Printed("%.3f dB", db);
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Lines(const std::vector<RequestedFilter>& sections) {
    std::string text = sections.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < sections.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(sections[i].line);
    }
    return text;
}

void AddNotes(const std::vector<std::string>& notes, std::string& text) {
    for (const std::string& note : notes) text += "        " + note + "\n";
}

}  // namespace

std::string ShapeName(int shape) {
    if (shape == slot_map::kShapeLowShelf) return "LS";
    if (shape == slot_map::kShapeHighShelf) return "HS";
    if (shape == slot_map::kShapePeaking) return "PK";
    return "shape " + std::to_string(shape);
}

std::string DescribeRequested(const RequestedFilter& filter) {
    std::string text = filter.type + " " + Printed("%g Hz", filter.frequency);
    if (IsBandKind(filter.kind)) text += Printed(" %+g dB", filter.gainDb);
    if (!IsFirstOrder(filter.kind)) text += Printed(" Q %.4g", filter.q);
    return text;
}

std::string DescribeBand(const Band& band) {
    return ShapeName(band.shape) + " " + Hz(band.frequency) + Printed(" %+.1f dB", band.gainDb) +
           Printed(" Q %.2f", band.q);
}

std::string FormatImportReport(const ImportPlan& plan, int output) {
    if (!plan.ok) {
        return (plan.error.line > 0 ? "line " + std::to_string(plan.error.line) + ": " : "") +
               plan.error.text + "\n";
    }
    constexpr std::size_t kRequestedWidth = 36;
    std::string text =
        std::string(plan.format == TextFormat::kMeasurement ? "Measurement program filter file"
                                                            : "Parametric EQ text") +
        " for output " + std::to_string(output) + ":\n";
    for (const BandOutcome& band : plan.bandFilters) {
        text += Padded("  line " + std::to_string(band.requested.line) + ": " +
                           DescribeRequested(band.requested),
                       kRequestedWidth);
        text += band.placed ? " -> band " + std::to_string(band.band + 1) + ": " +
                                  DescribeBand(band.applied)
                            : " -> not applied";
        text += "  (max diff " + Decibels(band.differenceDb) + ")\n";
        AddNotes(band.notes, text);
    }
    for (const CrossoverOutcome& crossover : plan.crossovers) {
        text += "  " + Lines(crossover.sections) + ":";
        for (const RequestedFilter& section : crossover.sections) {
            text += " " + DescribeRequested(section) + ";";
        }
        text.pop_back();
        text += "\n" + Padded("", kRequestedWidth);
        text += crossover.applied
                    ? std::string(" -> ") + (crossover.highPass ? "high-pass " : "low-pass ") +
                          DescribeCrossover(crossover.crossover.code) + " at " +
                          Hz(crossover.crossover.frequency)
                    : " -> not applied";
        text += "  (max diff " + Decibels(crossover.differenceDb) + ")\n";
        AddNotes(crossover.notes, text);
    }
    if (!plan.defaultBands.empty()) {
        text += "  bands";
        for (int band : plan.defaultBands) text += " " + std::to_string(band + 1);
        text += ": no filter of the file; 0 dB peaking at the default frequency, Q 1.4\n";
    }
    if (!plan.notApplied.empty()) {
        text += "Not applied:\n";
        for (const Note& note : plan.notApplied) {
            text += "  line " + std::to_string(note.line) + ": " + note.text + "\n";
        }
    }
    if (!plan.skipped.empty()) {
        // One entry per reason: a measurement file lists every unused filter.
        std::vector<std::pair<std::string, std::string>> reasons;
        for (const Note& note : plan.skipped) {
            auto same = std::find_if(reasons.begin(), reasons.end(),
                                     [&](const auto& reason) { return reason.first == note.text; });
            if (same == reasons.end()) {
                reasons.emplace_back(note.text, std::to_string(note.line));
            } else {
                same->second += ", " + std::to_string(note.line);
            }
        }
        text += "Skipped:";
        for (const auto& [reason, lines] : reasons) {
            text += " line" + std::string(lines.find(',') == std::string::npos ? " " : "s ") +
                    lines + " (" + reason + ");";
        }
        text.back() = '\n';
    }
    text += "Largest difference between the requested and the applied filters, 20 Hz - 20 kHz: " +
            Decibels(plan.fidelity.db);
    // Where it lies means something only for a difference that shows in the figure.
    constexpr double kShown = 0.0005;
    if (plan.fidelity.db >= kShown) text += " at " + Hz(plan.fidelity.atHz);
    return text + "\n";
}

}  // namespace qv::eq_exchange
