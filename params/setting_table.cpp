/*
 * Builds the one table of named settings, which maps names to slots and slots back to names. The
 * constructor adds the named settings section by section, ties some of them into groups that can
 * be handled as a unit, and finally gives a plain name to the slots left over. Settings and groups
 * refer to each other by index into two growing vectors, so entries are only appended. After
 * construction the table is reached only through a const reference, and the lookups return indices
 * or views into it.
 */
#include "params/setting_table.h"

#include "params/slot_map.h"

namespace qv {
namespace {

using namespace slot_map;
using K = SettingKind;

// Names count outputs from 1 while groups count from 0, so group 0 becomes "out1".
std::string Output(int group) {
    return "out" + std::to_string(group + 1);
}

SettingSection OutputSection(int group) {
    return group == 0 ? SettingSection::kOutput1 : SettingSection::kOutput2;
}

// The transparent comparator std::less<> lets the string_view be searched for directly, without
// building a std::string.
std::optional<int> Find(const std::map<std::string, int, std::less<>>& index,
                        std::string_view name) {
    const auto found = index.find(name);
    if (found == index.end()) return std::nullopt;
    return found->second;
}

}  // namespace

SettingRole RoleOf(SettingSection section) {
    switch (section) {
        case SettingSection::kProcessorState:
            return SettingRole::kState;
        case SettingSection::kModes:
            return SettingRole::kMode;
        default:
            return SettingRole::kTuning;
    }
}

// The table is built on the first call and shared from then on, so indices and spans obtained from
// it stay valid until the program ends.
const SettingTable& SettingTable::Get() {
    static const SettingTable table;
    return table;
}

// bySlot_ gets its full length before the body runs, because Add indexes it by slot number
// straight away.
SettingTable::SettingTable() : bySlot_(kSlotCount) {
    using S = SettingSection;
    Add("master.volume", {K::kMasterVolume, kSlotMasterVolume}, S::kMainWindow);
    Add("master.on", {K::kMasterOn, kSlotMasterVolume}, S::kMainWindow);
    Add("master.gain", {K::kGainStep, kSlotGainStep}, S::kMainWindow);
    // The slot of -1 marks a setting that lives in no slot: Add keeps it out of bySlot_, and its
    // index is remembered in joint_.
    joint_ = Add("joint", {K::kJoint, -1}, S::kMainWindow);

    for (int input = 0; input < kInputCount; ++input) {
        for (int output = 0; output < kOutputGroupCount; ++output) {
            Add("route.in" + std::to_string(input + 1) + "." + Output(output),
                {K::kRouteLevel, RouteSlot(input, output)}, S::kRouting);
        }
    }

    Add("fbs.notch", {K::kNotchOn, kSlotNotchPass}, S::kFeedback);
    Add("fbs.points", {K::kNotchPoints, kSlotNotchPoints}, S::kFeedback);
    Add("fbs.depth", {K::kNotchDepth, kSlotNotchDepth}, S::kFeedback);
    Add("fbs.speed", {K::kDetectSpeed, kSlotDetectSpeed}, S::kFeedback);
    const SettingField shiftOn{K::kShiftOn, kSlotShiftOn};
    const SettingField shiftFreq{K::kShiftAmount, kSlotShiftAmount};
    // The members have to be added before their group, since AddGroup writes the group's index
    // into the settings they point to.
    const int on = Add("fbs.shift.on", shiftOn, S::kFeedback);
    const int freq = Add("fbs.shift.freq", shiftFreq, S::kFeedback);
    AddGroup("fbs.shift", {shiftOn, shiftFreq}, {on, freq}, "ON FREQ");

    for (int group = 0; group < kOutputGroupCount; ++group) AddOutput(group);

    Add("slot.0", {K::kRawSlot, kSlotIdentity}, S::kProcessorState);
    Add("fbs.clear", {K::kClearNotches, kSlotClearNotches}, S::kProcessorState);
    Add("fbs.inuse", {K::kNotchPointsInUse, kSlotNotchPointsInUse}, S::kProcessorState);
    Add("slot." + std::to_string(kSlotKeepAlive), {K::kRawSlot, kSlotKeepAlive},
        S::kProcessorState);
    // Has to come last: it names the slots that still have no setting, so a setting added after it
    // would share its slot with a plain "slot.N" entry.
    AddOtherSlots();
}

void SettingTable::AddOutput(int group) {
    const std::string out = Output(group);
    const SettingSection section = OutputSection(group);
    Add(out + ".eq", {K::kEqOn, EqOnSlot(group)}, section);

    struct Crossover {
        const char* name;
        int kindSlot;
        int freqSlot;
        K kind, type, slope;
    };
    for (const Crossover& c : {Crossover{"hpf", HighPassKindSlot(group), HighPassFreqSlot(group),
                                         K::kHighPassKind, K::kHighPassType, K::kHighPassSlope},
                               Crossover{"lpf", LowPassKindSlot(group), LowPassFreqSlot(group),
                                         K::kLowPassKind, K::kLowPassType, K::kLowPassSlope}}) {
        const std::string name = out + "." + c.name;
        const SettingField freq{K::kFrequency, c.freqSlot};
        // Type and slope are two settings on the same slot. The group instead holds the whole
        // crossover code as one field, so it has two fields, matching "KIND FREQ", but three
        // members.
        const int type = Add(name + ".type", {c.type, c.kindSlot}, section);
        const int slope = Add(name + ".slope", {c.slope, c.kindSlot}, section);
        const int frequency = Add(name + ".freq", freq, section);
        AddGroup(name, {{c.kind, c.kindSlot}, freq}, {type, slope, frequency}, "KIND FREQ");
    }

    const std::string limiter = out + ".limiter";
    const std::vector<SettingField> limits{{K::kLimiterThreshold, LimiterThresholdSlot(group)},
                                           {K::kLimiterAttack, LimiterAttackSlot(group)},
                                           {K::kLimiterRelease, LimiterReleaseSlot(group)},
                                           {K::kLimiterRatio, LimiterRatioSlot(group)}};
    std::vector<int> members;
    for (const auto* part : {"threshold", "attack", "release", "ratio"}) {
        // The number of members so far selects the matching field: "threshold" takes limits[0],
        // "attack" limits[1]. The names must therefore stay in the order of the fields.
        members.push_back(Add(limiter + "." + part, limits[members.size()], section));
    }
    AddGroup(limiter, limits, members, "THRESHOLD ATTACK RELEASE RATIO");

    for (int band = 0; band < kBandCount; ++band) {
        const std::string name = out + ".band" + std::to_string(band + 1);
        const std::vector<SettingField> fields{{K::kBandShape, BandShapeSlot(group, band)},
                                               {K::kFrequency, BandFreqSlot(group, band)},
                                               {K::kBandGain, BandGainSlot(group, band)},
                                               {K::kBandQ, BandQSlot(group, band)}};
        // Emptied for each band because its size is again the index into fields; leftovers would
        // shift the index past the four entries.
        members.clear();
        for (const auto* part : {"shape", "freq", "gain", "q"}) {
            members.push_back(Add(name + "." + part, fields[members.size()], section));
        }
        AddGroup(name, fields, members, "SHAPE FREQ GAIN Q");
    }
}

// Every slot no setting holds gets a plain name, so that a tuning can carry all of them.
void SettingTable::AddOtherSlots() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slots already claimed above are skipped, which also covers the identity and keep-alive
        // slots named in the constructor.
        if (!bySlot_[static_cast<std::size_t>(slot)].empty()) continue;
        const bool mode = slot == kSlotCurrentMode || slot == kSlotModeCommand;
        Add("slot." + std::to_string(slot), {K::kRawSlot, slot},
            mode ? SettingSection::kModes : SettingSection::kOtherSlots);
    }
}

