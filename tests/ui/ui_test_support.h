#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/message.h"

namespace qv::test {

struct Received {
    std::uint32_t number;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Received&) const = default;
};

// A parent window that records every message it gets.
class Recorder : public MessageWindow<QWidget> {
  public:
    using MessageWindow::MessageWindow;
    std::vector<Received> messages;
    std::intptr_t answer = 0;

  protected:
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
        messages.push_back({number, wParam, lParam});
        return answer;
    }
};

// Delivers everything posted so far.
inline void Flush() {
    QCoreApplication::sendPostedEvents();
}

// Runs a real nested event loop, as an open message box or menu does, until `done` holds. `done`
// is asked every millisecond from inside the loop, so it may act there too (deliver an outcome,
// change a file). False when the limit passed first.
inline bool RunNestedLoop(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    QEventLoop loop;
    QTimer poll;
    bool held = false;
    bool asking = false;  // `done` may open a box of its own, which runs this loop's timer too
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (asking) return;
        asking = true;
        held = done();
        asking = false;
        if (held || std::chrono::steady_clock::now() >= end) loop.quit();
    });
    poll.start(1);
    loop.exec();
    return held;
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
inline void Press(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}
inline void Move(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

}  // namespace qv::test
