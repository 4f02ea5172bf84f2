#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// Sends every byte on a connected socket, retrying short sends and interruptions, without
// raising SIGPIPE on a connection the peer has closed. False on any error.
bool SendAllBytes(int fd, const std::uint8_t* bytes, std::size_t n);

}  // namespace qv
