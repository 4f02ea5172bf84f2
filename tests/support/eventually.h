#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace qv::test {

// Polls a condition until it holds or the limit passes (sanitizer builds are slow, so limits are
// generous). True when it held.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace qv::test
