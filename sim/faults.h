#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// A slot the processor keeps at or below `limit`.
struct ClampLimit {
    int slot = 0;
    std::uint16_t limit = 0;
};

// Ways the virtual processor can misbehave, for exercising the program's error paths. All off
// by default. Random faults draw from a generator seeded with `seed`, so a run repeats exactly.
struct Faults {
    // Every reply leaves this many milliseconds after the frame it answers arrived (carried out
    // by the adapter; replies keep their order).
    int latencyMs = 0;
    // When above latencyMs: the latency of the replies to each arrival of bytes is drawn between
    // latencyMs and this; replies still leave in order (a quick one waits behind a slow one).
    int latencyMaxMs = 0;
    // Chance (0..1) that a reply frame is not sent.
    double dropProbability = 0.0;
    // Chance (0..1) that one byte of a reply frame is flipped on the way.
    double corruptProbability = 0.0;
    // The same for the program's frames on their way in: a lost frame never reaches the
    // processor; a damaged one reaches its receiver with one byte flipped, where its frame check
    // meets it as it would meet a damaged frame on a real line.
    double inboundDropProbability = 0.0;
    double inboundCorruptProbability = 0.0;
    // After this many frames received on one connection the adapter drops the connection once
    // their replies are out; later frames of that connection are not taken in. 0 = never.
    int disconnectAfter = 0;
    // After this many milliseconds on one connection the adapter drops it at once, replies still
    // on their way included, the way a cable is pulled or a radio link fades. 0 = never.
    int disconnectEveryMs = 0;
    // Every this many milliseconds on a connection, the processor changes one value that a page
    // shows on its own, as its front panel or another program would, and reports it with reply 6
    // as it reports every value. 0 = never.
    int ownChangeEveryMs = 0;
    // Values the processor changes while no program is connected (a mode recalled on the unit,
    // another program): taken, without a word, as each connection after the first begins.
    int outageChanges = 0;
    // Writes are stored but never confirmed with reply 3.
    bool neverConfirm = false;
    // Slots the processor keeps at or below a limit: a value above it is stored as the limit.
    std::vector<ClampLimit> clamps{};
    // The echo of a clamped write carries the value stored (true) or the value sent (false).
    bool clampEchoesStored = true;
    // Another model code in slot 0 and in the identify reply.
    std::optional<std::uint16_t> wrongModel{};
    // The identify reply carries a lock table that marks the current mode locked.
    bool lockedMode = false;
    // Frames are still taken in, but nothing is ever answered.
    bool silent = false;
    // The request for a full dump is taken in but never answered: the processor reports its
    // values only when asked for them one batch at a time.
    bool ignoreDump = false;

    std::uint32_t seed = 1;
};

// "SLOT:LIMIT" in decimal, as the --clamp options take it; nothing when it is not one.
std::optional<ClampLimit> ParseClampLimit(std::string_view text);

// What the processor stores when sent `value` for `slot`: the clamps' limit at most.
std::uint16_t StoredUnderClamps(const std::vector<ClampLimit>& clamps, int slot,
                                std::uint16_t value);

}  // namespace qv
