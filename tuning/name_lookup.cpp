/*
 * Resolves typed names and patterns against the settings table, and answers names that fail with
 * suggestions. ResolveName takes exact names only, while SelectNames turns a list of names and
 * patterns into flags per setting and group, which SelectedLines then folds into lines in table
 * order. UnknownNameMessage first looks for a slot number that has a name, then ranks known names
 * by edit distance. The entry points that take typed names trim and lower-case them first, because
 * the helpers compare characters exactly. The set of name starts is built once from the table and
 * shared by pattern selection and suggestions.
 */
#include "tuning/name_lookup.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "params/setting_table.h"
#include "tuning/text_words.h"

namespace qv::tuning {
namespace {

// '*' matches any run of characters without '.', '?' any one character but '.'.
bool Matches(std::string_view pattern, std::string_view name) {
    // The pattern has to cover the whole name: "out1" does not match "out1.gain".
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        // Tries the shortest run first. The '.' test follows the attempt, so a run may end just
        // before a '.' but never cross it: for "out*.gain" and "out1.gain", skip 0 leaves "1.gain"
        // and fails, skip 1 leaves ".gain" and matches.
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) return true;
            if (skip < name.size() && name[skip] == '.') break;
        }
        return false;
    }
    // Comes after the '*' case, since a trailing '*' may still match an empty rest; the
    // name.front() calls below need at least one character.
    if (name.empty()) return false;
    if (pattern.front() == '?' ? name.front() == '.' : pattern.front() != name.front()) {
        return false;
    }
    return Matches(pattern.substr(1), name.substr(1));
}

// Every start of a setting name that ends before a '.': "out1", "out1.band3", "route.in1"...
const std::set<std::string>& Prefixes() {
    // Built on the first call and kept for the life of the program, so the table has to be
    // complete by then. The set drops the many repeats, and its strings stay put, which lets
    // Candidates hand out views of them.
    static const std::set<std::string> prefixes = [] {
        std::set<std::string> starts;
        for (const Setting& setting : SettingTable::Get().Settings()) {
            // "out1.band3.gain" adds "out1" and "out1.band3"; a name without a '.' adds nothing.
            for (std::size_t dot = setting.name.find('.'); dot != std::string::npos;
                 dot = setting.name.find('.', dot + 1)) {
                starts.insert(setting.name.substr(0, dot));
            }
        }
        return starts;
    }();
    return prefixes;
}

// Optimal string alignment distance (edits, with two neighbours swapped counting as one), or
// anything above `bound` once it is sure to exceed it.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t bound) {
    // Three rows of the table: two back for a swap, one back, this one.
    std::vector<std::size_t> twoBack(b.size() + 1), oneBack(b.size() + 1), row(b.size() + 1);
    // Row 0: building the first j characters of b from nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) oneBack[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of dropping a character of a, adding one of b, or keeping or replacing
            // one.
            row[j] = std::min({oneBack[j] + 1, row[j - 1] + 1, oneBack[j - 1] + cost});
            // For "gian" against "gain", at i = 3 and j = 3 the pairs "ia" and "ai" cross, so the
            // cell becomes twoBack[1] + 1 = 1 instead of 2. The guards keep the indices in range
            // and skip i = 1, where twoBack holds no real row yet.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
            }
        }
        // Every later cell builds on one of the last two rows: when both exceed the bound, so
        // does the distance.
        if (*std::min_element(row.begin(), row.end()) > bound &&
            *std::min_element(oneBack.begin(), oneBack.end()) > bound) {
            return bound + 1;
        }
        // Rotates the rows without copying: oneBack now holds the row just finished and `row` is
        // old storage to overwrite. The result is therefore read from oneBack, which also gives
        // b.size() when a is empty.
        std::swap(twoBack, oneBack);
        std::swap(oneBack, row);
    }
    return oneBack[b.size()];
}

// Names worth suggesting: settings, groups and starts of names; the plain "slot.N" names only to
// a name that starts with "slot.".
std::vector<std::string_view> Candidates(std::string_view name) {
    const SettingTable& table = SettingTable::Get();
    const bool slots = name.starts_with("slot.");
    std::vector<std::string_view> names;
    for (const Setting& setting : table.Settings()) {
        if (slots || !setting.name.starts_with("slot.")) names.push_back(setting.name);
    }
    for (const SettingGroup& group : table.Groups()) names.push_back(group.name);
    for (const std::string& prefix : Prefixes()) {
        // The bare start "slot" is left out even when the name begins with "slot.".
        if (prefix != "slot") names.push_back(prefix);
    }
    return names;
}

std::vector<std::string_view> Nearest(std::string_view name) {
    constexpr std::size_t kShown = 3;
    // Longer names may be further off: the 15 characters of "out1.band3.gian" allow 5 edits, and
    // names of up to 8 characters allow 2.
    const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
    std::vector<std::pair<std::size_t, std::string_view>> scored;
    for (std::string_view candidate : Candidates(name)) {
        const std::size_t distance = Distance(name, candidate, limit);
        // Distance may stop early and return limit + 1 in place of the real distance, so anything
        // above the limit has to be dropped before sorting.
        if (distance <= limit) scored.emplace_back(distance, candidate);
    }
    // Stable, so that equally near names stay in the order of Candidates: settings, then groups,
    // then starts of names.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string_view> nearest;
    for (const auto& [distance, candidate] : scored) {
        if (nearest.size() == kShown) break;
        nearest.push_back(candidate);
    }
    return nearest;
}

