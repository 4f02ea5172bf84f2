#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// Small helpers for file descriptors and sockets.

// Sends every byte on a connected socket, retrying short sends and interruptions, without
// raising SIGPIPE on a connection the peer has closed. False on any error.
bool SendAllBytes(int fd, const std::uint8_t* bytes, std::size_t n);

// Closes a descriptor if it is open and marks it closed (-1).
void CloseFd(int& fd);

}  // namespace qv
