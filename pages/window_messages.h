#pragma once

#include <cstdint>

// The page numbers the pages pass in wParam.
#include "params/page_items.h"

namespace qv {

// Messages the main window receives from its controls, its pages and itself (the link's own
// notice, WM_LINK_NOTIFY, is declared with the link's host interface). The numbers are fixed:
// the controls report with their child-window identifiers, which double as these numbers.
inline constexpr std::uint32_t WM_CAPTION_COMMAND = 3024;     // lParam: caption button 0..3
inline constexpr std::uint32_t WM_TAB_COMMAND = 5134;         // lParam: tab 0..6
inline constexpr std::uint32_t WM_FADER_CHANGED = 6434;       // wParam: fader 0 or 1
inline constexpr std::uint32_t WM_PAGE_ITEM_CHANGED = 22524;  // wParam: page, lParam: item
inline constexpr std::uint32_t WM_APPLY_TEXTS = 22624;        // the language changed

}  // namespace qv
