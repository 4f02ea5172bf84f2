#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "link/link_events.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/mode_names.h"
#include "link/param_table.h"
#include "link/reply_state.h"
#include "link/rx_buffer.h"
#include "link/transport.h"

namespace qv {

// Everything the program shares with its processor link. The program makes one; tests make their
// own, so an application and a virtual processor can live in one process.
struct LinkContext {
    ParamTable table;
    ModeNames modeNames;
    ReplyState reply;
    LinkState state;
    RxBuffer rx;

    // "Joint": output group 0's settings are mirrored onto output group 1.
    std::atomic<std::int32_t> JoinedChannels{0};
    // Where the write and read batches continue; used by the link thread only.
    int WriteCursor = 0;
    int ReadCursor = 0;

    // The transport of the current link mode; null while there is none (frames are then dropped).
    std::atomic<Transport*> transport{nullptr};
    // The link engine that runs on this context: the reply watchdog reports to it. Null while
    // there is none (the watchdog then only counts).
    LinkEvents* events = nullptr;
    // The user interface; must be set before SetParam or the link thread runs.
    LinkHost* host = nullptr;
    // Millisecond ticks; tests replace it to move time.
    std::function<std::uint32_t()> tick;
    // Text lines of the WiFi module that arrive inside frames (reply 87). The link engine hands
    // them to its connector.
    std::function<void(std::string_view)> moduleText;
    // Told when the processor confirms a slot's write (receive thread) and when a write batch gives
    // a slot up after its last send (link thread). Set before the link starts.
    std::function<void(int slot)> writeConfirmed;
    std::function<void(int slot)> writeGivenUp;
    // Told of every value a read reply brings, as the processor reported it (receive thread). Set
    // before the link starts.
    std::function<void(int slot, std::uint16_t value)> valueRead;

    LinkContext();
    std::uint32_t Now() const { return tick(); }
};

}  // namespace qv
