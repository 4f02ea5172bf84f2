/*
 * Lists the values a setting kind may take and converts between a whole slot value and the part of
 * it that the kind owns. Ladders are computed once, on first use, from ranges and value tables,
 * together with sorted copies of their parts for checking. Reading a part validates the slot value
 * first and yields nothing for a bad one; writing a part decodes the old value, changes one field
 * and encodes it again, so settings that share a slot do not disturb each other. Both directions
 * treat shared and specially encoded kinds first and let the remaining kinds use the slot value as
 * it is.
 */
#include "params/setting_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "params/crossover_code.h"
#include "params/encodings.h"
#include "params/slot_map.h"
#include "params/value_ranges.h"
#include "params/value_tables.h"

namespace qv {
namespace {

using Entries = std::vector<LadderEntry>;

// Every step of `range`, counted in 1/perUnit of the unit, each encoded by `encode`. A value is
// a whole count divided once, so -2.5 is the same double as a user's "-2.5".
template <typename Encode>
Entries Stepped(ValueRange range, int perUnit, Encode encode) {
    Entries entries;
    // Limits and step become whole counts by rounding, so a product such as 0.1 * 10 that lands
    // slightly off cannot lose the last entry. The step must round to at least 1, or the loop
    // would not advance.
    const long first = std::lround(range.min * perUnit);
    const long last = std::lround(range.max * perUnit);
    const long step = std::lround(range.step * perUnit);
    for (long count = first; count <= last; count += step) {
        const double value = static_cast<double>(count) / perUnit;
        entries.push_back({value, encode(value)});
    }
    return entries;
}

// Entries of a value table, each once (the tables repeat their last values).
template <typename Encode>
Entries FromTable(std::span<const double> table, Encode encode) {
    Entries entries;
    for (double value : table) {
        // Only neighbours are compared, which is enough for values repeated in a row. The table's
        // order carries over to the ladder, so the table itself has to be ascending for Ladder to
        // be.
        if (entries.empty() || entries.back().value != value) {
            entries.push_back({value, encode(value)});
        }
    }
    return entries;
}

// Serves as the encoder for ladders counted in whole units, where truncation has no fraction to
// drop.
int Whole(double value) {
    return TruncateToInt(value);
}

// Pairs each engineering value of a kind with the part its slot stores. Kinds that are not ladders
// get an empty list, which LadderSet stores all the same so that it can be indexed by kind.
Entries MakeLadder(SettingKind kind) {
    switch (kind) {
        case SettingKind::kFrequency:
            // Only the leading kBandFreqCount values are offered; later table values get no entry,
            // so PartOf accepts them only if their code equals that of an offered one. The Q and
            // release tables are cut the same way.
            return FromTable(std::span(FreqTable).first(kBandFreqCount), EncodeFrequency);
        case SettingKind::kBandGain:
            return Stepped(kBandGainRange, 10, EncodeOffsetTenths);
        case SettingKind::kBandQ:
            return FromTable(std::span(QTable).first(kBandQCount), EncodeQ);
        case SettingKind::kLimiterThreshold:
            return Stepped(kLimiterThresholdRange, 10, EncodeOffsetTenths);
        case SettingKind::kLimiterAttack: {
            Entries entries;
            for (int m : kAttackMultipliers) entries.push_back({static_cast<double>(m), m});
            return entries;
        }
        case SettingKind::kLimiterRelease:
            return FromTable(std::span(ReleaseTable).first(kReleaseEditCount), EncodeTenths);
        case SettingKind::kLimiterRatio:
            return Stepped(kLimiterRatioRange, 10, EncodeTenths);
        case SettingKind::kRouteLevel:
            return Stepped(kRouteLevelRange, 1, Whole);
        case SettingKind::kNotchPoints:
            return Stepped(kNotchPointsRange, 1, Whole);
        case SettingKind::kNotchDepth:
            // The depth moves in whole decibels but is stored in offset tenths, so -30 dB becomes
            // -30 x 10 + 500 = 200.
            return Stepped(kNotchDepthRange, 1, EncodeOffsetTenths);
        case SettingKind::kShiftAmount:
            return Stepped(kShiftAmountRange, 10, EncodeTenths);
        case SettingKind::kMasterVolume:
            return Stepped(kMasterVolumeRange, 1, Whole);
        case SettingKind::kGainStep: {
            Entries entries;
            // The part is the fader position itself and only the shown value is scaled: at 3 dB a
            // step, position 2 is listed as 6 dB.
            for (int p = 0; p <= static_cast<int>(kGainStepRange.max); ++p) {
                entries.push_back({p * kGainStepDbPerPosition, p});
            }
            return entries;
        }
        default:
            return {};
    }
}

// Counts the kinds by the last enumerator, so kRawSlot has to stay last in SettingKind; a kind
// placed after it would index past the arrays of LadderSet.
constexpr int kKindCount = static_cast<int>(SettingKind::kRawSlot) + 1;

// Holds the ladders of all kinds, indexed by the numeric value of SettingKind. It is filled in the
// constructor and not changed afterwards.
struct LadderSet {
    std::array<Entries, kKindCount> entries;
    std::array<std::vector<int>, kKindCount> sortedParts;  // for the validity test

