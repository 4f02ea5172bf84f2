/*
 * Builds the report of a fit as lines of text, each ended by a newline. A failed fit gives its
 * error note alone. Otherwise the heading, the notes and the level alignment come first, then the
 * bands and crossovers, and last the error before and after. The wording comes from one table row
 * per language, while the eq_exchange helpers format the values.
 */
#include "eq_fit/fit_report.h"

#include <algorithm>
#include <cstdio>

#include "eq_exchange/import_report.h"
#include "eq_exchange/note_format.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/text_scan.h"

namespace qv::eq_fit {
namespace {

namespace eqx = eq_exchange;
using eqx::Compose;

// kWords fills these members by position, so a new one needs its text at the same place in each
// language's row.
struct ReportWords {
    const char* title;     // {0} output, {1} low, {2} high, {3} points
    const char* aligned;   // {0} the level added to the measurement
    const char* band;      // {0} band, {1} its values
    const char* unused;    // {0} the bands
    const char* highPass;  // {0} crossover, {1} frequency
    const char* lowPass;
    const char* before;  // {0} rms, {1} largest, {2} where
    const char* after;
};

constexpr ReportWords kWords[kLanguageCount] = {
    {"输出 {0} 的拟合：{1}-{2} Hz，{3} 个点", "  测量电平对齐到目标：{0}", "  频段 {0}：{1}",
     "  频段{0}：未使用（0 dB）", "  高通：{0}，{1}", "  低通：{0}，{1}",
     "拟合前误差：RMS {0}，最大 {1}（{2}）", "拟合后误差：RMS {0}，最大 {1}（{2}）"},
    {"輸出 {0} 的擬合：{1}-{2} Hz，{3} 個點", "  測量電平對齊到目標：{0}", "  頻段 {0}：{1}",
     "  頻段{0}：未使用（0 dB）", "  高通：{0}，{1}", "  低通：{0}，{1}",
     "擬合前誤差：RMS {0}，最大 {1}（{2}）", "擬合後誤差：RMS {0}，最大 {1}（{2}）"},
    {"Fit of output {0}: {1}-{2} Hz, {3} points", "  measurement level aligned to the target: {0}",
     "  band {0}: {1}", "  bands{0}: not used (0 dB)", "  high-pass: {0} at {1}",
     "  low-pass: {0} at {1}", "Error before: RMS {0}, largest {1} at {2}",
     "Error after:  RMS {0}, largest {1} at {2}"},
};

// The format must take exactly one double; the alignment passes "%+.2f dB" to show its sign, as in
// "+2.50 dB".
std::string Db(double db, const char* format = "%.2f dB") {
    return eqx::Printed(format, db);
}

std::string Hz(double hz) {
    return eqx::FrequencyText(hz) + " Hz";
}

}  // namespace

std::string FormatFitReport(const FitResult& result, int output, int language) {
    // Done before either use of the language, as it indexes kWords directly below.
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    if (!result.ok) return FitNoteText(result.error, language) + "\n";
    const ReportWords& w = kWords[language];
    const FitInput& input = result.input;
    std::string text =
        Compose(w.title,
                {std::to_string(output), eqx::FrequencyText(input.range.low),
                 eqx::FrequencyText(input.range.high), std::to_string(input.frequency.size())}) +
        "\n";
    for (const FitNote& note : input.notes) text += "  " + FitNoteText(note, language) + "\n";
    text += Compose(w.aligned, {Db(input.alignDb, "%+.2f dB")}) + "\n";
    std::string unused;
    for (int b = 0; b < kMaxBands; ++b) {
        // usedBands holds zero-based indices in no required order; the loop lists bands by
        // ascending number, and the text shows b + 1.
        const bool used = std::find(result.usedBands.begin(), result.usedBands.end(), b) !=
                          result.usedBands.end();
        if (used) {
            text +=
                Compose(w.band, {std::to_string(b + 1),
                                 eqx::DescribeBand(result.eq.bands[static_cast<std::size_t>(b)])}) +
                "\n";
        } else {
            // Each number brings its own leading space, which is why the template has none before
            // {0}: bands 2 and 5 give "bands 2 5".
            unused += " " + std::to_string(b + 1);
        }
    }
    if (!unused.empty()) text += Compose(w.unused, {unused}) + "\n";
    // Both crossovers are written for every successful fit, whether or not the search changed
    // them.
    text += Compose(w.highPass, {eqx::CrossoverName(result.eq.highPass.code, language),
                                 Hz(result.eq.highPass.frequency)}) +
            "\n";
    text += Compose(w.lowPass, {eqx::CrossoverName(result.eq.lowPass.code, language),
                                Hz(result.eq.lowPass.frequency)}) +
            "\n";
    // One loop serves both lines because their templates take the same three arguments in the same
    // order.
    for (const bool after : {false, true}) {
        const ErrorFigures& e = after ? result.errorAfter : result.errorBefore;
        text += Compose(after ? w.after : w.before, {Db(e.rms), Db(e.largest), Hz(e.atHz)}) + "\n";
    }
    return text;
}

}  // namespace qv::eq_fit
