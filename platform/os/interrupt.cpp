#include "platform/os/interrupt.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace qv {
namespace {

std::atomic<int> caught{0};

sigset_t EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void CatchInterrupts() {
    const sigset_t set = EndSignals();
    // Every thread started from here on inherits the mask: no transport's wait is interrupted.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (caught.load() == 0) {
                NoteInterrupt(signal);
                continue;
            }
            // Asked twice: the default action, at once.
            ::signal(signal, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
            ::raise(signal);
        }
    }).detach();
}

int InterruptSignal() {
    return caught.load();
}

int InterruptedStatus() {
    return 128 + caught.load();
}

void NoteInterrupt(int signal) {
    caught.store(signal);
}

void ClearInterrupt() {
    caught.store(0);
}

}  // namespace qv
