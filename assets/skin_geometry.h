#pragma once

// Sizes and sprite regions of the skin images, shared by the artwork generator and the controls
// that cut the sheets. Plain numbers: no Qt here.

namespace qv::skin {

struct Size {
    int width;
    int height;
};

struct Region {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
};

inline constexpr Size kIcon{64, 64};
inline constexpr Size kProgress{541, 161};  // 132 empty trough, 133 filled trough
inline constexpr Size kMainBackground{1209, 704};
inline constexpr Size kCaptionButton{96, 39};  // two 48-pixel frames
inline constexpr Size kTab{150, 30};           // two 75-pixel frames, no alpha
inline constexpr Size kBandSheet{104, 272};
inline constexpr Size kEqButton{156, 41};    // two 78-pixel frames
inline constexpr Size kComboBox{160, 20};    // two 80-pixel frames
inline constexpr Size kMainButton{150, 28};  // two 75-pixel frames, no alpha
inline constexpr Size kFaderSheet{340, 33};

// Progress panel: the trough the fill grows in; its rounded left end ends at x 27 and the fill
// reaches x 27 + 489 = 516 at 100 %.
inline constexpr Region kProgressTrough{12, 46, 516, 76};
inline constexpr int kProgressFillStart = kProgressTrough.left + kProgressTrough.height() / 2;

// Main background: the top bar with the caption buttons, the tab row, the page area.
inline constexpr Region kTopBar{0, 0, 1209, 40};
inline constexpr Region kTabRow{0, 60, 1209, 108};
inline constexpr Region kPageArea{0, 112, 1209, 704};

// Fader sheet (the control's reference frame is the first 170 x 33 pixels).
inline constexpr Region kFaderTrackLeft{0, 0, 112, 33};
inline constexpr Region kFaderTrackRight{112, 0, 170, 33};
inline constexpr Size kFaderFrame{kFaderTrackRight.right, kFaderSheet.height};
inline constexpr Region kFaderTrackRightToggle{172, 0, 230, 33};
inline constexpr Region kFaderThumbHighlighted{235, 0, 253, 33};
inline constexpr Region kFaderThumb{260, 0, 278, 33};
inline constexpr int kFaderThumbHeight = 16;  // the cap on the track line
inline constexpr Region kFaderToggleOn{286, 0, 302, 33};
inline constexpr Region kFaderToggleOff{306, 0, 322, 33};
inline constexpr int kFaderTransparentAbove = 13;  // the caption stands on the window there
inline constexpr double kFaderTrackY = 24.5;
inline constexpr int kFaderValueLeft = 10;
inline constexpr int kFaderValueRight = 159;
inline constexpr int kFaderValueRightToggle = 144;
inline constexpr Region kFaderToggleButton{153, 16, 168, 31};

// Band sheet: the 47 x 194 strip panel, the three type-letter columns, the two thumbs.
inline constexpr Region kBandPanel{0, 0, 47, 194};
inline constexpr Region kBandNumberBox{6, 0, 40, 16};
inline constexpr Region kBandTypeColumnPeak{48, 0, 59, 52};       // type 7 highlighted
inline constexpr Region kBandTypeColumnHighShelf{68, 0, 79, 52};  // type 5 highlighted
inline constexpr Region kBandTypeColumnLowShelf{88, 0, 99, 52};   // type 6 highlighted
inline constexpr int kBandTypeLetterTops[3] = {0, 19, 38};        // each letter box 14 high
inline constexpr int kBandTypeLetterHeight = 14;
inline constexpr Region kBandThumb{16, 240, 30, 254};
inline constexpr Region kBandThumbSelected{16, 210, 30, 224};
inline constexpr int kBandSliderX = 22;
inline constexpr int kBandSliderTop = 90;
inline constexpr int kBandSliderBottom = 187;

// Drop-down box: the text well of style 4 and the arrow part right of it. The well's edge is the
// outermost pixel of its region; the item's text stands on the light inside.
inline constexpr int kComboFrameWidth = 80;
inline constexpr int kComboTextRight = 66;
inline constexpr Region kComboWell{2, 2, kComboTextRight, 18};

}  // namespace qv::skin
