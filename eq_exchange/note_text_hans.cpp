// The notes in simplified Chinese.
#include "eq_exchange/note_format.h"
#include "eq_exchange/note_text.h"
#include "text/text_table.h"

namespace qv::eq_exchange {

// Turns a note's code and arguments into its sentence. The code picks a template, NoteArgs formats
// the arguments as text, and Compose puts the n-th entry of the list where {n} stands, so the
// list's order and the numbers in braces must change together. Words and numbers are counted
// apart: Word(0) and G(0) in one case are two different arguments. The numeric accessors share one
// count, as Code(0) beside Number(1) shows. kNone gives an empty string.
std::string SimplifiedChineseNote(const Note& note) {
    const NoteArgs a(note);
    switch (note.code) {
        case NoteCode::kNone:
            return "";
        case NoteCode::kFileTooLarge:
            // The 1 MiB is part of the sentence, not an argument, so a changed limit has to be
            // carried into this text by hand. The line limit two cases below comes with the note.
            return "文件超过 1 MiB；EQ 文件通常只有几 KB";
        case NoteCode::kUtf16:
            return "文件是 UTF-16 编码；请另存为 UTF-8";
        case NoteCode::kTooManyLines:
            return Compose("文件超过 {0} 行；EQ 文件远比这短", {a.Whole(0)});
        case NoteCode::kNothingSwitchedOn:
            return "文件中没有开启的滤波器；没有可导入的内容";
        case NoteCode::kTooManyBandFilters:
            return Compose("文件中有 {0} 个带增益的均衡滤波器，而一路输出只有 {1} 个频段",
                           {a.Whole(0), a.Whole(1)});
        case NoteCode::kBinaryData:
            // The sentence names the column before the byte, so {1} stands ahead of {0} while the
            // list keeps the byte first. The 0x belongs to the template; a prefix from Hex would
            // show twice.
            return Compose("二进制数据，不是文本（第 {1} 列的字节 0x{0}）", {a.Hex(0), a.Whole(1)});
        case NoteCode::kNotUtf8:
            return Compose("不是 UTF-8 文本（第 {1} 列的字节 0x{0}）", {a.Hex(0), a.Whole(1)});
        case NoteCode::kNotALine:
            return Compose("不是 EQ 文件中的行：“{0}”", {a.Word(0)});
        case NoteCode::kUnknownLine:
            return Compose("无法识别的行“{0}”", {a.Word(0)});
        case NoteCode::kNoValue:
            return Compose("{0} 缺少数值", {a.Word(0)});
        case NoteCode::kDecimalComma:
            // The words are the key, the value as it was written and the same value with a point:
            // "Gain", "3,5" and "3.5" read Gain 的数值“3,5”用了小数逗号；请写成 3.5.
            return Compose("{0} 的数值“{1}”用了小数逗号；请写成 {2}",
                           {a.Word(0), a.Word(1), a.Word(2)});
        case NoteCode::kNotANumber:
            return Compose("{0} 后面应是数字，而不是“{1}”", {a.Word(0), a.Word(1)});
        case NoteCode::kNoUnit:
            return Compose("{0} {1} 缺少单位 {2}", {a.Word(0), a.G(0), a.Word(1)});
        case NoteCode::kOutOfRange:
            // {4} is the unit, used three times, once after each number. With the words "Gain" and
            // " dB" and the numbers 40, -30 and 30 this reads Gain 40 dB 超出范围 -30 dB .. 30 dB. No
            // space stands before {4}, so the unit has to bring its own, and an empty one leaves
            // the bare numbers.
            return Compose("{0} {1}{4} 超出范围 {2}{4} .. {3}{4}",
                           {a.Word(0), a.G(0), a.G(1), a.G(2), a.Word(1)});
        case NoteCode::kFrequencyOutOfRange:
            return Compose("Fc {0} Hz 超出范围 {1} Hz .. 24 kHz", {a.G(0), a.G(1)});
        case NoteCode::kGivenTwice:
            return Compose("{0} 出现了两次", {a.Word(0)});
        case NoteCode::kBandwidthWithoutOct:
            return "BW 后面应是 Oct 和数值";
        case NoteCode::kUnexpectedWord:
            return Compose("多余的“{0}”（滤波器只接受 Fc、Gain、Q 或 BW Oct）", {a.Word(0)});
        case NoteCode::kQAndBandwidth:
            return "同时给出了 Q 和 BW Oct";
        case NoteCode::kUnexpectedAfterPreamp:
            return Compose("Preamp 后面多余的“{0}”", {a.Word(0)});
        case NoteCode::kBadFilterNumber:
            // The filter number is a word because the rejected text need not be a number at all.
            // The note's first number is therefore the upper limit, which is why Word(0) and
            // Whole(0) stand side by side.
            return Compose("滤波器编号“{0}”不是 1 到 {1} 之间的整数", {a.Word(0), a.Whole(0)});
        case NoteCode::kFilterTwice:
            return Compose("滤波器 {0} 出现了两次（第 {1} 行和第 {2} 行）",
                           {a.Whole(0), a.Whole(1), a.Whole(2)});
        case NoteCode::kNoOnOff:
            return "滤波器行应以 ON 或 OFF 开头";
        case NoteCode::kNoType:
            return "滤波器缺少类型";
        case NoteCode::kUnknownType:
            return Compose("未知的滤波器类型“{0}”", {a.Word(0)});
        case NoteCode::kNoFc:
            return "滤波器缺少 Fc";
        case NoteCode::kNoGain:
            return Compose("{0} 滤波器缺少 Gain", {a.Word(0)});
        case NoteCode::kPeakingWithoutQ:
            return "峰值滤波器缺少 Q（或 BW Oct）";
        case NoteCode::kPreamp:
            return Compose("Preamp {0} dB：设备没有前级增益；未应用", {a.G(0)});
        case NoteCode::kDelayLine:
            return Compose("{0}：延时；设备的输出没有延时", {a.Word(0)});
        case NoteCode::kConvolutionLine:
            return Compose("{0}：卷积；设备不支持", {a.Word(0)});
        case NoteCode::kChannelLine:
            return Compose("{0}：声道选择；文件中的所有滤波器都用于这一路输出", {a.Word(0)});
        case NoteCode::kCopyLine:
            return Compose("{0}：声道复制；设备不支持", {a.Word(0)});
        case NoteCode::kDeviceLine:
            return Compose("{0}：设备选择；不适用", {a.Word(0)});
        case NoteCode::kIncludeLine:
            return Compose("{0}：包含的文件；不会读取", {a.Word(0)});
        case NoteCode::kGraphicEqLine:
            return Compose("{0}：图示均衡曲线；设备只接受参数均衡频段", {a.Word(0)});
        case NoteCode::kExpressionLine:
            return Compose("{0}：表达式；不计算", {a.Word(0)});
        case NoteCode::kConditionLine:
            return Compose("{0}：条件；不判断，滤波器按原样读取", {a.Word(0)});
        case NoteCode::kConditionEndLine:
            return Compose("{0}：条件结束", {a.Word(0)});
        case NoteCode::kStageLine:
            return Compose("{0}：处理阶段选择；不适用", {a.Word(0)});
        case NoteCode::kLoudnessLine:
            return Compose("{0}：响度补偿；设备不支持", {a.Word(0)});
        case NoteCode::kBandPassType:
            return Compose("{0}：带通滤波器；设备没有这种滤波器", {a.Word(0)});
        case NoteCode::kNotchType:
            return Compose("{0}：陷波滤波器；设备没有这种滤波器", {a.Word(0)});
        case NoteCode::kAllPassType:
            return Compose("{0}：全通滤波器；设备没有这种滤波器", {a.Word(0)});
        case NoteCode::kFixedSlopeShelf:
            return Compose("{0} {1}：固定斜率的搁架滤波器；设备的搁架滤波器以 Q 值设定",
                           {a.Word(0), a.Word(1)});
        case NoteCode::kPassGain:
            return Compose("{0} 滤波器的增益没有意义；未应用", {a.Word(0)});
        case NoteCode::kSwitchedOff:
            return "已关闭";
        case NoteCode::kUnused:
            return "未使用";
        case NoteCode::kFcRaised:
            return Compose("Fc 低于设备的 20 Hz：设为 {0} Hz", {a.G(0)});
        case NoteCode::kFcLowered:
            return Compose("Fc 高于设备的 20 kHz：设为 {0} Hz", {a.G(0)});
        case NoteCode::kQRaised:
            return Compose("Q 低于设备的 0.4：设为 {0}", {a.G(0)});
        case NoteCode::kQLowered:
            return Compose("Q 高于设备的 128：设为 {0}", {a.G(0)});
        case NoteCode::kGainLimited:
            return Compose("增益超出 -24 .. +12 dB：设为 {0} dB", {a.Signed1(0)});
        case NoteCode::kShelfDefaultSlope:
            // In the usual shelf formula 1/Q = sqrt((A + 1/A)(1/S - 1) + 2), a slope of S = 1
            // cancels the gain term and leaves 1/Q = sqrt(2). Q is then 0.707 at any gain, so the
            // sentence needs no argument.
            return "未给出 Q：搁架斜率 S = 1，即 Q 0.707";
        case NoteCode::kShelfRunsAtQ2:
            // The two literals join into one sentence; the space that ends the first keeps the gap
            // between the 2 and the word after it.
            return "设备按 Q 2 运行 Q 大于 2 "
                   "的搁架滤波器（偏差也按此计算）；其他软件画出的曲线更陡";
        case NoteCode::kNotAmongLargest:
            return "未应用：只保留 |增益| 最大的 15 个均衡滤波器";
        case NoteCode::kNoBandLeft:
            return "0 dB，没有作用：15 个频段已全部占用，未放入";
        case NoteCode::kCornersDiffer:
            return Compose("各节的转折频率不同（{0} Hz、{1} Hz）；未应用", {a.Hz(0), a.Hz(1)});
        case NoteCode::kNoSuchHighPass:
            // The separator and the word for a first-order section are handed to Sections because
            // both depend on the language; the section list itself comes from the note.
            return Compose("这些节（{0}）不构成设备的任何高通分频器；未应用",
                           {a.Sections("、", "一阶")});
        case NoteCode::kNoSuchLowPass:
            return Compose("这些节（{0}）不构成设备的任何低通分频器；未应用",
                           {a.Sections("、", "一阶")});
        case NoteCode::kCrossoverOff:
            return "在这个转折频率上，设备的滤波器处于关闭状态";
        case NoteCode::kFirstOrderFromComment:
            return "其一阶节读自注释行";
        case NoteCode::kBandWithoutFilter:
            return Compose("频段 {0} 未写出：其频率或 Q 为 0，不构成滤波器", {a.Whole(0)});
        case NoteCode::kShapeWrittenAsPeaking:
            return Compose("频段 {0} 的类型为 {1}，设备按峰值滤波器运行：写为 PK",
                           {a.Whole(0), a.Whole(1)});
        case NoteCode::kShelfWrittenAboveQ2:
            return Compose(
                "频段 {0} 是 Q {1} 的搁架滤波器，设备按 Q 2 运行；其他软件画出的曲线更陡",
                {a.Whole(0), a.Fixed2(1)});
        case NoteCode::kNotAHighPassCode:
            return Compose("高通滤波器的值为 {0}，不是它的分频代码：未写出", {a.Whole(0)});
        case NoteCode::kNotALowPassCode:
            return Compose("低通滤波器的值为 {0}，不是它的分频代码：未写出", {a.Whole(0)});
        case NoteCode::kHighPassFirstOrder:
        case NoteCode::kLowPassFirstOrder:
            // Both codes share one sentence, and the code alone decides which side {0} names. A
            // case label added here without extending that test would be called low-pass. The
            // crossover's name is looked up in this table's language.
            return Compose("{0}分频器（{1}，{2} Hz）含有一阶节，此格式没有对应的类型：写为注释行",
                           {note.code == NoteCode::kHighPassFirstOrder ? "高通" : "低通",
                            CrossoverName(a.Code(0), kSimplifiedChinese), a.Hz(1)});
        case NoteCode::kHighPassStays:
        case NoteCode::kLowPassStays:
            return Compose("文件未设定{0}分频器：输出的{0}分频器保持不变，{1}",
                           {note.code == NoteCode::kHighPassStays ? "高通" : "低通",
                            CrossoverSetting(a.Code(0), a.Number(1), kSimplifiedChinese)});
    }
    // The switch has no default label, so a compiler with switch warnings can point out an
    // enumerator that has no sentence. A value that matches no case ends here.
    return "";
}

}  // namespace qv::eq_exchange
