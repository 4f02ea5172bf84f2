#pragma once

// Setting values as text, in engineering units, read and written the same way everywhere:
// "-2.5dB", "1.217kHz", "1217Hz", "Q1.40" or "1.4", "LR24", "BS18", "off", "peak", "on".
//
// Every slot value prints as text that reads back to exactly that value: a value that is no
// valid encoding of the setting (a band shape of 0 in a blank preset) prints as "raw:N", and
// "raw:N" reads as exactly N for any setting.

#include <optional>
#include <string>
#include <string_view>

#include "params/setting_kinds.h"

namespace qv::tuning {

// The setting's part of a slot value as text ("raw:N" when it is no valid encoding).
std::string FormatValue(SettingKind kind, int slotValue);
// "on" or "off".
std::string FormatSwitch(bool on);

struct ParseOptions {
    // A value between two allowed ones takes the nearer (on a log scale for frequencies and Q;
    // exactly halfway: the lower) rather than being refused.
    bool snap = false;
};

struct ParsedValue {
    std::optional<int> slotValue;  // the new slot value, or nothing
    std::string error;             // why not, in one sentence, without the setting's name
    std::string snappedTo;         // the value taken when a snap moved it, else empty
};

// Reads `text` as a value of `kind`. `slotValue` is the slot's value now: a setting that shares
// its slot (a crossover's type and slope, the master fader and its switch) keeps the other part.
ParsedValue ParseValue(SettingKind kind, std::string_view text, int slotValue,
                       ParseOptions options = {});

// "on"/"off" and their other spellings (yes/no, true/false, 1/0).
std::optional<bool> ParseSwitch(std::string_view text);

// The values a kind takes, for listings and messages: "-24.0dB..+12.0dB in steps of 0.1dB",
// "peak, lowshelf, highshelf".
std::string RangeText(SettingKind kind);

}  // namespace qv::tuning
