#pragma once

// Finding settings by name: exact names of settings and groups, patterns with '*' and '?', and
// the nearest names to one that is not known.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::tuning {

// What a name stands for: one setting or one group (indices into SettingTable).
struct NameTarget {
    bool group = false;
    int index = 0;
};

// A setting's or group's exact name, in any letter case.
std::optional<NameTarget> ResolveName(std::string_view name);

// Why a name is not known, with the nearest known names ("unknown setting 'out1.band3.gian';
// nearest: out1.band3.gain").
std::string UnknownNameMessage(std::string_view name);

// What a list of names and patterns selects, to be printed in table order: whole groups as one
// line each, other settings on their own. A name may be a setting, a group, or the start of
// names ("out1", "route", "out1.band3"); '*' matches any characters but '.', '?' one of them.
// Settings of the processor's modes are never selected by a pattern or a start of names.
struct Selection {
    std::vector<bool> settings;          // by setting index
    std::vector<bool> groups;            // by group index
    std::vector<std::string> unmatched;  // names and patterns that selected nothing
};
Selection SelectNames(const std::vector<std::string>& patterns);

// The lines a selection prints, in table order: each a group or a setting.
std::vector<NameTarget> SelectedLines(const Selection& selection);

}  // namespace qv::tuning
