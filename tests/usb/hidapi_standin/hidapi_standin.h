#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace qv {
class FakeHidBackend;
}

namespace qv::test {

// The hidapi C functions of a test executable, defined here in place of the library's: the
// devices they list, open, read and write are those of a FakeHidBackend the test fills, so the
// program's real hidapi backend runs unchanged against devices the test plays. Reports keep the
// library's form: hid_read_timeout hands over an unnumbered report without its identifier,
// hid_write takes the identifier (0) in byte 0.
struct HidapiCalls {
    int init = 0;
    int exit = 0;
    // The vendor and product identifiers of every hid_enumerate.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> enumerations;
    int listsFreed = 0;
    int opens = 0;
    int failedOpens = 0;
    int closes = 0;
    int reads = 0;
    int readTimeouts = 0;  // reads that ended with nothing
    int failedReads = 0;
    int writes = 0;
    int failedWrites = 0;
};

// The devices the functions play from now on; null for none.
void PlayHidDevices(FakeHidBackend* backend);
HidapiCalls HidapiCallCounts();
void ResetHidapiCallCounts();

}  // namespace qv::test
