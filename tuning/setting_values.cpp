/*
 * Turns slot values into text by reading the slot each field names and formatting it by the
 * field's kind. The joint setting is the exception: its state is worked out by comparing pairs of
 * slots. GenericName works on names alone and needs no values.
 */
#include "tuning/setting_values.h"

#include "params/join_pairs.h"
#include "tuning/value_text.h"

namespace qv::tuning {
namespace {

// Replaces the number after `word` in every component that starts with it.
std::string WithLetter(std::string_view name, std::string_view word, char letter) {
    std::string out;
    std::size_t at = 0;
    while (at < name.size()) {
        // For the last component find gives npos, which is cut to the size; `at` then passes the
        // end and the loop stops.
        const std::size_t end = std::min(name.find('.', at), name.size());
        std::string_view component = name.substr(at, end - at);
        // With the word "out", "out12" becomes "outN", while "out" has no number and "output1" has
        // letters after the word, so both stay as they are.
        const bool numbered =
            component.size() > word.size() && component.starts_with(word) &&
            component.find_first_not_of("0123456789", word.size()) == std::string_view::npos;
        out += numbered ? std::string(word) + letter : std::string(component);
        if (end < name.size()) out += '.';
        at = end + 1;
    }
    return out;
}

}  // namespace

bool JointIsOn(const TuningValues& values) {
    for (const JoinPair& pair : JoinPairs()) {
        if (values[static_cast<std::size_t>(pair.source)] !=
            values[static_cast<std::size_t>(pair.partner)]) {
            return false;
        }
    }
    return true;
}

std::string FormatSetting(const Setting& setting, const TuningValues& values) {
    // Decided before the slot is read, since this state comes from all the pairs and not from one
    // slot.
    if (setting.field.kind == SettingKind::kJoint) return FormatSwitch(JointIsOn(values));
    return FormatValue(setting.field.kind, values[static_cast<std::size_t>(setting.field.slot)]);
}

std::string FormatGroup(const SettingGroup& group, const TuningValues& values) {
    std::string text;
    for (const SettingField& field : group.fields) {
        if (!text.empty()) text += ' ';
        text += FormatValue(field.kind, values[static_cast<std::size_t>(field.slot)]);
    }
    return text;
}

std::string GenericName(std::string_view name) {
    return WithLetter(WithLetter(name, "out", 'N'), "band", 'B');
}

}  // namespace qv::tuning
