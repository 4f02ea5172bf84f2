#include "platform/ui/message.h"

#include <QCoreApplication>
#include <QThread>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qv {

// Shared by the waiting sender and the message; whichever outlives the other is fine.
struct Message::Reply {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::intptr_t result = 0;

    void Finish(std::intptr_t value) {
        {
            std::lock_guard lock(mutex);
            if (finished) return;
            finished = true;
            result = value;
        }
        done.notify_all();
    }

    // Waits until Finish, or until `stopping` says to give up (polled every few milliseconds,
    // since the predicate has no way to wake us).
    bool Wait(const std::function<bool()>& stopping) {
        std::unique_lock lock(mutex);
        while (!finished) {
            if (stopping && stopping()) return false;
            done.wait_for(lock, std::chrono::milliseconds(5));
        }
        return true;
    }
};

Message::Message(std::uint32_t number, std::uintptr_t wParam, std::intptr_t lParam,
                 std::shared_ptr<Reply> reply)
    : QEvent(EventType()),
      m_nNumber(number),
      m_wParam(wParam),
      m_lParam(lParam),
      m_pReply(std::move(reply)) {}

// Qt deletes a posted event after dispatch, and also when its receiver dies first: either way
// the sender stops waiting here.
Message::~Message() {
    if (m_pReply) m_pReply->Finish(m_nResult);
}

QEvent::Type Message::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void Message::SetResult(std::intptr_t result) {
    m_nResult = result;
}

bool PostMessage(QObject* target, std::uint32_t number, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    if (target == nullptr) return false;
    QCoreApplication::postEvent(target, new Message(number, wParam, lParam));
    return true;
}

std::intptr_t SendMessage(QObject* target, std::uint32_t number, std::uintptr_t wParam,
                          std::intptr_t lParam, const std::function<bool()>& stopping) {
    if (target == nullptr) return 0;
    if (target->thread() == QThread::currentThread()) {
        Message message(number, wParam, lParam);
        QCoreApplication::sendEvent(target, &message);
        return message.result();
    }
    auto reply = std::make_shared<Message::Reply>();
    QCoreApplication::postEvent(target, new Message(number, wParam, lParam, reply));
    if (!reply->Wait(stopping)) return 0;
    return reply->result;
}

namespace {

// Tells the waiting thread that the queued work is over, whether it ran or was dropped.
struct CallGuard {
    explicit CallGuard(std::shared_ptr<Message::Reply> r) : reply(std::move(r)) {}
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;
    ~CallGuard() { reply->Finish(ran ? 1 : 0); }

    std::shared_ptr<Message::Reply> reply;
    bool ran = false;
};

}  // namespace

// `work` may run after a caller that gave up has returned: it must own what it uses.
bool CallOnThreadOf(QObject* target, const std::function<void()>& work,
                    const std::function<bool()>& stopping) {
    if (target == nullptr) return false;
    if (target->thread() == QThread::currentThread()) {
        work();
        return true;
    }
    auto reply = std::make_shared<Message::Reply>();
    auto guard = std::make_shared<CallGuard>(reply);
    QMetaObject::invokeMethod(
        target,
        [guard, work] {
            work();
            guard->ran = true;
        },
        Qt::QueuedConnection);
    guard.reset();
    if (!reply->Wait(stopping)) return false;
    return reply->result != 0;
}

namespace {
constexpr const char* kIdProperty = "qvControlId";
}

void SetControlId(QObject* control, std::uint32_t id) {
    control->setProperty(kIdProperty, QVariant::fromValue(id));
}

std::uint32_t ControlId(const QObject* control) {
    return control->property(kIdProperty).value<std::uint32_t>();
}

bool NotifyParent(QObject* control, std::uintptr_t wParam, std::intptr_t lParam) {
    return PostMessage(control->parent(), ControlId(control), wParam, lParam);
}

std::intptr_t SendToParent(QObject* control, std::uintptr_t wParam, std::intptr_t lParam) {
    return SendMessage(control->parent(), ControlId(control), wParam, lParam);
}

}  // namespace qv
