#include "eq_exchange/note_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/text_scan.h"
#include "text/text_table.h"

namespace qv::eq_exchange {
namespace {

using ::testing::HasSubstr;

constexpr int kLanguages[] = {kSimplifiedChinese, kTraditionalChinese, kEnglish};

// A note with every number and word a code may ask for.
Note Full(NoteCode code) {
    return {4, code, {1, 2, 3}, {"W1x", "W2y", "W3z"}};
}

TEST(NoteText, EveryCodeReadsInEveryLanguageAndTheChineseOnesAreTranslated) {
    for (int c = static_cast<int>(NoteCode::kNone) + 1; c <= static_cast<int>(kLastNoteCode); ++c) {
        const Note note = Full(static_cast<NoteCode>(c));
        const std::string english = EnglishNote(note);
        const std::string simplified = SimplifiedChineseNote(note);
        const std::string traditional = TraditionalChineseNote(note);
        EXPECT_FALSE(english.empty()) << c;
        EXPECT_NE(simplified, english) << c;
        EXPECT_NE(traditional, english) << c;
        EXPECT_EQ(NoteText(note, kSimplifiedChinese), simplified) << c;
        EXPECT_EQ(NoteText(note, kTraditionalChinese), traditional) << c;
        EXPECT_EQ(NoteText(note, kEnglish), english) << c;
        EXPECT_EQ(NoteText(note, 7), english) << c;
        // Every word of a note a code quotes is in all three sentences: nothing is lost.
        for (const std::string& word : note.words) {
            if (english.find(word) == std::string::npos) continue;
            EXPECT_THAT(simplified, HasSubstr(word)) << c;
            EXPECT_THAT(traditional, HasSubstr(word)) << c;
        }
    }
}

TEST(NoteText, NumbersAndLinesInEachLanguage) {
    const Note twice{7, NoteCode::kFilterTwice, {3, 1, 7}, {}};
    EXPECT_EQ(NoteWithLine(twice, kEnglish), "line 7: filter 3 appears twice (lines 1 and 7)");
    EXPECT_EQ(NoteWithLine(twice, kSimplifiedChinese),
              "第 7 行：滤波器 3 出现了两次（第 1 行和第 7 行）");
    EXPECT_EQ(NoteWithLine(twice, kTraditionalChinese),
              "第 7 行：濾波器 3 出現了兩次（第 1 行和第 7 行）");
    // A note about the whole file names no line.
    EXPECT_EQ(NoteWithLine({0, NoteCode::kFileTooLarge, {}, {}}, kEnglish),
              "the file is larger than 1 MiB; an EQ file is a few kilobytes");

    const Note sections{0, NoteCode::kNoSuchLowPass, {1, 0.5, 0.70711}, {}};
    EXPECT_THAT(EnglishNote(sections), HasSubstr("(Q 0.5, Q 0.7071, first order) make up no"));
    EXPECT_THAT(SimplifiedChineseNote(sections), HasSubstr("（Q 0.5、Q 0.7071、一阶）"));

    const Note byte{2, NoteCode::kBinaryData, {12, 5}, {}};
    EXPECT_EQ(EnglishNote(byte), "binary data, not text (byte 0x0C at column 5)");
    EXPECT_EQ(SimplifiedChineseNote(byte), "二进制数据，不是文本（第 5 列的字节 0x0C）");
    // A note made without its numbers still reads.
    EXPECT_EQ(EnglishNote({0, NoteCode::kFilterTwice, {}, {}}),
              "filter 0 appears twice (lines 0 and 0)");
}

TEST(NoteText, CrossoversAreNamedAsThePageListsNameThem) {
    EXPECT_EQ(CrossoverName(20, kEnglish), "Butterworth 24 dB/Oct");
    EXPECT_EQ(CrossoverName(23, kSimplifiedChinese), "贝塞尔 24 dB/Oct");
    EXPECT_EQ(CrossoverName(30, kTraditionalChinese), "甯克 48 dB/Oct");
    EXPECT_EQ(CrossoverName(43, kSimplifiedChinese), "6 dB/Oct");
    EXPECT_EQ(CrossoverName(66, kSimplifiedChinese), "关闭");
    EXPECT_EQ(CrossoverName(7, kTraditionalChinese), "代碼 7");
}

// The Chinese report says what the English one says, in its own words, and its columns still
// line up where wide characters take two columns.
TEST(NoteText, TheReportReadsInChineseWithItsColumnsAligned) {
    const ReadResult read = ReadEqText(
        "Preamp: -6 dB\n"
        "Filter 1: ON PK Fc 1000 Hz Gain -5 dB Q 1.4\n"
        "Filter 2: ON LS Fc 10 Hz Gain 3 dB\n"
        "Filter 3: OFF PK Fc 100 Hz Gain 1 dB Q 1\n"
        "Filter 4: ON HPQ Fc 80 Hz Q 0.9\n");
    ASSERT_TRUE(read.ok);
    const ImportPlan plan = PlanImport(read.eq);
    ASSERT_TRUE(plan.ok);
    const std::string english = FormatImportReport(plan, 2);
    EXPECT_EQ(FormatImportReport(plan, 2, kEnglish), english);
    const std::string chinese = FormatImportReport(plan, 2, kSimplifiedChinese);
    for (const char* part :
         {"参数 EQ 文本，用于输出 2：", "  第 3 行：LS 10 Hz +3 dB Q 0.7071",
          " -> 频段 2：LS 20.0 Hz", "        Fc 低于设备的 20 Hz：设为 20 Hz",
          "        未给出 Q：搁架斜率 S = 1", "  第 5 行：HPQ 80 Hz Q 0.9\n", " -> 未应用",
          "未应用：\n  第 1 行：Preamp -6 dB：", "已跳过：第 4 行（已关闭）\n", "最大偏差："}) {
        EXPECT_THAT(chinese, HasSubstr(part));
    }
    EXPECT_THAT(FormatImportReport(plan, 2, kTraditionalChinese),
                HasSubstr("參數 EQ 文本，用於輸出 2："));
    // The arrow stands in one column on every line that has one (its requested side fits).
    std::istringstream lines(chinese);
    std::vector<std::size_t> arrows;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t arrow = line.find(" -> ");
        if (arrow != std::string::npos) arrows.push_back(DisplayWidth(line.substr(0, arrow)));
    }
    ASSERT_EQ(arrows.size(), 3U);
    EXPECT_EQ(arrows[0], 37U);
    EXPECT_EQ(arrows[1], 37U);
    EXPECT_EQ(arrows[2], 37U);
    // The error of a plan that is refused, with its line when it has one.
    const ImportPlan refused = PlanImport(ReadEqText("Preamp: -3 dB\n").eq);
    EXPECT_EQ(FormatImportReport(refused, 1, kSimplifiedChinese),
              "文件中没有开启的滤波器；没有可导入的内容\n");
}

}  // namespace
}  // namespace qv::eq_exchange
