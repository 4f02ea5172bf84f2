#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A small INI document: "[section]" headers and "key=value" lines. Section and key names match
// without regard to ASCII case, blanks around names and values are ignored, and the first of
// two equal sections or keys wins. Every other line (comments starting with ';', blank lines,
// lines that mean nothing) is kept as it is, so rewriting a file changes only the key written.
// The file's own line ending (LF or CRLF) is kept.
class IniFile {
  public:
    // Settings files are tiny; anything larger is treated as unreadable rather than loaded.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    static IniFile Parse(std::string_view text);

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds the
    // section at the end. Refuses (false) what could not be read back as written: line breaks
    // anywhere, an empty or blank-edged key or section, '=' in a key, a key starting with ';' or
    // '[', ']' in a section name. Blanks around a value are not kept.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Serialise() const;

  private:
    enum class LineKind { kOther, kSection, kKey };
    struct Line {
        std::string text;  // as in the file, without its line ending
        LineKind kind = LineKind::kOther;
        std::string name;  // section name or key, trimmed
        std::string value;
    };

    static Line ParseLine(std::string text);
    // Index of the first header of the section, or npos.
    std::size_t FindSection(std::string_view section) const;

    std::vector<Line> m_lines;
    std::string m_strLineEnd = "\n";
};

// The value of a key in an INI file; nullopt when the file is missing, unreadable or too large,
// or lacks the section or key.
std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key);

// Sets a key in an INI file (created when missing) and replaces the file atomically. False when
// the existing file cannot be read or written, or the folder does not allow it.
bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace qv
