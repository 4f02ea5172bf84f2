#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/link_context.h"
#include "link/parser.h"

namespace qv::test {

// Keeps every frame the link sends.
class RecordingTransport : public Transport {
  public:
    bool Open() override { return open = true; }
    void Close() override { open = false; }
    bool Write(std::span<const std::uint8_t> frame) override {
        frames.emplace_back(frame.begin(), frame.end());
        return true;
    }
    bool Alive() const override { return open; }
    void OnReplyTimeout() override { ++timeouts; }

    // The command and payload of frame k.
    std::uint8_t Command(std::size_t k) const { return frames.at(k)[2]; }
    std::vector<std::uint8_t> Payload(std::size_t k) const {
        const auto& f = frames.at(k);
        return {f.begin() + 3, f.end() - 2};
    }

    bool open = true;
    int timeouts = 0;
    std::vector<std::vector<std::uint8_t>> frames;
};

struct PostedMessage {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const PostedMessage&) const = default;
};

class RecordingHost : public LinkHost {
  public:
    void PostMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
        posted.push_back({m, w, l});
    }
    std::intptr_t SendMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
        sent.push_back({m, w, l});
        return 1;
    }
    void SetTitle(std::string_view t) override { title = t; }
    int ShowMessage(std::uint32_t, std::string_view text, std::string_view) override {
        boxes.emplace_back(text);
        return IDOK;
    }
    void ShowProgress(int, std::string_view) override {}
    void SetProgress(int) override {}
    void HideProgress() override {}

    std::vector<PostedMessage> posted;
    std::vector<PostedMessage> sent;
    std::vector<std::string> boxes;
    std::string title;
};

// A link with a recording transport and host and a clock the test moves.
struct LinkFixture {
    LinkFixture() {
        link.transport = &transport;
        link.host = &host;
        link.tick = [this] { return now; };
    }
    void Receive(const std::vector<std::uint8_t>& bytes) {
        ParseReceived(link, bytes.data(), bytes.size());
    }
    void Reply(std::uint8_t cmd, const std::vector<std::uint8_t>& payload) {
        Receive(BuildFrame(cmd, payload));
    }

    LinkContext link;
    RecordingTransport transport;
    RecordingHost host;
    std::uint32_t now = 100000;
};

// Payload of (index, value) groups, high byte first.
inline std::vector<std::uint8_t> Groups(std::initializer_list<std::pair<int, int>> groups) {
    std::vector<std::uint8_t> out;
    for (const auto& [index, value] : groups) {
        PutBigEndian16(out, static_cast<unsigned>(index));
        PutBigEndian16(out, static_cast<unsigned>(value));
    }
    return out;
}

}  // namespace qv::test
