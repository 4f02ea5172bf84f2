#pragma once

#include <cstdint>

// Every fixed wait of the link engine, in milliseconds. The product runs them as they stand; tests
// run the engine with all of them (and the per-link-type waits) scaled by one factor.
namespace qv::link_times {

// Link thread start and handshake.
inline constexpr std::uint32_t kStartDelay = 500;
inline constexpr std::uint32_t kIdentifyWait = 500;
inline constexpr std::uint32_t kHandshakePause = 40;
inline constexpr int kHandshakeAttempts = 12;
inline constexpr std::uint32_t kWrongModelPause = 2000;

// Connection set-up.
inline constexpr std::uint32_t kSetupKeepAlivePause = 10;
inline constexpr std::uint32_t kSetupSettle = 1000;

// Service loop.
inline constexpr std::uint32_t kServiceTick = 10;
inline constexpr std::uint32_t kOfflineTick = 10;
inline constexpr std::uint32_t kReadRequestPause = 10;
inline constexpr std::uint32_t kJobStartPause = 100;
inline constexpr std::uint32_t kPaceBusy = 40;
inline constexpr std::uint32_t kPaceIdle = 100;
inline constexpr std::uint32_t kKeepAlivePause = 50;
inline constexpr int kIdlePassesBeforeKeepAlive = 15;
inline constexpr int kIdlePassesAfterKeepAlive = 10;
// From this many passes without writes on, every pass also reads back one batch of slots (25),
// so the whole table is compared with the processor about every 1.5 s while the user rests.
inline constexpr int kIdlePassesBeforeVerify = 10;

// Full read.
inline constexpr int kDumpAttempts = 4;
inline constexpr std::uint32_t kDumpSettle = 500;
inline constexpr int kDumpRounds = 20;
inline constexpr std::uint32_t kDumpRoundPause = 150;
inline constexpr int kBatchPasses = 5;
inline constexpr std::uint32_t kBatchPassPause = 30;
inline constexpr std::uint32_t kReadAllEndPause = 10;
inline constexpr std::uint32_t kShowStartPause = 1;
inline constexpr std::uint32_t kShowEndPause = 100;
inline constexpr std::uint32_t kModeNamePause = 20;

// Device jobs.
inline constexpr std::uint32_t kJobEntryPause = 10;
inline constexpr std::uint32_t kJobExitPause = 5;
inline constexpr std::uint32_t kJobShortPause = 1;
inline constexpr std::uint32_t kModeCommandWait = 2000;
inline constexpr int kModeCommandAttempts = 3;
inline constexpr std::uint32_t kRecallPause = 100;
inline constexpr std::uint32_t kRecallShowPause = 200;
inline constexpr std::uint32_t kLoadSettle = 100;

// Connect loops.
inline constexpr std::uint32_t kProbeWait = 500;
inline constexpr std::uint32_t kNetworkProbeWait = 5000;
inline constexpr std::uint32_t kConnectRetryPause = 100;

// How long StopLink waits for the link thread.
inline constexpr std::uint32_t kStopLimit = 2000;

}  // namespace qv::link_times
