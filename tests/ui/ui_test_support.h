#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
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
