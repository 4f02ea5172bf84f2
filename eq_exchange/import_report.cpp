/*
 * Renders an import plan as a plain text report in the chosen language. A Report is built for one
 * call, and Run appends each section to one string in a fixed order: filters, crossovers, bands
 * without a filter of their own, what was left out, and last the overall difference. The fixed
 * words come from one table row per language and the sentences of notes from NoteText; Compose
 * fills in the values, so a translation may place them in its own order. A plan that failed yields
 * its error line alone.
 */
#include "eq_exchange/import_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "eq_exchange/crossover_match.h"
#include "eq_exchange/note_format.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/text_scan.h"

namespace qv::eq_exchange {
namespace {

// The words of the report in one language; the notes have their own (note_text.h).
struct ReportWords {
    // Where the applied side of a filter starts, in columns: "  第 3 行：" takes one more than
    // "  line 3: ", so the Chinese column starts one later.
    std::size_t requestedWidth;
    const char* parametric;        // the title: {0} the output
    const char* measurement;       //
    const char* lines;             // several lines: {0} their numbers
    const char* listSeparator;     // between line numbers
    const char* colon;             // after the line or lines
    const char* sectionSeparator;  // between the sections of a crossover
    const char* toBand;            // {0} the band, {1} its values
    const char* notApplied;        //
    const char* maxDiff;           // {0} the difference
    const char* toHighPass;        // {0} the crossover, {1} its frequency
    const char* toLowPass;         //
    const char* defaultBands;      // {0} the bands, each after a blank
    const char* notAppliedHeading;
    const char* skippedHeading;
    const char* skippedEntry;      // {0} the lines, {1} why
    const char* skippedSeparator;  // between entries
    const char* largest;           // {0} the difference
    const char* at;                // {0} where it is largest
    const char* refitBand;         // {0} the band, {1} its values
    const char* refitted;          // {0} the figure of the filter-by-filter snapping
};

// Rows stand in language index order: Simplified Chinese, Traditional Chinese, English. Values are
// matched to the fields by position, so a new field needs its string at the same place in all
// three rows; strings missing at the end would be null pointers.
constexpr ReportWords kWords[kLanguageCount] = {
    {37, "参数 EQ 文本，用于输出 {0}：", "测量软件的滤波器文件，用于输出 {0}：", "第 {0} 行", "、",
     "：", "；", " -> 频段 {0}：{1}", " -> 未应用", "  （最大偏差 {0}）", " -> 高通 {0}，{1}",
     " -> 低通 {0}，{1}",
     "  频段{0}：文件中没有对应的滤波器；设为默认频率上的 0 dB 峰值滤波器，Q 1.4", "未应用：",
     "已跳过：", "{0}（{1}）", "；",
     "请求的滤波器与实际应用的滤波器在 20 Hz - 20 kHz 内的最大偏差：{0}", "，位于 {0}",
     "  频段 {0}：{1}（联合重新拟合补充）",
     "各频段已在处理器的档位上联合重新拟合；逐个取整的最大偏差为 {0}"},
    {37, "參數 EQ 文本，用於輸出 {0}：", "測量軟件的濾波器文件，用於輸出 {0}：", "第 {0} 行", "、",
     "：", "；", " -> 頻段 {0}：{1}", " -> 未應用", "  （最大偏差 {0}）", " -> 高通 {0}，{1}",
     " -> 低通 {0}，{1}",
     "  頻段{0}：文件中沒有對應的濾波器；設為默認頻率上的 0 dB 峰值濾波器，Q 1.4", "未應用：",
     "已跳過：", "{0}（{1}）", "；",
     "請求的濾波器與實際應用的濾波器在 20 Hz - 20 kHz 內的最大偏差：{0}", "，位於 {0}",
     "  頻段 {0}：{1}（聯合重新擬合補充）",
     "各頻段已在處理器的檔位上聯合重新擬合；逐個取整的最大偏差為 {0}"},
    {36, "Parametric EQ text for output {0}:", "Measurement program filter file for output {0}:",
     "lines {0}", ", ", ": ", "; ", " -> band {0}: {1}", " -> not applied", "  (max diff {0})",
     " -> high-pass {0} at {1}", " -> low-pass {0} at {1}",
     "  bands{0}: no filter of the file; 0 dB peaking at the default frequency, Q 1.4",
     "Not applied:", "Skipped:", " {0} ({1})", ";",
     "Largest difference between the requested and the applied filters, 20 Hz - 20 kHz: {0}",
     " at {0}", "  band {0}: {1} (added by the joint refit)",
     "The bands were refitted jointly on the processor's ladders; snapping filter by filter "
     "gives {0}"},
};

std::string Hz(double frequency) {
    return FrequencyText(frequency) + " Hz";
}

std::string Decibels(double db) {
    return Printed("%.3f dB", db);
}

// Counts display columns, not bytes: a Chinese character takes three bytes in UTF-8 but two
// columns, so padding by size() would shift the applied side. Text that is already too wide stays
// as it is, and the arrow's own leading blank still separates it.
std::string Padded(std::string text, std::size_t width) {
    const std::size_t shown = DisplayWidth(text);
    if (shown < width) text.append(width - shown, ' ');
    return text;
}

class Report {
  public:
    // An unknown language falls back to English before it is used as an index. Members are
    // initialised in the order they are declared, so language_ must stay declared ahead of words_,
    // which reads it.
    Report(const ImportPlan& plan, int language)
        : plan_(plan),
          language_(language >= 0 && language < kLanguageCount ? language : kEnglish),
          words_(kWords[language_]) {}

