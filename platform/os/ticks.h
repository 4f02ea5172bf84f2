#pragma once

#include <cstdint>

namespace qv {

// Milliseconds since an arbitrary start, wrapping at 2^32 like a system tick count. Differences
// are taken in unsigned 32-bit arithmetic, so a wrap between two readings does no harm.
std::uint32_t TickCount();

void SleepMs(std::uint32_t ms);

}  // namespace qv
