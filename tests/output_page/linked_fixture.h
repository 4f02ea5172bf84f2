#pragma once

// Both output pages in the real main window, linked to the virtual processor in this process.

#include <QApplication>

#include <memory>
#include <set>

#include "link/frame.h"
#include "params/slot_map.h"
#include "tests/shell/shell_fixture.h"

namespace qv::test {

class LinkedPagesTest : public ShellFixture {
  protected:
    void TearDown() override {
        window.reset();
        ShellFixture::TearDown();
    }

    // Starts the main window with its real pages and waits until the full read is shown.
    void StartLinked() {
        window = std::make_unique<MainWindow>(MakeOptions(kLinkFast));
        ASSERT_TRUE(window->OnInitDialog());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        Flush();
        ASSERT_TRUE(WaitUntil([this] {
            return window->Engine().CurrentPhase() == LinkEngine::Phase::Serving &&
                   window->CaptionButton(3)->Text() == QStringLiteral("Linked");
        }));
        // The refreshes are through once nothing waits to be written (the faders write their
        // values back once).
        ASSERT_TRUE(WaitUntil([this] { return NothingPending(); }));
        Flush();
    }

    bool NothingPending() {
        for (int i = 0; i < kSlotCount; ++i) {
            if (window->Link().table[i].IsPending()) return false;
        }
        return true;
    }

    OutputPage* Out(int group) const {
        return static_cast<OutputPage*>(window->PageByNumber(static_cast<std::uintptr_t>(group)));
    }

    // Every slot the processor was sent a write for, since it started.
    std::set<int> WrittenSlots() const {
        std::set<int> written;
        for (const ReceivedFrame& frame : sim.ReceivedLog()) {
            if (frame.command != kCmdWriteParams) continue;
            for (std::size_t g = 0; g + 4 <= frame.payload.size(); g += 4) {
                written.insert(frame.payload[g] << 8 | frame.payload[g + 1]);
            }
        }
        return written;
    }

    // The slots where the processor's values differ from `before`.
    std::set<int> ChangedSince(const SlotValues& before) const {
        const SlotValues now = sim.Values();
        std::set<int> changed;
        for (int i = 0; i < kSlotCount; ++i) {
            if (now[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)]) {
                changed.insert(i);
            }
        }
        return changed;
    }

    // Asks the link to read `slot` again, as it does for a slot it wants refreshed.
    void ReadAgain(int slot) { window->Link().table[slot].readRequest = 1; }

    std::unique_ptr<MainWindow> window;
};

}  // namespace qv::test
