#pragma once

// The names of the processor's settings: one table, built from the slot layout (slot_map.h), in
// which every setting a page or the main window shows has a stable lower-case name, its kind of
// value (setting_kinds.h) and its slot. Slots that no page shows are named "slot.N".
//
// Some settings read and write together as a group: a band ("out1.band3": shape, frequency, gain
// and Q), a crossover ("out1.hpf": its code and frequency), a limiter, the frequency shift.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "params/setting_kinds.h"

namespace qv {

// Where a setting belongs, in the order a tuning is written.
enum class SettingSection : std::uint8_t {
    kMainWindow,      // master fader and its switch, gain fader, "Joint"
    kRouting,         // inputs to outputs
    kFeedback,        // the feedback suppressor
    kOutput1,         // output page "Out1"
    kOutput2,         // output page "Out2"
    kProcessorState,  // what the processor reports or acts on, not a tuning
    kOtherSlots,      // slots that no page shows
    kModes,           // the processor's current mode and mode command
};

// What a tuning does with a setting.
enum class SettingRole : std::uint8_t {
    kTuning,  // written, applied and compared
    kState,   // written to presets for an exact copy; never applied to a processor by a tuning
    kMode,    // the processor's own: never written by name (recall and store change it)
};

SettingRole RoleOf(SettingSection section);

// One value of a setting: its kind and its slot (-1 for "joint", which has none).
struct SettingField {
    SettingKind kind;
    int slot;
};

struct Setting {
    std::string name;
    SettingField field;
    SettingSection section;
    int group = -1;  // index into Groups(), or -1
};

struct SettingGroup {
    std::string name;
    std::vector<SettingField> fields;  // the words of its value, in order
    std::vector<int> members;          // the settings it reads and writes, in table order
    std::string form;                  // the value's form, e.g. "SHAPE FREQ GAIN Q"
};

class SettingTable {
  public:
    static const SettingTable& Get();

    // Every setting, in the order a tuning is written.
    std::span<const Setting> Settings() const { return settings_; }
    std::span<const SettingGroup> Groups() const { return groups_; }

    // Exact, lower-case lookups: the index, or nothing.
    std::optional<int> FindSetting(std::string_view name) const;
    std::optional<int> FindGroup(std::string_view name) const;
    // The settings whose value lives in `slot` (two for a shared slot).
    std::span<const int> SettingsOfSlot(int slot) const;
    // The setting "joint".
    int JointSetting() const { return joint_; }

  private:
    SettingTable();
    int Add(std::string name, SettingField field, SettingSection section);
    void AddGroup(std::string name, std::vector<SettingField> fields, std::vector<int> members,
                  std::string form);
    void AddOutput(int group);
    void AddOtherSlots();

    std::vector<Setting> settings_;
    std::vector<SettingGroup> groups_;
    std::vector<std::vector<int>> bySlot_;
    std::map<std::string, int, std::less<>> settingIndex_;
    std::map<std::string, int, std::less<>> groupIndex_;
    int joint_ = -1;
};

}  // namespace qv
