/*
 * Compares two tunings by the text their settings format to, so slot values that print alike count
 * as equal.
 */
#include "tuning/tuning_diff.h"

namespace qv::tuning {
namespace {

bool States(const TuningSide& side, std::size_t setting) {
    return !side.stated || (*side.stated)[setting];
}

}  // namespace

std::vector<Difference> DiffTunings(const TuningSide& a, const TuningSide& b) {
    const SettingTable& table = SettingTable::Get();
    std::vector<Difference> differences;
    for (std::size_t i = 0; i < table.Settings().size(); ++i) {
        const Setting& setting = table.Settings()[i];
        const bool inA = States(a, i);
        const bool inB = States(b, i);
        if (!inA && !inB) continue;
        // Values are formatted only for a side that states the setting; otherwise kNotSet stands
        // in, so a setting stated on one side only is listed too.
        std::string valueA = inA ? FormatSetting(setting, a.values) : kNotSet;
        std::string valueB = inB ? FormatSetting(setting, b.values) : kNotSet;
        if (valueA == valueB) continue;
        differences.push_back({setting.name, std::move(valueA), std::move(valueB),
                               RoleOf(setting.section) == SettingRole::kTuning});
    }
    return differences;
}

}  // namespace qv::tuning
