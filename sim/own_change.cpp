#include "sim/own_change.h"

#include <vector>

#include "params/page_items.h"
#include "params/setting_kinds.h"
#include "params/setting_table.h"
#include "params/value_ranges.h"

namespace qv {
namespace {

// Draws until a value differs from the slot's: a ladder or a list of two may hit the same one.
constexpr int kDraws = 8;

std::vector<int> ListShownSlots() {
    std::vector<int> slots;
    for (int s = 0; s < kSlotCount; ++s) {
        if (TargetForSlot(s).kind != SlotTarget::Kind::None) slots.push_back(s);
    }
    return slots;
}

// A part of the kind chosen at random; nothing for forms that list no values.
std::optional<int> RandomPart(SettingKind kind, FaultDice& dice) {
    switch (FormOf(kind)) {
        case ValueForm::kLadder: {
            const std::span<const LadderEntry> ladder = Ladder(kind);
            if (ladder.empty()) return std::nullopt;
            return ladder[dice.Pick(ladder.size())].part;
        }
        case ValueForm::kChoice: {
            const std::span<const int> choices = Choices(kind);
            if (choices.empty()) return std::nullopt;
            return choices[dice.Pick(choices.size())];
        }
        case ValueForm::kCounts: {
            // The notch points each channel has in use, up to the most it may be given.
            const auto most = static_cast<std::size_t>(kNotchPointsRange.max) + 1;
            return static_cast<int>(dice.Pick(most) * 256 + dice.Pick(most));
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::uint16_t> AnotherValue(int slot, std::uint16_t now, FaultDice& dice) {
    const SettingTable& table = SettingTable::Get();
    const std::span<const int> settings = table.SettingsOfSlot(slot);
    if (settings.empty()) return std::nullopt;
    for (int draw = 0; draw < kDraws; ++draw) {
        const SettingKind kind = table.Settings()[settings[dice.Pick(settings.size())]].field.kind;
        const std::optional<int> part = RandomPart(kind, dice);
        if (!part) continue;
        const int value = WithPart(kind, now, *part);
        if (value != now && value >= 0 && value <= kMaxSlotValue) {
            return static_cast<std::uint16_t>(value);
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const int> ShownSlots() {
    static const std::vector<int> slots = ListShownSlots();
    return slots;
}

std::optional<OwnChange> PickOwnChange(const SlotValues& values, FaultDice& dice) {
    const std::span<const int> slots = ShownSlots();
    for (int draw = 0; draw < kDraws; ++draw) {
        const int slot = slots[dice.Pick(slots.size())];
        if (const auto value = AnotherValue(slot, values[static_cast<std::size_t>(slot)], dice)) {
            return OwnChange{slot, *value};
        }
    }
    return std::nullopt;
}

}  // namespace qv
