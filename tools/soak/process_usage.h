#pragma once

#include <cstdint>

namespace qv::soak {

// What this process holds, as the system counts it.
struct ProcessUsage {
    int threads = 0;
    int fds = 0;
    std::uint64_t rssKiB = 0;
};

// Read from /proc/self; zeros for what cannot be read.
ProcessUsage ReadProcessUsage();

}  // namespace qv::soak