    LadderSet() {
        for (int k = 0; k < kKindCount; ++k) {
            entries[k] = MakeLadder(static_cast<SettingKind>(k));
            for (const LadderEntry& e : entries[k]) sortedParts[k].push_back(e.part);
            // The binary search in PartOf needs ascending parts, and value order does not give
            // that: 20 Hz is stored as 0x8000 + 200 = 32968, while 100 Hz is stored as plain 100.
            // Hence the separate sorted copy, with the ladder itself left in value order.
            std::sort(sortedParts[k].begin(), sortedParts[k].end());
        }
    }
};

const LadderSet& Ladders() {
    // Being a function static, the set is built on the first call and lives until the program
    // ends, so the spans handed out by Ladder stay valid.
    static const LadderSet ladders;
    return ladders;
}

std::vector<int> CrossoverCodes(bool lowPass) {
    std::vector<int> codes;
    for (int type = 0; type < kCrossoverTypeCount; ++type) {
        for (int slope = 0; slope < kCrossoverSlopeCount; ++slope) {
            // The result is dereferenced unchecked, which relies on each type and slope below the
            // two counts having a code. The codes come out grouped by type, with the slopes
            // running inside each type.
            codes.push_back(*EncodeCrossover({type, slope}, lowPass));
        }
    }
    return codes;
}

// The default a shared slot falls back on when it holds no valid code.
constexpr CrossoverChoice kDefaultCrossover{kCrossoverTypeButterworth, kCrossoverSlopeOff};
constexpr MasterVolume kDefaultMaster{0, true};

// Decodes the word shared by the master fader and its switch, or yields nothing if it is negative
// or its position is beyond the fader's range. With 500 added while switched on, 30 and 530 are
// the same position with the switch off and on.
std::optional<MasterVolume> MasterOf(int value) {
    const MasterVolume master = DecodeMasterVolume(value);
    if (value < 0 || master.position > static_cast<int>(kMasterVolumeRange.max)) {
        return std::nullopt;
    }
    return master;
}

// Accepts a route word only if encoding its level again gives exactly the same word, so stray low
// bits are refused. Level 1 is 257 and level 2 is 513, so 300 matches neither and yields nothing.
// Zero is handled first because it means not routed and does not follow the level x 256 + 1
// pattern.
std::optional<int> RouteLevelOf(int value) {
    if (value == 0) return 0;
    const int level = DecodeRouteLevel(value);
    if (value < 0 || value > kMaxSlotValue || level < 1 ||
        level > static_cast<int>(kRouteLevelRange.max) || EncodeRoute(level) != value) {
        return std::nullopt;
    }
    return level;
}

}  // namespace

bool IsLowPassKind(SettingKind kind) {
    return kind == SettingKind::kLowPassKind || kind == SettingKind::kLowPassType ||
           kind == SettingKind::kLowPassSlope;
}

ValueForm FormOf(SettingKind kind) {
    switch (kind) {
        case SettingKind::kBandShape:
        case SettingKind::kHighPassKind:
        case SettingKind::kHighPassType:
        case SettingKind::kHighPassSlope:
        case SettingKind::kLowPassKind:
        case SettingKind::kLowPassType:
        case SettingKind::kLowPassSlope:
        case SettingKind::kEqOn:
        case SettingKind::kNotchOn:
        case SettingKind::kDetectSpeed:
        case SettingKind::kShiftOn:
        case SettingKind::kClearNotches:
        case SettingKind::kMasterOn:
            return ValueForm::kChoice;
        case SettingKind::kNotchPointsInUse:
            return ValueForm::kCounts;
        case SettingKind::kRawSlot:
            return ValueForm::kPlain;
        case SettingKind::kJoint:
            return ValueForm::kJoint;
        // A kind missing from this switch counts as a ladder. Without a matching case in
        // MakeLadder its ladder is empty, and PartOf then refuses all its values, so a new kind
        // has to be entered in both.
        default:
            return ValueForm::kLadder;
    }
}

std::string_view UnitOf(SettingKind kind) {
    switch (kind) {
        case SettingKind::kFrequency:
        case SettingKind::kShiftAmount:
            return "Hz";
        case SettingKind::kBandGain:
        case SettingKind::kNotchDepth:
        case SettingKind::kGainStep:
            return "dB";
        case SettingKind::kLimiterThreshold:
            return "dBu";
        case SettingKind::kLimiterRelease:
            return "ms";
        case SettingKind::kBandQ:
            return "Q";
        case SettingKind::kLimiterAttack:
            return "x";
        case SettingKind::kLimiterRatio:
            return ":1";
        case SettingKind::kHighPassSlope:
        case SettingKind::kLowPassSlope:
            return "dB/oct";
        default:
            return {};
    }
}

// These texts only describe the encodings; the conversions are done elsewhere and must be kept in
// step by hand. The switch names each kind and has no default, so a compiler that warns about
// unhandled enumerators can point out a new one.
std::string_view EncodingOf(SettingKind kind) {
    switch (kind) {
        case SettingKind::kBandShape:
            return "5 high shelf, 6 low shelf, 7 peaking";
        case SettingKind::kFrequency:
            return "whole Hz from 100 Hz, below: 0x8000 + Hz x 10";
        case SettingKind::kBandGain:
        case SettingKind::kLimiterThreshold:
        case SettingKind::kNotchDepth:
            return "x 10 + 500";
        case SettingKind::kBandQ:
            return "Q x 100";
        case SettingKind::kHighPassKind:
        case SettingKind::kLowPassKind:
        case SettingKind::kHighPassType:
        case SettingKind::kLowPassType:
        case SettingKind::kHighPassSlope:
        case SettingKind::kLowPassSlope:
            return "crossover code: slope base + 2 x type (+1 low pass)";
        case SettingKind::kLimiterAttack:
            return "the multiplier";
        case SettingKind::kLimiterRelease:
        case SettingKind::kLimiterRatio:
        case SettingKind::kShiftAmount:
            return "x 10";
        case SettingKind::kEqOn:
        case SettingKind::kShiftOn:
            return "1 on, 0 off";
        case SettingKind::kNotchOn:
            return "0 on, 1 bypassed";
        case SettingKind::kClearNotches:
            return "1 clears";
        case SettingKind::kRouteLevel:
            return "level x 256 + 1, 0 not routed";
        case SettingKind::kNotchPoints:
            return "the number";
        case SettingKind::kDetectSpeed:
            return "0 fast, 1 default, 2 slow";
        case SettingKind::kNotchPointsInUse:
            return "left x 256 + right";
        case SettingKind::kMasterVolume:
        case SettingKind::kMasterOn:
            return "position, + 500 while switched on";
        case SettingKind::kGainStep:
            return "position (dB / 3)";
        case SettingKind::kJoint:
            return "no slot: output 2 equals output 1 in every mirrored slot";
        case SettingKind::kRawSlot:
            return "the value";
    }
    return {};
}

std::span<const LadderEntry> Ladder(SettingKind kind) {
    return Ladders().entries[static_cast<std::size_t>(kind)];
}

// The lists are static because the returned span only refers to them; a local array would be gone
// when the caller reads it.
std::span<const int> Choices(SettingKind kind) {
    static const std::array<int, 3> kShapes{slot_map::kShapePeaking, slot_map::kShapeLowShelf,
                                            slot_map::kShapeHighShelf};
    static const std::array<int, 3> kTypes{kCrossoverTypeButterworth, kCrossoverTypeBessel,
                                           kCrossoverTypeLinkwitz};
    // Needs one entry per slope: if kCrossoverSlopeCount grew, the missing entries would be filled
    // with 0 and repeat the first slope.
    static const std::array<int, kCrossoverSlopeCount> kSlopes{0, 1, 2, 3, 4, 5, 6, 7, 8};
    static const std::vector<int> kHighPassCodes = CrossoverCodes(false);
    static const std::vector<int> kLowPassCodes = CrossoverCodes(true);
    static const std::array<int, 2> kOnOff{1, 0};
    // The slot stores the bypass, so 0 means the notches are on. Listing 0 first keeps the active
    // state in front, as 1 is in kOnOff.
    static const std::array<int, 2> kNotchActiveFirst{0, 1};
    static const std::array<int, 3> kSpeeds{slot_map::kDetectFast, slot_map::kDetectDefault,
                                            slot_map::kDetectSlow};
    switch (kind) {
        case SettingKind::kBandShape:
            return kShapes;
        case SettingKind::kHighPassKind:
            return kHighPassCodes;
        case SettingKind::kLowPassKind:
            return kLowPassCodes;
        case SettingKind::kHighPassType:
        case SettingKind::kLowPassType:
            return kTypes;
        case SettingKind::kHighPassSlope:
        case SettingKind::kLowPassSlope:
            return kSlopes;
        case SettingKind::kEqOn:
        case SettingKind::kShiftOn:
        case SettingKind::kClearNotches:
        case SettingKind::kMasterOn:
            return kOnOff;
        case SettingKind::kNotchOn:
            return kNotchActiveFirst;
        case SettingKind::kDetectSpeed:
            return kSpeeds;
        default:
            return {};
    }
}

// Works in three stages: shared or specially checked kinds are decoded in the switch, choice kinds
// are looked up in their list, and the rest must match a part of their ladder. Callers can
// therefore take any result as a valid part, except for a raw slot, whose value is passed on
// unchecked.
std::optional<int> PartOf(SettingKind kind, int slotValue) {
    switch (kind) {
        case SettingKind::kHighPassType:
        case SettingKind::kLowPassType:
        case SettingKind::kHighPassSlope:
        case SettingKind::kLowPassSlope: {
            // The filter side is part of the check: low-pass codes are odd and high-pass codes
            // even, so a code from the other side gives nothing.
            const auto choice = DecodeCrossover(slotValue, IsLowPassKind(kind));
            if (!choice) return std::nullopt;
            const bool type =
                kind == SettingKind::kHighPassType || kind == SettingKind::kLowPassType;
            return type ? choice->type : choice->slope;
        }
        case SettingKind::kRouteLevel:
            return RouteLevelOf(slotValue);
        case SettingKind::kMasterVolume:
        case SettingKind::kMasterOn: {
            const auto master = MasterOf(slotValue);
            if (!master) return std::nullopt;
            // The switch state becomes 1 or 0, the same parts that Choices lists for kMasterOn.
            return kind == SettingKind::kMasterOn ? int{master->toggleOn} : master->position;
        }
        case SettingKind::kNotchPointsInUse:
            // Both counts stay together in the result: 3 on the left and 5 on the right arrive as
            // 3 x 256 + 5 = 773, and splitting them is left to the caller.
            if (slotValue < 0 || slotValue > kMaxSlotValue) return std::nullopt;
            return slotValue;
        case SettingKind::kRawSlot:
            return slotValue;
        case SettingKind::kJoint:
            return std::nullopt;
        default:
            break;
    }
    if (FormOf(kind) == ValueForm::kChoice) {
        const std::span<const int> choices = Choices(kind);
        if (std::find(choices.begin(), choices.end(), slotValue) == choices.end()) {
            return std::nullopt;
        }
        return slotValue;
    }
    // Only exact ladder parts pass. For a band gain of -24.0 to +12.0 dB they lie between 260 and
    // 620, so 259 is refused, and so is a value inside the limits that falls between two steps.
    const std::vector<int>& parts = Ladders().sortedParts[static_cast<std::size_t>(kind)];
    if (!std::binary_search(parts.begin(), parts.end(), slotValue)) return std::nullopt;
    return slotValue;
}

// The part is expected to come from Ladder or Choices for the same kind; it is not checked against
// them here. The old slot value matters only for the crossover type and slope and for the two
// master kinds, since the others replace the whole value.
int WithPart(SettingKind kind, int slotValue, int part) {
    switch (kind) {
        case SettingKind::kHighPassType:
        case SettingKind::kLowPassType:
        case SettingKind::kHighPassSlope:
        case SettingKind::kLowPassSlope: {
            CrossoverChoice choice =
                DecodeCrossover(slotValue, IsLowPassKind(kind)).value_or(kDefaultCrossover);
            // The conditional below selects one of the two members as an assignable object, so the
            // assignment changes choice itself and leaves the other member as decoded.
            const bool type =
                kind == SettingKind::kHighPassType || kind == SettingKind::kLowPassType;
            (type ? choice.type : choice.slope) = part;
            // If the new combination has no code, the slot value is returned unchanged. A slot
            // that held no valid code and is given the Bessel type becomes Bessel with the slope
            // off.
            return EncodeCrossover(choice, IsLowPassKind(kind)).value_or(slotValue);
        }
        case SettingKind::kRouteLevel:
            return EncodeRoute(part);
        case SettingKind::kMasterVolume:
        case SettingKind::kMasterOn: {
            // Decoding first keeps the other half: from 530, setting the position to 40 gives 540,
            // and switching off gives 30.
            MasterVolume master = MasterOf(slotValue).value_or(kDefaultMaster);
            if (kind == SettingKind::kMasterOn) {
                master.toggleOn = part != 0;
            } else {
                master.position = part;
            }
            return EncodeMasterVolume(master);
        }
        default:
            return part;
    }
}

}  // namespace qv
