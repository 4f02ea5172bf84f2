/*
 * Reads a tuning text into assignments and writes a set of values back out as such text. Reading
 * first checks the bytes of the whole input, then splits it into lines and gathers assignments and
 * problems side by side; one problem is enough to empty the assignments. Names and values stay
 * plain strings here, so an unknown name passes this stage. Writing walks the setting table's
 * selected lines and hands each value to the formatters, starting a new heading whenever the
 * section changes.
 */
#include "tuning/tuning_text.h"

#include <cstdio>

#include "tuning/name_lookup.h"
#include "tuning/text_words.h"

namespace qv::tuning {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Lines named one by one; past these, only counted.
constexpr std::size_t kMaxNamedLines = 20;

// Four characters and the terminator fit the buffer with room to spare; the unsigned parameter
// keeps 0xFF from printing as a sign-extended value.
std::string Hex(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// What makes the whole text unreadable: its size, a binary byte, or bytes that are not UTF-8.
std::optional<EditNote> CheckBytes(std::string_view text) {
    // Tested before the scan so that an oversized input costs nothing; a text of exactly 1 MiB
    // still passes.
    if (text.size() > kMaxTuningTextBytes) {
        return EditNote{0, "the text is larger than 1 MiB; a tuning is a few kilobytes"};
    }
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        // Where char is signed, a byte of 0x80 or more would be negative and fall under the 0x20
        // test below, so accented text would count as binary.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') ++line;
        if ((byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t') || byte == 0x7F) {
            return EditNote{line, "a binary byte (" + Hex(byte) + "): this is no tuning text"};
        }
        const std::size_t length = Utf8Length(text, at);
        // A length of 0 has to end the scan here: adding it to the position would loop forever on
        // the same byte.
        if (length == 0) return EditNote{line, "bytes that are not UTF-8 text (" + Hex(byte) + ")"};
        at += length;
    }
    return std::nullopt;
}

std::string_view SectionTitle(SettingSection section) {
    switch (section) {
        case SettingSection::kMainWindow:
            return "Main window: master fader (0..100) and its switch, gain fader, Joint";
        case SettingSection::kRouting:
            return "Routing: input to output, level 1..100 or off";
        case SettingSection::kFeedback:
            return "Feedback suppressor";
        case SettingSection::kOutput1:
            return "Output 1";
        case SettingSection::kOutput2:
            return "Output 2";
        case SettingSection::kProcessorState:
            return "The processor's own state: apply writes these to a preset, never to a "
                   "processor";
        case SettingSection::kOtherSlots:
            return "Slots no page shows, for an exact copy";
        case SettingSection::kModes:
            break;
    }
    return {};
}

// The forms of the groups, once each ("outN.bandB = SHAPE FREQ GAIN Q").
std::string GroupForms() {
    // Groups that differ only in their numbers share one generic name, and the first of them
    // supplies the form. The order of the table is kept, which a sorted set would lose.
    std::string forms;
    std::vector<std::string> seen;
    for (const SettingGroup& group : SettingTable::Get().Groups()) {
        const std::string generic = GenericName(group.name);
        if (std::find(seen.begin(), seen.end(), generic) != seen.end()) continue;
        seen.push_back(generic);
        forms += "#   " + generic + " = " + group.form + "\n";
    }
    return forms;
}

// Pads short names so the equals signs line up: a 10-character name gets 4 spaces, one of 14 or
// more gets none and is never cut. The reader trims the padding away again.
void AppendLine(std::string& text, std::string_view name, const std::string& value) {
    constexpr std::size_t kNameColumn = 14;
    text += name;
    if (name.size() < kNameColumn) text.append(kNameColumn - name.size(), ' ');
    text += " = " + value + "\n";
}

}  // namespace

TuningTextRead ReadTuningText(std::string_view text) {
    TuningTextRead read;
    if (const std::optional<EditNote> problem = CheckBytes(text)) {
        read.problems.push_back(*problem);
        return read;
    }
    // Done after the byte check, which accepts the mark as ordinary UTF-8. Left in place, it would
    // stick to the first name, or turn a leading comment line into one that cannot be read.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int line = 0;
    std::size_t unnamed = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The last line may lack its newline: find then gives npos, the minimum turns that into
        // the text's size, and the step past it ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view content = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (content.ends_with('\r')) content.remove_suffix(1);
        // A '#' starts a comment wherever it stands, so no value can contain one: "a = 5 # low"
        // leaves "a = 5".
        content = Trim(content.substr(0, std::min(content.find('#'), content.size())));
        if (content.empty()) continue;
        // Only the first equals sign splits, so "a = b = c" gives the name "a" and the value "b =
        // c". Without one, the whole content becomes the name and the value stays empty, which the
        // next check refuses.
        const std::size_t equals = content.find('=');
        const std::string_view name = Trim(content.substr(0, std::min(equals, content.size())));
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view()
                                           : Trim(content.substr(equals + 1));
        if (name.empty() || value.empty()) {
            // Bounds the list for a file of some other kind: 25 bad lines give 20 notes and a
            // closing "and 5 more lines".
            if (read.problems.size() < kMaxNamedLines) {
                read.problems.push_back(
                    {line, "expected NAME = VALUE, found '" + Clip(content) + "'"});
            } else {
                ++unnamed;
            }
            continue;
        }
        read.assignments.push_back({std::string(name), std::string(value), line});
    }
    if (unnamed > 0) {
        read.problems.push_back({0, "and " + std::to_string(unnamed) + " more lines"});
    }
    // A text of nothing but comments and blank lines is ok, with no assignments.
    read.ok = read.problems.empty();
    // A text with a line that cannot be read is taken as a whole or not at all.
    if (!read.ok) read.assignments.clear();
    return read;
}

std::string WriteTuningText(const TuningValues& values, const TuningTextHeader& header) {
    std::string text = "# QV418N tuning";
    if (!header.source.empty()) text += " of " + header.source;
    if (!header.date.empty()) text += ", read " + header.date;
    text +=
        "\n# One setting per line, NAME = VALUE ('qv418n-cli params' lists the names and their "
        "values).\n# 'qv418n-cli apply' writes the lines given; any of them may be left out.\n"
        "# Groups read and write their members together:\n" +
        GroupForms();
    const SettingTable& table = SettingTable::Get();
    // One flag for each setting and each group, all set, so the selection leaves nothing out; the
    // modes are dropped in the loop instead.
    Selection everything;
    everything.settings.assign(table.Settings().size(), true);
    everything.groups.assign(table.Groups().size(), true);
    // Empty at first, so the first line written always gets a heading.
    std::optional<SettingSection> section;
    for (const NameTarget& line : SelectedLines(everything)) {
        // A group is placed by its first member: that setting's section and role stand for the
        // whole group, which therefore needs at least one member.
        const Setting& first =
            table.Settings()[line.group ? table.Groups()[line.index].members.front() : line.index];
        // Skipped before the section is compared, so that a mode never opens a heading with no
        // lines under it.
        if (RoleOf(first.section) == SettingRole::kMode) continue;
        if (first.section != section) {
            section = first.section;
            text += "\n# " + std::string(SectionTitle(first.section)) + "\n";
        }
        if (line.group) {
            const SettingGroup& group = table.Groups()[line.index];
            AppendLine(text, group.name, FormatGroup(group, values));
        } else {
            AppendLine(text, first.name, FormatSetting(first, values));
        }
    }
    return text;
}

}  // namespace qv::tuning
