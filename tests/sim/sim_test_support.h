#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "link/link_context.h"
#include "link/parser.h"
#include "tests/support/eventually.h"
#include "link/transport.h"
#include "sim/virtual_processor.h"

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

// The program's side of a conversation with a processor, without threads: frames go straight
// into the processor and its replies are parsed by the program's own parser.
struct Conversation {
    Conversation() {
        sim.SetOutput([this](Bytes frame) { replies.push_back(std::move(frame)); });
    }

    // Sends raw bytes; returns the reply frames they caused, after the program has parsed them.
    std::vector<Bytes> SendBytes(const Bytes& bytes) {
        replies.clear();
        sim.Receive(bytes);
        for (const Bytes& reply : replies) ParseReceived(link, reply.data(), reply.size());
        return replies;
    }
    std::vector<Bytes> Send(std::uint8_t cmd, const Bytes& payload) {
        return SendBytes(BuildFrame(cmd, payload));
    }

    VirtualProcessor sim;
    LinkContext link;
    std::vector<Bytes> replies;
};

// A transport that carries the program's frames straight into a conversation's processor, so
// the program's own batch routines can be used against it.
class DirectTransport : public Transport {
  public:
    explicit DirectTransport(Conversation& c) : c_(c) {}
    bool Open() override { return true; }
    void Close() override {}
    bool Write(std::span<const std::uint8_t> frame) override {
        c_.SendBytes(Bytes(frame.begin(), frame.end()));
        return true;
    }
    bool Alive() const override { return true; }

  private:
    Conversation& c_;
};

inline std::uint8_t Command(const Bytes& frame) {
    return frame.at(2);
}
inline Bytes PayloadOf(const Bytes& frame) {
    return {frame.begin() + 3, frame.end() - 2};
}

// Payload of 16-bit numbers, high byte first (slot indices of a read).
inline Bytes Indices(std::initializer_list<int> slots) {
    Bytes out;
    for (int s : slots) PutBigEndian16(out, static_cast<unsigned>(s));
    return out;
}

// Payload of (index, value) groups, high byte first.
inline Bytes Groups(std::initializer_list<std::pair<int, int>> groups) {
    Bytes out;
    for (const auto& [index, value] : groups) {
        PutBigEndian16(out, static_cast<unsigned>(index));
        PutBigEndian16(out, static_cast<unsigned>(value));
    }
    return out;
}

// The slot indices of a reply 6, in order.
inline std::vector<int> SlotsOf(const Bytes& frame) {
    std::vector<int> slots;
    const Bytes p = PayloadOf(frame);
    for (std::size_t g = 0; g + 4 <= p.size(); g += 4) {
        slots.push_back(static_cast<int>(GetBigEndian16(&p[g])));
    }
    return slots;
}


}  // namespace qv::test