    std::string Run(int output);

  private:
    // "line 3", "lines 3, 4"
    std::string Lines(const std::vector<int>& lines) const;
    void AddNotes(const std::vector<Note>& notes);
    void AddBandFilter(const BandOutcome& band);
    void AddCrossover(const CrossoverOutcome& crossover);
    void AddSkipped();

    // Only referred to, so the plan must outlive the report.
    const ImportPlan& plan_;
    const int language_;
    const ReportWords& words_;
    std::string text_;
};

std::string Report::Lines(const std::vector<int>& lines) const {
    if (lines.size() == 1) return LineName(lines.front(), language_);
    std::string numbers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        numbers += (i == 0 ? "" : words_.listSeparator) + std::to_string(lines[i]);
    }
    return Compose(words_.lines, {numbers});
}

void Report::AddNotes(const std::vector<Note>& notes) {
    // The notes carry no line number here, as the entry they are indented under already shows it.
    for (const Note& note : notes) text_ += "        " + NoteText(note, language_) + "\n";
}

void Report::AddBandFilter(const BandOutcome& band) {
    text_ += Padded("  " + LineName(band.requested.line, language_) + words_.colon +
                        DescribeRequested(band.requested),
                    words_.requestedWidth);
    // Bands are counted from 0 in the plan and from 1 in the text. A filter that found no band
    // still gets its difference printed below.
    text_ += band.placed ? Compose(words_.toBand,
                                   {std::to_string(band.band + 1), DescribeBand(band.applied)})
                         : std::string(words_.notApplied);
    text_ += Compose(words_.maxDiff, {Decibels(band.differenceDb)}) + "\n";
    AddNotes(band.notes);
}

void Report::AddCrossover(const CrossoverOutcome& crossover) {
    // A crossover is put together from several filter lines, so its line numbers and section texts
    // are gathered first and printed as one entry.
    std::vector<int> lines;
    std::string sections;
    for (const RequestedFilter& section : crossover.sections) {
        lines.push_back(section.line);
        sections += (sections.empty() ? "" : words_.sectionSeparator) + DescribeRequested(section);
    }
    // The sections can be long, so the applied side goes on a line of its own; padding an empty
    // string puts its arrow in the same column as for the bands.
    text_ +=
        "  " + Lines(lines) + words_.colon + sections + "\n" + Padded("", words_.requestedWidth);
    if (crossover.applied) {
        text_ += Compose(crossover.highPass ? words_.toHighPass : words_.toLowPass,
                         {CrossoverName(crossover.crossover.code, language_),
                          Hz(crossover.crossover.frequency)});
    } else {
        text_ += words_.notApplied;
    }
    text_ += Compose(words_.maxDiff, {Decibels(crossover.differenceDb)}) + "\n";
    AddNotes(crossover.notes);
}

// One entry per reason: a measurement file lists every unused filter.
void Report::AddSkipped() {
    // A vector rather than a map, so the reasons keep the order in which the file first shows
    // them.
    std::vector<std::pair<std::string, std::vector<int>>> reasons;
    for (const Note& note : plan_.skipped) {
        const std::string reason = NoteText(note, language_);
        auto same = std::find_if(reasons.begin(), reasons.end(),
                                 [&](const auto& entry) { return entry.first == reason; });
        if (same == reasons.end()) {
            reasons.push_back({reason, {note.line}});
        } else {
            same->second.push_back(note.line);
        }
    }
    text_ += words_.skippedHeading;
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        // The separator has no blank after it: the English entry pattern starts with one, which
        // also sets the first entry off from the heading.
        if (i > 0) text_ += words_.skippedSeparator;
        text_ += Compose(words_.skippedEntry, {Lines(reasons[i].second), reasons[i].first});
    }
    text_ += "\n";
}

