#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/faults.h"

namespace qv::soak {

// How the virtual processor is reached: in the same process, over a TCP socket on loopback (the
// face qv418n-sim --tcp serves), or behind a pseudo-terminal as a serial port.
enum class Face { kInProcess, kTcp, kPty };

struct SoakOptions {
    Face face = Face::kTcp;
    double minutes = 1.0;
    // The virtual processor's faults.
    double dropProbability = 0.0;
    double corruptProbability = 0.0;
    // The same for the program's frames on their way to the processor.
    double inboundDropProbability = 0.0;
    double inboundCorruptProbability = 0.0;
    // Reply latency in milliseconds: a range, or one value when both ends are equal.
    int latencyMinMs = 0;
    int latencyMaxMs = 0;
    double disconnectEverySeconds = 0.0;
    // The processor changes a value a page shows on its own this often (0 = never), and this many
    // values while the link is down, taken as each new connection begins.
    double changeEverySeconds = 0.0;
    int outageChanges = 0;
    // Slots the processor keeps at or below a limit, and what its echo of a clamped write carries.
    std::vector<ClampLimit> clamps;
    bool clampEchoesStored = true;
    std::uint32_t seed = 1;
    // After the user stops: how long the link is left to settle before the final checks.
    double quietSeconds = 15.0;
    // A reconnection that takes longer than this beyond the waits the link's timing asks for (its
    // pauses and, over TCP, the reply time-out that must pass before a loss is noticed) is
    // reported as slow; one that is not done within the hang limit fails the run.
    double reconnectGoalSeconds = 3.0;
    // Once the user stops editing with the link up, every shown slot must show what the processor
    // holds within this time: checked after every reconnection and at the end.
    double convergeSeconds = 10.0;
    double hangSeconds = 60.0;
    // Resident memory may grow by this much between the start and the end.
    double rssGrowthMiB = 16.0;
    // Every reconnection and every finding on its own line.
    bool verbose = false;
};

// The face's name as the options spell it.
const char* FaceName(Face face);

// "MS" or "LO-HI" in milliseconds, 0..2000, LO not above HI; nothing when it is neither.
std::optional<std::pair<int, int>> ParseLatency(const std::string& text);

// Reads the command line. Nothing when it cannot be used or help was asked for; `exitCode` then
// holds what the program should end with.
std::optional<SoakOptions> ParseSoakOptions(int argc, char** argv, int& exitCode);

}  // namespace qv::soak
