#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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
        if (refuse) return false;
        frames.emplace_back(frame.begin(), frame.end());
        if (whileSending) whileSending();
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
    // Write cannot hand the bytes over (a dead connection, a closed port).
    bool refuse = false;
    // Runs while a frame goes out, as another thread could.
    std::function<void()> whileSending;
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
    void ShowAdvice(std::string_view text) override { advice.emplace_back(text); }
    void JobFinished(const JobOutcome& outcome) override { outcomes.push_back(outcome); }

    std::vector<PostedMessage> posted;
    std::vector<PostedMessage> sent;
    std::vector<std::string> boxes;
    std::vector<std::string> advice;
    std::vector<JobOutcome> outcomes;
    std::string title;
};

// Stands in for the link engine: received bytes go through the program's parser into `link`,
// and what the transports and the reply watchdog report about the link is kept.
class RecordingEvents : public LinkEvents {
  public:
    explicit RecordingEvents(LinkContext& link) : link_(link) {}

    bool LinkRunning() const override { return link_.state.LinkRunning.load() != 0; }
    void Received(const std::uint8_t* data, std::size_t n) override {
        ParseReceived(link_, data, n);
    }
    void LinkUpChanged(bool isUp) override {
        up = isUp;
        ++changes;
    }
    void PortClosed() override {
        up = false;
        ++closes;
        link_.state.Replies.Interrupt();
    }
    ReplyWait OpenReplyWait() override { return ReplyWait(link_.state.Replies); }

    // The last link-up report; true until the first report says otherwise.
    std::atomic<bool> up{true};
    std::atomic<int> changes{0};
    std::atomic<int> closes{0};

  private:
    LinkContext& link_;
};

// A link with a recording transport and host and a clock the test moves.
struct LinkFixture {
    LinkFixture() {
        link.transport = &transport;
        link.host = &host;
        link.events = &events;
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
    RecordingEvents events{link};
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
