#pragma once

// Where the output page puts its children, what they are called towards the page and how they
// start, in the 1209 × 704 design space relative to the page's top-left corner.

#include <QPoint>

#include <array>
#include <cstdint>

#include "controls/numeric/numeric_box.h"
#include "platform/ui/placement.h"
#include "text/text_table.h"

namespace qv::output_layout {

// Child identifiers. A child reports to the page with a message of its own identifier; rows
// that share one tell their members apart by the index the message carries.
inline constexpr std::uint32_t kStripId = 2024;
inline constexpr std::uint32_t kGraphId = 6024;
inline constexpr std::uint32_t kRowLabelId = 12024;
inline constexpr std::uint32_t kButtonId = 13024;
inline constexpr std::uint32_t kButtonIdLast = 13028;
inline constexpr std::uint32_t kSectionLabelId = 15024;  // + label index
inline constexpr std::uint32_t kEditId = 16024;          // + edit index
inline constexpr std::uint32_t kEditIdLast = 16028;
inline constexpr std::uint32_t kListId = 16124;  // + list index
inline constexpr std::uint32_t kListIdLast = 16130;

inline constexpr DesignRect kGraphRect{10, 276, 863, 581};

// Band strip b sits at (kStripLeft + kStripPitch * b, kStripTop); its size scales with the
// common scale, so the strips keep their shape.
inline constexpr int kStripLeft = 67;
inline constexpr int kStripPitch = 53;
inline constexpr int kStripTop = 12;
inline constexpr int kStripWidth = 47;
inline constexpr int kStripHeight = 194;

// The captions left of the strips' rows, top to bottom.
inline constexpr std::array<DesignRect, 4> kRowLabelRects{
    {{15, 27, 65, 45}, {15, 46, 65, 64}, {15, 65, 65, 83}, {15, 141, 65, 159}}};
inline constexpr std::array<Txt, 4> kRowLabelTexts{Txt::Gain, Txt::Freq, Txt::QHl, Txt::Type};

// Reset, bypass, and two buttons that stay left of the page, never seen: MUTE and GEQ/PEQ.
enum ButtonIndex : int { kReset = 0, kBypass = 1, kMute = 2, kGeqPeq = 3 };
inline constexpr std::array<DesignRect, 4> kButtonRects{
    {{698, 227, 774, 268}, {780, 227, 856, 268}, {-544, 227, -468, 268}, {-462, 227, -386, 268}}};
// A button's toggle state: 1 off, 2 on (0 a plain button).
inline constexpr int kToggleOff = 1;
inline constexpr int kToggleOn = 2;
inline constexpr std::array<int, 4> kButtonToggles{0, kToggleOff, kToggleOn, kToggleOff};

struct SectionLabel {
    DesignRect rect;
    Txt text;
};
inline constexpr std::array<SectionLabel, 13> kSectionLabels{{
    {{876, 18, 1036, 38}, Txt::Hpf},
    {{876, 53, 946, 73}, Txt::Freq},
    {{876, 88, 946, 108}, Txt::Type},
    {{876, 123, 946, 143}, Txt::Slope},
    {{1043, 18, 1203, 38}, Txt::Lpf},
    {{1043, 53, 1113, 73}, Txt::Freq},
    {{1043, 88, 1113, 108}, Txt::Type},
    {{1043, 123, 1113, 143}, Txt::Slope},
    {{876, 178, 1036, 198}, Txt::Limiter},
    {{876, 213, 946, 233}, Txt::Dbu},
    {{876, 248, 946, 268}, Txt::AtTime},
    {{876, 283, 946, 303}, Txt::ReTime},
    {{876, 318, 946, 338}, Txt::Ratio},
}};
// The section headers; the other section labels name the control right of them.
inline constexpr std::array<int, 3> kSectionHeaders{0, 4, 8};

enum EditIndex : int {
    kHighPassFreqEdit = 0,
    kLowPassFreqEdit = 1,
    kThresholdEdit = 2,
    kReleaseEdit = 3,
    kRatioEdit = 4,
};
struct EditSetup {
    DesignRect rect;
    NumericBox::ValueKind kind;
    int min;
    int max;
    int divisor;
    const char* format;  // the plain kinds only; null for the ladders
    double initial;
};
// The frequency edits step from the index of the value they show, which never passes 236
// (20 kHz), although their range reaches further.
inline constexpr std::array<EditSetup, 5> kEdits{{
    {{946, 53, 1016, 73}, NumericBox::kKindFrequency, 0, 361, 1, nullptr, 20.0},
    {{1113, 53, 1183, 73}, NumericBox::kKindFrequency, 0, 361, 1, nullptr, 20600.0},
    {{946, 213, 1016, 233}, NumericBox::kKindPlainAlt, -300, 60, 10, "%0.1f dBu", -30.0},
    {{946, 283, 1016, 303}, NumericBox::kKindRelease, 0, 107, 1, nullptr, 0.3},
    {{946, 318, 1016, 338}, NumericBox::kKindPlain, 10, 1000, 10, "%0.1f", 1.0},
}};

enum ListIndex : int {
    kHighPassTypeList = 0,
    kHighPassSlopeList = 1,
    kLowPassTypeList = 2,
    kLowPassSlopeList = 3,
    kAttackList = 4,
};
// Each list's rectangle includes its dropped-down part: the closed face is kListFaceHeight high.
inline constexpr std::array<DesignRect, 5> kListRects{{{946, 88, 1026, 238},
                                                       {946, 123, 1026, 273},
                                                       {1113, 88, 1193, 238},
                                                       {1113, 123, 1193, 273},
                                                       {946, 248, 1026, 398}}};
inline constexpr int kListFaceHeight = 20;

inline constexpr std::array<Txt, 3> kCrossoverTypeTexts{Txt::ButterW, Txt::Bassel, Txt::LinkRi};
// Shown the same in every language.
inline constexpr std::array<const char*, 9> kSlopeTexts{"6dB/Oct",  "12dB/Oct", "18dB/Oct",
                                                        "24dB/Oct", "30dB/Oct", "36dB/Oct",
                                                        "42dB/Oct", "48dB/Oct", "OFF"};
inline constexpr std::array<const char*, 6> kAttackTexts{"Atk*2", "Atk*4",  "Atk*6",
                                                         "Atk*8", "Atk*16", "Atk*32"};

// The page covers the main page except the main page's lower right corner, where the feedback
// suppressor's controls stay in sight.
inline constexpr std::array<QPoint, 9> kRegion{{{0, 0},
                                                {1209, 0},
                                                {1209, 162},
                                                {1040, 162},
                                                {1040, 358},
                                                {873, 358},
                                                {873, 592},
                                                {0, 592},
                                                {0, 0}}};

// Font sizes at scale 1, in pixels; they follow the common scale.
inline constexpr double kLabelFont = 14.0;
inline constexpr double kEditFont = 14.0;
inline constexpr double kButtonFont = 15.0;

// The graph's crossover markers start at these frequencies, and the equaliser reset puts them
// back there (the low-pass one is limited to the graph's range).
inline constexpr double kHighPassStart = 20.0;
inline constexpr double kLowPassStart = 20600.0;

}  // namespace qv::output_layout
