#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Where the system shows its terminals; tests point these at a tree of their own.
struct SerialPortRoots {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sysTty = "/sys/class/tty";
};

// The serial ports the connect loop walks, as device paths.
using PortLister = std::function<std::vector<std::string>()>;

// The system's serial ports: USB serial adapters (ttyUSB, ttyACM), Bluetooth serial ports (rfcomm)
// and those ttyS ports behind which a UART really exists (the kernel creates ttyS nodes for
// absent ports too). A port that is the system's console is left out: the link would write its
// frames to the console and take the operator's keystrokes for replies. In natural order (ttyS2
// before ttyS10), each device once. Opens nothing.
std::vector<std::string> ListSerialPorts(const SerialPortRoots& roots = {});

// The terminals the system's console writes to now (sysfs' console/active, e.g. "ttyS0"; a
// virtual terminal "tty0" is named as well). Empty when the system does not say.
std::vector<std::string> ActiveConsoles(const SerialPortRoots& roots = {});

// Orders names with runs of digits compared as numbers.
bool NaturalLess(std::string_view a, std::string_view b);

// Drops every path that names a device already listed (through a link or a second spelling),
// keeping the first and the order.
std::vector<std::string> DistinctPorts(const std::vector<std::string>& paths);

}  // namespace qv
