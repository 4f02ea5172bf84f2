#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace qv {

// A window message: the number says what happened, wParam and lParam carry its arguments. Windows
// of the program receive them through one OnMessage dispatch (see MessageWindow).
class Message : public QEvent {
  public:
    struct Reply;  // the answer slot of a message sent from another thread

    Message(std::uint32_t number, std::uintptr_t wParam, std::intptr_t lParam,
            std::shared_ptr<Reply> reply = nullptr);
    ~Message() override;

    static QEvent::Type EventType();

    std::uint32_t number() const { return m_nNumber; }
    std::uintptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }

    // The handler's answer; it reaches the thread that sent the message.
    void SetResult(std::intptr_t result);
    std::intptr_t result() const { return m_nResult; }

  private:
    std::uint32_t m_nNumber;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    std::intptr_t m_nResult = 0;
    std::shared_ptr<Reply> m_pReply;
};

// Queues the message for `target` and returns at once; safe from any thread. A target that is
// gone (null) drops the message and returns false.
bool PostMessage(QObject* target, std::uint32_t number, std::uintptr_t wParam,
                 std::intptr_t lParam);

// Has `target` handle the message before returning its answer. On the target's own thread the
// handler runs at once. From another thread the message is queued and the caller waits; the
// wait gives up (answer 0) as soon as `stopping` returns true, so that a thread being stopped
// never blocks the thread that stops it. Without a predicate the wait lasts until the target has
// answered or has been destroyed.
std::intptr_t SendMessage(QObject* target, std::uint32_t number, std::uintptr_t wParam,
                          std::intptr_t lParam, const std::function<bool()>& stopping = {});

// Runs `work` on `target`'s thread and waits for it the same way as SendMessage (false when the
// wait gave up or the target went away before the work ran).
bool CallOnThreadOf(QObject* target, const std::function<void()>& work,
                    const std::function<bool()>& stopping = {});

// The timer message: wParam is the timer's identifier.
inline constexpr std::uint32_t WM_TIMER = 0x0113;

// Child-window identifiers: a control reports to its parent with a message whose number is its
// own identifier, so the identifiers double as message numbers.
void SetControlId(QObject* control, std::uint32_t id);
std::uint32_t ControlId(const QObject* control);

// Posts (number = the control's identifier, wParam, lParam) to the control's parent object.
bool NotifyParent(QObject* control, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t SendToParent(QObject* control, std::uintptr_t wParam, std::intptr_t lParam);

// A window with one dispatch for every message, and numbered timers that arrive as WM_TIMER.
// Base is the Qt widget class the window is built on (QWidget, QDialog, ...).
template <class Base>
class MessageWindow : public Base {
  public:
    using Base::Base;

    // Starts (or restarts) timer `id` with the interval in milliseconds.
    void SetTimer(std::uintptr_t id, int intervalMs) {
        KillTimer(id);
        m_timers[id] = this->startTimer(intervalMs);
    }
    void KillTimer(std::uintptr_t id) {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) return;
        this->killTimer(it->second);
        m_timers.erase(it);
    }

  protected:
    virtual std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;

    bool event(QEvent* e) override {
        if (e->type() == Message::EventType()) {
            auto* m = static_cast<Message*>(e);
            m->SetResult(OnMessage(m->number(), m->wParam(), m->lParam()));
            return true;
        }
        return Base::event(e);
    }

    void timerEvent(QTimerEvent* e) override {
        for (const auto& [id, qtId] : m_timers) {
            if (qtId == e->timerId()) {
                OnMessage(WM_TIMER, id, 0);
                return;
            }
        }
        Base::timerEvent(e);
    }

  private:
    std::unordered_map<std::uintptr_t, int> m_timers;
};

}  // namespace qv