std::string Report::Run(int output) {
    // Nothing else of a failed plan is read. The note names its line itself, or none when the
    // whole file is at fault.
    if (!plan_.ok) return NoteWithLine(plan_.error, language_) + "\n";
    // Assigns rather than appends, so the text starts afresh.
    text_ =
        Compose(plan_.format == TextFormat::kMeasurement ? words_.measurement : words_.parametric,
                {std::to_string(output)}) +
        "\n";
    for (const BandOutcome& band : plan_.bandFilters) AddBandFilter(band);
    for (const CrossoverOutcome& crossover : plan_.crossovers) AddCrossover(crossover);
    for (const Note& kept : plan_.keptCrossovers) text_ += "  " + NoteText(kept, language_) + "\n";
    // These bands answer to no single line of the file, so they show only the values applied,
    // taken from the plan's full band list.
    for (int band : plan_.refitBands) {
        text_ += Compose(words_.refitBand,
                         {std::to_string(band + 1),
                          DescribeBand(plan_.bands[static_cast<std::size_t>(band)])}) +
                 "\n";
    }
    if (!plan_.defaultBands.empty()) {
        std::string bands;
        // Each number brings its own leading blank because the patterns have none before the
        // placeholder: bands 3 and 4 are handed over as " 3 4".
        for (int band : plan_.defaultBands) bands += " " + std::to_string(band + 1);
        text_ += Compose(words_.defaultBands, {bands}) + "\n";
    }
    if (!plan_.notApplied.empty()) {
        text_ += std::string(words_.notAppliedHeading) + "\n";
        for (const Note& note : plan_.notApplied) {
            text_ += "  " + NoteWithLine(note, language_) + "\n";
        }
    }
    if (!plan_.skipped.empty()) AddSkipped();
    // Present only when the plan carries a figure for filter-by-filter snapping; it comes just
    // before the final figure so the two can be compared.
    if (plan_.snappedFidelity) {
        text_ += Compose(words_.refitted, {Decibels(plan_.snappedFidelity->db)}) + "\n";
    }
    text_ += Compose(words_.largest, {Decibels(plan_.fidelity.db)});
    // Where it lies means something only for a difference that shows in the figure.
    constexpr double kShown = 0.0005;
    // The limit is half of the last decimal that Decibels prints: 0.0004 shows as "0.000 dB" and
    // gets no frequency, 0.0007 shows as "0.001 dB" and does. The newline waits until after this,
    // as the frequency continues the same sentence.
    if (plan_.fidelity.db >= kShown) text_ += Compose(words_.at, {Hz(plan_.fidelity.atHz)});
    return text_ + "\n";
}

}  // namespace

std::string ShapeName(int shape) {
    if (shape == slot_map::kShapeLowShelf) return "LS";
    if (shape == slot_map::kShapeHighShelf) return "HS";
    if (shape == slot_map::kShapePeaking) return "PK";
    // An unlisted shape keeps its number, so the report shows what the band really holds instead
    // of passing it off as peaking.
    return "shape " + std::to_string(shape);
}

// Uses the type as the file wrote it and prints values without padding zeros, so the user can find
// the line again. A pass filter has no gain to show and a first-order one no Q.
std::string DescribeRequested(const RequestedFilter& filter) {
    std::string text = filter.type + " " + Printed("%g Hz", filter.frequency);
    if (IsBandKind(filter.kind)) text += Printed(" %+g dB", filter.gainDb);
    if (!IsFirstOrder(filter.kind)) text += Printed(" Q %.4g", filter.q);
    return text;
}

std::string DescribeBand(const Band& band) {
    // Fixed decimals here, unlike the requested side: a Q of 0.7 reads "0.70" and a zero gain
    // "+0.0 dB".
    return ShapeName(band.shape) + " " + Hz(band.frequency) + Printed(" %+.1f dB", band.gainDb) +
           Printed(" Q %.2f", band.q);
}

std::string FormatImportReport(const ImportPlan& plan, int output, int language) {
    return Report(plan, language).Run(output);
}

}  // namespace qv::eq_exchange
