#pragma once

// Plain text as the readers of text files take it apart: blanks, words and UTF-8 sequences.

#include <cstddef>
#include <string_view>
#include <vector>

namespace qv {

// Without the spaces and tabs at either end.
std::string_view Trim(std::string_view text);
// The runs of characters between spaces and tabs.
std::vector<std::string_view> Words(std::string_view text);

// The length of the UTF-8 sequence starting at `at`, or 0 when it is not well formed (overlong
// forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8Length(std::string_view text, std::size_t at);

}  // namespace qv