int SettingTable::Add(std::string name, SettingField field, SettingSection section) {
    const int index = static_cast<int>(settings_.size());
    // The name is copied into the index before it is moved into the settings. emplace keeps the
    // first entry for a repeated name, so names have to be unique for each setting to be found.
    settingIndex_.emplace(name, index);
    settings_.push_back({std::move(name), field, section});
    // A slot can hold several settings, listed in the order they were added: the master slot lists
    // the volume, then the switch. A slot number that is not negative must be below kSlotCount.
    if (field.slot >= 0) bySlot_[static_cast<std::size_t>(field.slot)].push_back(index);
    return index;
}

void SettingTable::AddGroup(std::string name, std::vector<SettingField> fields,
                            std::vector<int> members, std::string form) {
    const int index = static_cast<int>(groups_.size());
    // A setting stores a single group index, so it can belong to one group only; a second group
    // would overwrite the first.
    for (int member : members) settings_[static_cast<std::size_t>(member)].group = index;
    groupIndex_.emplace(name, index);
    groups_.push_back({std::move(name), std::move(fields), std::move(members), std::move(form)});
}

std::optional<int> SettingTable::FindSetting(std::string_view name) const {
    return Find(settingIndex_, name);
}

std::optional<int> SettingTable::FindGroup(std::string_view name) const {
    return Find(groupIndex_, name);
}

std::span<const int> SettingTable::SettingsOfSlot(int slot) const {
    // Numbers outside the layout, including the -1 of "joint", give an empty span instead of an
    // index out of bounds.
    if (slot < 0 || slot >= kSlotCount) return {};
    return bySlot_[static_cast<std::size_t>(slot)];
}

}  // namespace qv
