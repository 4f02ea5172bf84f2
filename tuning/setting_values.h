#pragma once

// The processor's 275 slot values seen through the setting names: one setting's or one group's
// value as text, and the "Joint" state the values show.

#include <array>
#include <cstdint>
#include <string>

#include "params/setting_table.h"
#include "params/slot_map.h"

namespace qv::tuning {

// All slot values of a processor or a preset (slots a preset does not hold are 0).
using TuningValues = std::array<std::int32_t, kSlotCount>;

// "joint" reads on when output 2 (and the routes into it) equals output 1 in every slot the
// "Joint" switch mirrors.
bool JointIsOn(const TuningValues& values);

// The value of one setting as text ("-2.5dB"), and of a group: its fields' values separated by
// one space ("peak 1.217kHz -2.5dB Q1.40").
std::string FormatSetting(const Setting& setting, const TuningValues& values);
std::string FormatGroup(const SettingGroup& group, const TuningValues& values);

// A name with its output and band numbers as letters ("outN.bandB.gain"), for summaries.
std::string GenericName(std::string_view name);

}  // namespace qv::tuning
