#pragma once

#include <cstdint>

namespace qv {

// Bit rates of an open terminal, standard or not (the processor's default 128000 bit/s is not one
// of the fixed termios speeds). Kept apart from the rest of the port set-up because the kernel's
// terminal header that allows any rate cannot be included together with <termios.h>.

// Sets both directions to `baud`. False when the driver refuses it or the rate is not positive.
bool SetBaudRate(int fd, std::int32_t baud);

// The output bit rate the driver reports, or -1 when it cannot be read.
std::int32_t GetBaudRate(int fd);

}  // namespace qv