// "slot.41" when slot 41 has a name of its own: that name.
std::optional<std::string> NamedSlot(std::string_view name) {
    if (!name.starts_with("slot.")) return std::nullopt;
    int slot = -1;
    const std::string_view digits = name.substr(5);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    // Missing digits or a number too large for int set ec. Text after the number does not:
    // "slot.4x" reads 4 and stops at the 'x', which only the comparison with the end catches.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const SettingTable& table = SettingTable::Get();
    const std::span<const int> holders = table.SettingsOfSlot(slot);
    if (holders.empty()) return std::nullopt;
    std::string names;
    // Several settings can share one slot; their names are joined with " and ".
    for (int index : holders) {
        names += (names.empty() ? "" : " and ") + table.Settings()[index].name;
    }
    return "slot " + std::to_string(slot) + " is " + names;
}

void SelectPrefix(std::string_view prefix, Selection& selection) {
    const SettingTable& table = SettingTable::Get();
    // The added '.' keeps "out1" from also taking a name such as "out10.gain".
    const std::string start = std::string(prefix) + ".";
    for (std::size_t i = 0; i < table.Settings().size(); ++i) {
        const Setting& setting = table.Settings()[i];
        if (setting.name.starts_with(start) && RoleOf(setting.section) != SettingRole::kMode) {
            selection.settings[i] = true;
        }
    }
    for (std::size_t g = 0; g < table.Groups().size(); ++g) {
        if (table.Groups()[g].name.starts_with(start)) selection.groups[g] = true;
    }
}

// Selects what one name or pattern stands for; false when it stands for nothing.
bool SelectOne(std::string_view pattern, Selection& selection) {
    const SettingTable& table = SettingTable::Get();
    const bool wild = pattern.find_first_of("*?") != std::string_view::npos;
    bool found = false;
    for (std::size_t i = 0; i < table.Settings().size(); ++i) {
        const Setting& setting = table.Settings()[i];
        // A mode setting is selected only by its exact name; a pattern passes over it here, and
        // SelectPrefix does the same for starts of names.
        if (wild ? Matches(pattern, setting.name) && RoleOf(setting.section) != SettingRole::kMode
                 : pattern == setting.name) {
            selection.settings[i] = found = true;
        }
    }
    for (std::size_t g = 0; g < table.Groups().size(); ++g) {
        if (wild ? Matches(pattern, table.Groups()[g].name) : pattern == table.Groups()[g].name) {
            selection.groups[g] = found = true;
        }
    }
    // Runs even after direct matches. This is how "out*" reaches "out1.band3.gain" although '*'
    // stops at a '.': it matches the start "out1", and SelectPrefix takes everything below that.
    for (const std::string& prefix : Prefixes()) {
        if (wild ? Matches(pattern, prefix) : pattern == prefix) {
            SelectPrefix(prefix, selection);
            found = true;
        }
    }
    return found;
}

}  // namespace

std::optional<NameTarget> ResolveName(std::string_view name) {
    const std::string lower = Lower(Trim(name));
    const SettingTable& table = SettingTable::Get();
    // Settings are tried first, so a name that is both a setting and a group resolves to the
    // setting.
    if (const auto setting = table.FindSetting(lower)) return NameTarget{false, *setting};
    if (const auto group = table.FindGroup(lower)) return NameTarget{true, *group};
    return std::nullopt;
}

std::string UnknownNameMessage(std::string_view name) {
    // Longer than any name by far: no name is near it.
    constexpr std::size_t kLongestNear = 64;
    const std::string lower = Lower(Trim(name));
    if (const auto named = NamedSlot(lower)) {
        return "no setting '" + std::string(name) + "': " + *named;
    }
    std::string message = "unknown setting '" + Clip(name) + "'";
    if (lower.ends_with(".mute") && lower.starts_with("out")) {
        message +=
            " (the processor has no mute per output: the MUTE button of the output "
            "pages writes no slot; master.on switches the master volume)";
    }
    const std::vector<std::string_view> nearest =
        lower.size() <= kLongestNear ? Nearest(lower) : std::vector<std::string_view>();
    if (!nearest.empty()) {
        message += "; nearest:";
        for (std::string_view candidate : nearest) message += " " + std::string(candidate);
    }
    return message + " ('qv418n-cli params' lists every name)";
}

Selection SelectNames(const std::vector<std::string>& patterns) {
    const SettingTable& table = SettingTable::Get();
    Selection selection;
    // Sized before any pattern is applied, because SelectOne writes the flags by table index.
    // Flags are only ever turned on, so overlapping patterns add up and their order does not
    // matter.
    selection.settings.assign(table.Settings().size(), false);
    selection.groups.assign(table.Groups().size(), false);
    for (const std::string& pattern : patterns) {
        // Keeps the pattern as it was typed, not the trimmed lower-case form.
        if (!SelectOne(Lower(Trim(pattern)), selection)) selection.unmatched.push_back(pattern);
    }
    return selection;
}

std::vector<NameTarget> SelectedLines(const Selection& selection) {
    const SettingTable& table = SettingTable::Get();
    std::vector<NameTarget> lines;
    for (std::size_t i = 0; i < table.Settings().size(); ++i) {
        const Setting& setting = table.Settings()[i];
        const int group = setting.group;
        // A selected group takes precedence over its members' own flags. Each member comes through
        // here, but only the first one listed adds the line: with members 12, 13 and 14, the group
        // appears once, at 12.
        if (group >= 0 && selection.groups[static_cast<std::size_t>(group)]) {
            const SettingGroup& whole = table.Groups()[static_cast<std::size_t>(group)];
            if (whole.members.front() == static_cast<int>(i)) lines.push_back({true, group});
        } else if (selection.settings[i]) {
            lines.push_back({false, static_cast<int>(i)});
        }
    }
    return lines;
}

}  // namespace qv::tuning
