/*
 * Turns a note's code, numbers and word into one sentence in the chosen language. The code picks a
 * row of a constant table, the language picks a template in that row, and Compose fills the
 * template with arguments already turned into text. A note about a line of a file then gets a line
 * prefix in the same language. Nothing here keeps state, so the result depends on the arguments
 * alone.
 */
#include <cstdio>

#include "eq_exchange/note_format.h"
#include "eq_fit/fit_note.h"
#include "text/text_table.h"

namespace qv::eq_fit {
namespace {

using eq_exchange::Compose;

// Each code's sentence in simplified Chinese, traditional Chinese and English; {0}.. are the
// note's numbers in order, then its word.
struct Phrases {
    FitCode code;
    // Indexed by the language number, so the order is simplified Chinese, traditional Chinese,
    // English.
    const char* text[kLanguageCount];
};

// Rows are found by code, not by position, so their order is free, but a code may have only one
// row. A code without a row, such as kNone, gives an empty sentence.
constexpr Phrases kPhrases[] = {
    {FitCode::kFileTooLarge,
     {"文件大于 {0} MiB；测量导出文件远小于此", "文件大於 {0} MiB；測量導出文件遠小於此",
      "the file is larger than {0} MiB; a measurement export is much smaller"}},
    {FitCode::kBinaryData,
     {"二进制数据，不是文本（第 {1} 列的字节 0x{2}）",
      "二進制數據，不是文本（第 {1} 列的字節 0x{2}）",
      "binary data, not text (byte 0x{2} at column {1})"}},
    {FitCode::kNotANumber,
     {"“{0}”不是有限的数值", "「{0}」不是有限的數值", "'{0}' is not a finite number"}},
    {FitCode::kUnreadableLine,
     {"无法读取“{0}”：每行应为频率和电平（dB）", "無法讀取「{0}」：每行應為頻率和電平（dB）",
      "cannot read '{0}': a line holds a frequency and a level in dB"}},
    {FitCode::kTooFewFields,
     {"该行少于 {0} 列", "該行少於 {0} 列", "the line has fewer than {0} columns"}},
    {FitCode::kNoLevelColumn,
     {"表头中没有电平列（如 raw、spl、level 或 db）",
      "表頭中沒有電平列（如 raw、spl、level 或 db）",
      "the header names no level column (such as raw, spl, level or db)"}},
    {FitCode::kNoFrequencyColumn,
     {"表头中没有频率列（如 frequency 或 freq）", "表頭中沒有頻率列（如 frequency 或 freq）",
      "the header names no frequency column (such as frequency or freq)"}},
    {FitCode::kNotPositive,
     {"频率 {0} Hz 不是正数", "頻率 {0} Hz 不是正數", "the frequency {0} Hz is not positive"}},
    {FitCode::kNotAscending,
     {"频率 {0} Hz 不大于前一个（{1} Hz）", "頻率 {0} Hz 不大於前一個（{1} Hz）",
      "the frequency {0} Hz is not above the one before it ({1} Hz)"}},
    {FitCode::kNoData, {"文件中没有数据行", "文件中沒有數據行", "the file has no data line"}},
    {FitCode::kTooFewPoints,
     {"{2}-{3} Hz 内只有 {0} 个测量点；拟合至少需要 {1} 个",
      "{2}-{3} Hz 內只有 {0} 個測量點；擬合至少需要 {1} 個",
      "only {0} points of the measurement lie in {2}-{3} Hz; a fit needs at least {1}"}},
    {FitCode::kRangeNarrowed,
     {"测量只覆盖 {0}-{1} Hz；拟合范围 {2}-{3} Hz 缩小至此",
      "測量只覆蓋 {0}-{1} Hz；擬合範圍 {2}-{3} Hz 縮小至此",
      "the measurement covers {0}-{1} Hz only; the fit range {2}-{3} Hz is narrowed to it"}},
    {FitCode::kBadRange,
     {"“{0}”不是有效范围：LO-HI（Hz，20-20000 之内），例如 20-20000 或 40-16k",
      "「{0}」不是有效範圍：LO-HI（Hz，20-20000 之內），例如 20-20000 或 40-16k",
      "'{0}' is no range: LO-HI in Hz within 20-20000, such as 20-20000 or 40-16k"}},
    {FitCode::kBadTarget,
     {"“{0}”不是有效目标：flat、tilt:X（每倍频程 dB，-6..6）或曲线文件",
      "「{0}」不是有效目標：flat、tilt:X（每倍頻程 dB，-6..6）或曲線文件",
      "'{0}' is no target: flat, tilt:X (dB per octave, -6..6) or a curve file"}},
    {FitCode::kBadSmoothing,
     {"“{0}”不是有效平滑：1/N（N 为 1 到 96）或 none",
      "「{0}」不是有效平滑：1/N（N 為 1 到 96）或 none",
      "'{0}' is no smoothing: 1/N with N from 1 to 96, or none"}},
    {FitCode::kBadBands,
     {"{0} 个频段：一个输出有 1 到 15 个频段", "{0} 個頻段：一個輸出有 1 到 15 個頻段",
      "{0} bands: an output has 1 to 15"}},
    {FitCode::kBadMaxBoost,
     {"提升上限 {0} dB：处理器的频段最多提升 +12 dB（0..12）",
      "提升上限 {0} dB：處理器的頻段最多提升 +12 dB（0..12）",
      "a boost limit of {0} dB: the processor's bands reach +12 dB at most (0..12)"}},
    {FitCode::kCancelled,
     {"拟合已取消；没有做任何更改", "擬合已取消；沒有做任何更改",
      "the fit was cancelled; nothing changed"}},
};

constexpr const char* kLine[kLanguageCount] = {"第 {0} 行：", "第 {0} 行：", "line {0}: "};

// %g keeps six significant digits and drops trailing zeros: 20000 gives "20000", 12.5 gives
// "12.5", and 1234567 would give "1.23457e+06".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Two upper-case digits of the low byte: 10 gives "0A". The mask keeps the text within the small
// buffer; the value must not be negative, as its conversion to unsigned would be undefined.
std::string Hex(double value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value) & 0xFFu);
    return text;
}

}  // namespace

std::string FitNoteText(const FitNote& note, int language) {
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    const auto number = [&](std::size_t i) {
        // A number the note lacks reads as "0", so a short list never indexes past its end.
        return i < note.numbers.size() ? Number(note.numbers[i]) : std::string("0");
    };
    std::string text;
    for (const Phrases& phrases : kPhrases) {
        if (phrases.code != note.code) continue;
        // The byte is also passed in hexadecimal as {2}, which the template shows instead of {0}:
        // numbers {0, 5} read as byte 0x00 at column 5.
        if (note.code == FitCode::kBinaryData) {
            text = Compose(phrases.text[language],
                           {number(0), number(1), Hex(note.numbers.empty() ? 0 : note.numbers[0])});
        } else if (note.word.empty()) {
            // Four arguments cover the longest templates, the two about the fit range, which use
            // {0} to {3}.
            text = Compose(phrases.text[language], {number(0), number(1), number(2), number(3)});
        } else {
            // The word takes the place of {0}, and the note's numbers are not passed on.
            text = Compose(phrases.text[language], {note.word});
        }
    }
    if (note.line > 0) text = Compose(kLine[language], {std::to_string(note.line)}) + text;
    return text;
}

}  // namespace qv::eq_fit
