#include "link/serial/serial_speed.h"

// The kernel's own terminal structure: termios2 carries the rate as a number (BOTHER).
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace qv {

bool SetBaudRate(int fd, std::int32_t baud) {
    if (baud <= 0) return false;
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

std::int32_t GetBaudRate(int fd) {
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return -1;
    return static_cast<std::int32_t>(t.c_ospeed);
}

}  // namespace qv
