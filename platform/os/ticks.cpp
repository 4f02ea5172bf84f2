/*
 * Reads the steady clock, which a change of the system time does not move, and keeps its low 32
 * bits.
 */
#include "platform/os/ticks.h"

#include <chrono>
#include <thread>

namespace qv {

std::uint32_t TickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void SleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qv
