/*
 * Edits INI text as a list of lines, so that what is not understood survives a rewrite. Parse cuts
 * the text into lines and ParseLine classifies each one, storing the raw text beside the trimmed
 * name and value. Get and Set search those names, while Serialise writes only the raw texts, so
 * the two must agree. ReadIniValue and WriteIniValue run the whole path from file to file for a
 * single key and keep nothing between calls.
 */
#include "presets/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "presets/file_io.h"

namespace qv {
namespace {

// A stray CR (from a file with mixed line endings) counts as a blank too.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // The three-iterator std::equal reads as many characters from b as a has, so the lengths must
    // be compared first.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

bool IsCleanName(std::string_view name) {
    return !name.empty() && Trim(name) == name && !HasLineBreak(name);
}

}  // namespace

IniFile::Line IniFile::ParseLine(std::string text) {
    Line line;
    // body is a view into text, so text must stay unchanged until name and value have been copied
    // out of it.
    const std::string_view body = Trim(text);
    if (!body.empty() && body.front() == '[') {
        // Text after the first ']' is ignored when matching. Without a ']' the line stays kOther
        // and is not tried as a key, even if it holds an '='.
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::kSection;
            line.name = Trim(body.substr(1, close - 1));
        }
    } else if (!body.empty() && body.front() != ';') {
        // The first '=' separates, so "a=b=c" gives the key "a" with the value "b=c". A line with
        // nothing before the '=' stays kOther, while an empty value is accepted.
        const std::size_t equals = body.find('=');
        if (equals != std::string_view::npos && !Trim(body.substr(0, equals)).empty()) {
            line.kind = LineKind::kKey;
            line.name = Trim(body.substr(0, equals));
            line.value = Trim(body.substr(equals + 1));
        }
    }
    line.text = std::move(text);
    return line;
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    const std::size_t firstBreak = text.find('\n');
    // The first line break decides for the whole document. The test for firstBreak > 0 keeps the
    // look at the preceding character inside the text.
    if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') {
        ini.m_strLineEnd = "\r\n";
    }
    // One line per line break, and the last one: the lines never move while the file is read.
    ini.m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    // Text that ends in a line break yields no extra empty line: "a=1\n" has length 4, start
    // becomes 4 and the loop ends.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ini.m_lines.push_back(ParseLine(std::string(raw)));
        start = end + 1;
    }
    return ini;
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::kSection && SameName(m_lines[i].name, section)) return i;
    }
    return std::string::npos;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == std::string::npos) return std::nullopt;
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        // The search stops at the next header, so keys under a later section of the same name are
        // not found.
        if (m_lines[i].kind == LineKind::kSection) break;
        if (m_lines[i].kind == LineKind::kKey && SameName(m_lines[i].name, key)) {
            return m_lines[i].value;
        }
    }
    return std::nullopt;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // These checks mirror ParseLine: a name it would trim, cut short or classify differently could
    // not be found again after a save.
    const bool sectionOk = IsCleanName(section) && section.find(']') == section.npos;
    const bool keyOk =
        IsCleanName(key) && key.find('=') == key.npos && key.front() != ';' && key.front() != '[';
    if (!sectionOk || !keyOk || HasLineBreak(value)) return false;

    // Built through ParseLine so that the raw text and the parsed fields come from the same
    // string.
    Line line = ParseLine(std::string(key) + "=" + std::string(value));
    const std::size_t header = FindSection(section);
    if (header == std::string::npos) {
        m_lines.push_back(ParseLine("[" + std::string(section) + "]"));
        m_lines.push_back(std::move(line));
        return true;
    }
    // New keys go after the section's last meaningful line, before the blank lines that
    // separate it from the next section.
    std::size_t insertAt = header + 1;
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, insertAt ends
    // as 2: the new key lands right after the existing one. Comments count as meaningful lines
    // too.
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::kSection) break;
        if (m_lines[i].kind == LineKind::kKey && SameName(m_lines[i].name, key)) {
            m_lines[i] = std::move(line);
            return true;
        }
        if (!Trim(m_lines[i].text).empty()) insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
    return true;
}

std::string IniFile::Serialise() const {
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        // Every line gets the document's line ending, including a last line that had none, and
        // mixed endings become uniform.
        text += m_strLineEnd;
    }
    return text;
}

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
    std::vector<std::uint8_t> bytes;
    if (ReadFileBytes(path, IniFile::kMaxFileSize, bytes) != FileReadStatus::kOk) {
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return IniFile::Parse(text).Get(section, key);
}

bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    std::vector<std::uint8_t> bytes;
    const FileReadStatus status = ReadFileBytes(path, IniFile::kMaxFileSize, bytes);
    // A file we could not read is never overwritten: its other settings would be lost.
    if (status != FileReadStatus::kOk && status != FileReadStatus::kMissing) return false;
    // For a missing file bytes is empty, which parses to a document without lines; Set then
    // appends both the header and the key.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    IniFile ini = IniFile::Parse(text);
    if (!ini.Set(section, key, value)) return false;
    const std::string out = ini.Serialise();
    return ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

}  // namespace qv
