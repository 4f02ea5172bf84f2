// The notes in traditional Chinese.
#include "eq_exchange/note_format.h"
#include "eq_exchange/note_text.h"
#include "text/text_table.h"

namespace qv::eq_exchange {

// Follows the simplified Chinese table case by case, with the same accessors and the same
// placeholder positions; the characters and the quotation marks differ. A code added or an
// argument moved in one table needs the same change in the other, since each builds its own
// argument list from the note.
std::string TraditionalChineseNote(const Note& note) {
    const NoteArgs a(note);
    switch (note.code) {
        case NoteCode::kNone:
            return "";
        case NoteCode::kFileTooLarge:
            return "文件超過 1 MiB；EQ 文件通常只有幾 KB";
        case NoteCode::kUtf16:
            return "文件是 UTF-16 編碼；請另存為 UTF-8";
        case NoteCode::kTooManyLines:
            return Compose("文件超過 {0} 行；EQ 文件遠比這短", {a.Whole(0)});
        case NoteCode::kNothingSwitchedOn:
            return "文件中沒有開啟的濾波器；沒有可導入的內容";
        case NoteCode::kTooManyBandFilters:
            // The first number is how many filters the file has, the second how many bands an
            // output offers. Here the band count comes with the note, unlike the sentences further
            // down that have 15 written into them.
            return Compose("文件中有 {0} 個帶增益的均衡濾波器，而一路輸出只有 {1} 個頻段",
                           {a.Whole(0), a.Whole(1)});
        case NoteCode::kBinaryData:
            return Compose("二進制數據，不是文本（第 {1} 列的字節 0x{0}）", {a.Hex(0), a.Whole(1)});
        case NoteCode::kNotUtf8:
            return Compose("不是 UTF-8 文本（第 {1} 列的字節 0x{0}）", {a.Hex(0), a.Whole(1)});
        case NoteCode::kNotALine:
            return Compose("不是 EQ 文件中的行：「{0}」", {a.Word(0)});
        case NoteCode::kUnknownLine:
            // The corner brackets belong to the template, so the word has to arrive without
            // quotation marks of its own. They also keep a word with spaces or punctuation apart
            // from the sentence around it.
            return Compose("無法識別的行「{0}」", {a.Word(0)});
        case NoteCode::kNoValue:
            return Compose("{0} 缺少數值", {a.Word(0)});
        case NoteCode::kDecimalComma:
            return Compose("{0} 的數值「{1}」用了小數逗號；請寫成 {2}",
                           {a.Word(0), a.Word(1), a.Word(2)});
        case NoteCode::kNotANumber:
            return Compose("{0} 後面應是數字，而不是「{1}」", {a.Word(0), a.Word(1)});
        case NoteCode::kNoUnit:
            return Compose("{0} {1} 缺少單位 {2}", {a.Word(0), a.G(0), a.Word(1)});
        case NoteCode::kOutOfRange:
            return Compose("{0} {1}{4} 超出範圍 {2}{4} .. {3}{4}",
                           {a.Word(0), a.G(0), a.G(1), a.G(2), a.Word(1)});
        case NoteCode::kFrequencyOutOfRange:
            // Only the lower limit is an argument; the upper one is fixed in the text as 24 kHz
            // and has to be edited here if the accepted range changes.
            return Compose("Fc {0} Hz 超出範圍 {1} Hz .. 24 kHz", {a.G(0), a.G(1)});
        case NoteCode::kGivenTwice:
            return Compose("{0} 出現了兩次", {a.Word(0)});
        case NoteCode::kBandwidthWithoutOct:
            return "BW 後面應是 Oct 和數值";
        case NoteCode::kUnexpectedWord:
            return Compose("多餘的「{0}」（濾波器只接受 Fc、Gain、Q 或 BW Oct）", {a.Word(0)});
        case NoteCode::kQAndBandwidth:
            return "同時給出了 Q 和 BW Oct";
        case NoteCode::kUnexpectedAfterPreamp:
            return Compose("Preamp 後面多餘的「{0}」", {a.Word(0)});
        case NoteCode::kBadFilterNumber:
            return Compose("濾波器編號「{0}」不是 1 到 {1} 之間的整數", {a.Word(0), a.Whole(0)});
        case NoteCode::kFilterTwice:
            return Compose("濾波器 {0} 出現了兩次（第 {1} 行和第 {2} 行）",
                           {a.Whole(0), a.Whole(1), a.Whole(2)});
        case NoteCode::kNoOnOff:
            return "濾波器行應以 ON 或 OFF 開頭";
        case NoteCode::kNoType:
            return "濾波器缺少類型";
        case NoteCode::kUnknownType:
            return Compose("未知的濾波器類型「{0}」", {a.Word(0)});
        case NoteCode::kNoFc:
            return "濾波器缺少 Fc";
        case NoteCode::kNoGain:
            return Compose("{0} 濾波器缺少 Gain", {a.Word(0)});
        case NoteCode::kPeakingWithoutQ:
            return "峰值濾波器缺少 Q（或 BW Oct）";
        case NoteCode::kPreamp:
            return Compose("Preamp {0} dB：設備沒有前級增益；未應用", {a.G(0)});
        case NoteCode::kDelayLine:
            return Compose("{0}：延時；設備的輸出沒有延時", {a.Word(0)});
        case NoteCode::kConvolutionLine:
            return Compose("{0}：卷積；設備不支持", {a.Word(0)});
        case NoteCode::kChannelLine:
            return Compose("{0}：聲道選擇；文件中的所有濾波器都用於這一路輸出", {a.Word(0)});
        case NoteCode::kCopyLine:
            return Compose("{0}：聲道複製；設備不支持", {a.Word(0)});
        case NoteCode::kDeviceLine:
            return Compose("{0}：設備選擇；不適用", {a.Word(0)});
        case NoteCode::kIncludeLine:
            return Compose("{0}：包含的文件；不會讀取", {a.Word(0)});
        case NoteCode::kGraphicEqLine:
            return Compose("{0}：圖示均衡曲線；設備只接受參數均衡頻段", {a.Word(0)});
        case NoteCode::kExpressionLine:
            return Compose("{0}：表達式；不計算", {a.Word(0)});
        case NoteCode::kConditionLine:
            // Tells the reader that the condition has no effect on what is read: filters under it
            // count whether or not it would hold.
            return Compose("{0}：條件；不判斷，濾波器按原樣讀取", {a.Word(0)});
        case NoteCode::kConditionEndLine:
            return Compose("{0}：條件結束", {a.Word(0)});
        case NoteCode::kStageLine:
            return Compose("{0}：處理階段選擇；不適用", {a.Word(0)});
        case NoteCode::kLoudnessLine:
            return Compose("{0}：響度補償；設備不支持", {a.Word(0)});
        case NoteCode::kBandPassType:
            return Compose("{0}：帶通濾波器；設備沒有這種濾波器", {a.Word(0)});
        case NoteCode::kNotchType:
            return Compose("{0}：陷波濾波器；設備沒有這種濾波器", {a.Word(0)});
        case NoteCode::kAllPassType:
            return Compose("{0}：全通濾波器；設備沒有這種濾波器", {a.Word(0)});
        case NoteCode::kFixedSlopeShelf:
            return Compose("{0} {1}：固定斜率的擱架濾波器；設備的擱架濾波器以 Q 值設定",
                           {a.Word(0), a.Word(1)});
        case NoteCode::kPassGain:
            return Compose("{0} 濾波器的增益沒有意義；未應用", {a.Word(0)});
        case NoteCode::kSwitchedOff:
            return "已關閉";
        case NoteCode::kUnused:
            return "未使用";
        case NoteCode::kFcRaised:
            // The 20 Hz is the device's limit as fixed text, while {0} is the frequency actually
            // set. It is passed in rather than repeated from the limit, so the sentence stays true
            // if the two are not exactly equal. The other three limits on Fc and Q work the same
            // way.
            return Compose("Fc 低於設備的 20 Hz：設為 {0} Hz", {a.G(0)});
        case NoteCode::kFcLowered:
            return Compose("Fc 高於設備的 20 kHz：設為 {0} Hz", {a.G(0)});
        case NoteCode::kQRaised:
            return Compose("Q 低於設備的 0.4：設為 {0}", {a.G(0)});
        case NoteCode::kQLowered:
            return Compose("Q 高於設備的 128：設為 {0}", {a.G(0)});
        case NoteCode::kGainLimited:
            return Compose("增益超出 -24 .. +12 dB：設為 {0} dB", {a.Signed1(0)});
        case NoteCode::kShelfDefaultSlope:
            return "未給出 Q：擱架斜率 S = 1，即 Q 0.707";
        case NoteCode::kShelfRunsAtQ2:
            return "設備按 Q 2 運行 Q 大於 2 "
                   "的擱架濾波器（偏差也按此計算）；其他軟件畫出的曲線更陡";
        case NoteCode::kNotAmongLargest:
            // Filters are ranked by the size of the gain without its sign, so a cut of -9 dB is
            // kept ahead of a boost of +6 dB. The 15 is the number of bands in an output and is
            // written out here and in the next case.
            return "未應用：只保留 |增益| 最大的 15 個均衡濾波器";
        case NoteCode::kNoBandLeft:
            return "0 dB，沒有作用：15 個頻段已全部佔用，未放入";
        case NoteCode::kCornersDiffer:
            // The template writes the unit after each number, so Hz has to return the figure
            // alone.
            return Compose("各節的轉折頻率不同（{0} Hz、{1} Hz）；未應用", {a.Hz(0), a.Hz(1)});
        case NoteCode::kNoSuchHighPass:
            return Compose("這些節（{0}）不構成設備的任何高通分頻器；未應用",
                           {a.Sections("、", "一階")});
        case NoteCode::kNoSuchLowPass:
            return Compose("這些節（{0}）不構成設備的任何低通分頻器；未應用",
                           {a.Sections("、", "一階")});
        case NoteCode::kCrossoverOff:
            return "在這個轉折頻率上，設備的濾波器處於關閉狀態";
        case NoteCode::kFirstOrderFromComment:
            return "其一階節讀自註釋行";
        case NoteCode::kBandWithoutFilter:
            // The band number is printed just as the note carries it. Nothing is added here, so
            // whoever makes the note has to count bands the way the user sees them.
            return Compose("頻段 {0} 未寫出：其頻率或 Q 為 0，不構成濾波器", {a.Whole(0)});
        case NoteCode::kShapeWrittenAsPeaking:
            // The type is shown as a bare number because ReadOutputEq keeps shapes it does not
            // know, and such a shape need not have a name.
            return Compose("頻段 {0} 的類型為 {1}，設備按峰值濾波器運行：寫為 PK",
                           {a.Whole(0), a.Whole(1)});
        case NoteCode::kShelfWrittenAboveQ2:
            return Compose(
                "頻段 {0} 是 Q {1} 的擱架濾波器，設備按 Q 2 運行；其他軟件畫出的曲線更陡",
                {a.Whole(0), a.Fixed2(1)});
        case NoteCode::kNotAHighPassCode:
            // The raw value is shown instead of a CrossoverName. A low-pass code found in the
            // high-pass slot could have a name there, which would read like a valid setting.
            return Compose("高通濾波器的值為 {0}，不是它的分頻代碼：未寫出", {a.Whole(0)});
        case NoteCode::kNotALowPassCode:
            return Compose("低通濾波器的值為 {0}，不是它的分頻代碼：未寫出", {a.Whole(0)});
        case NoteCode::kHighPassFirstOrder:
        case NoteCode::kLowPassFirstOrder:
            return Compose("{0}分頻器（{1}，{2} Hz）含有一階節，此格式沒有對應的類型：寫為註釋行",
                           {note.code == NoteCode::kHighPassFirstOrder ? "高通" : "低通",
                            CrossoverName(a.Code(0), kTraditionalChinese), a.Hz(1)});
        case NoteCode::kHighPassStays:
        case NoteCode::kLowPassStays:
            // {0} appears twice, so one choice of side fills both places. The frequency goes to
            // CrossoverSetting as a number, not as text with a unit in the template, because a
            // crossover that is off must be shown without any frequency.
            return Compose("文件未設定{0}分頻器：輸出的{0}分頻器保持不變，{1}",
                           {note.code == NoteCode::kHighPassStays ? "高通" : "低通",
                            CrossoverSetting(a.Code(0), a.Number(1), kTraditionalChinese)});
    }
    // Reached only by a value that matches no case; the result then looks the same as for kNone.
    return "";
}

}  // namespace qv::eq_exchange
