#pragma once

#include <sstream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "sim/virtual_processor.h"
#include "tests/presets/temp_folder.h"

namespace qv::test {

// The client's device commands in-process, against a virtual processor of the test's own, with
// the link engine's waits scaled down, in temporary folders.
class SimDeviceTest : public FoldersTest {
  protected:
    SimDeviceTest() {
        device.link = "sim";
        device.lang = "en";
        device.timeoutSeconds = 10;
        device.hooks.sim = &sim;
        device.hooks.timeScale = 0.05;
    }

    VirtualProcessor sim;
    DeviceOptions device;
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err};
};

}  // namespace qv::test
