#include "link/serial/serial_ports.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kPortPrefixes = {"ttyUSB", "ttyACM", "rfcomm", "ttyS"};
// serial_core's PORT_UNKNOWN: the kernel found no UART at that address.
constexpr long kPortUnknown = 0;
// The driver that owns the placeholder ttyS ports of the legacy PC addresses.
constexpr std::string_view kPlaceholderDriver = "serial8250";

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// "ttyUSB12" -> "ttyUSB"; empty when the name is not a known prefix followed by a number.
std::string_view PortPrefix(std::string_view name) {
    for (const std::string_view prefix : kPortPrefixes) {
        if (name.size() <= prefix.size() || !name.starts_with(prefix)) continue;
        const std::string_view number = name.substr(prefix.size());
        if (std::all_of(number.begin(), number.end(), IsDigit)) return prefix;
    }
    return {};
}

// A ttyS node stands for a real port when the kernel ties it to a device and found a UART there.
bool HardwarePresent(const fs::path& sysEntry) {
    std::error_code ec;
    if (!fs::exists(sysEntry / "device", ec)) return false;
    std::ifstream typeFile(sysEntry / "type");
    long type = kPortUnknown;
    if (typeFile >> type) return type != kPortUnknown;
    // Without a type to read, only the placeholder driver tells an absent port.
    const fs::path driver = fs::read_symlink(sysEntry / "device" / "driver", ec);
    return ec || driver.filename() != kPlaceholderDriver;
}

// The node itself, or the device a link of that name leads to, is a console.
bool IsConsole(const fs::path& node, const std::vector<std::string>& consoles) {
    const auto named = [&](const std::string& name) {
        return std::find(consoles.begin(), consoles.end(), name) != consoles.end();
    };
    std::error_code ec;
    const fs::path device = fs::weakly_canonical(node, ec);
    return named(node.filename().string()) || (!ec && named(device.filename().string()));
}

std::string_view::size_type DigitRunEnd(std::string_view s, std::string_view::size_type i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Compares two runs of digits by value; -1, 0 or 1.
int CompareNumbers(std::string_view a, std::string_view b) {
    const auto strip = [](std::string_view s) {
        const auto first = s.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view{} : s.substr(first);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    std::string_view::size_type i = 0;
    std::string_view::size_type j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const auto ei = DigitRunEnd(a, i);
            const auto ej = DigitRunEnd(b, j);
            if (const int c = CompareNumbers(a.substr(i, ei - i), b.substr(j, ej - j)); c != 0) {
                return c < 0;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return j < b.size();
    // Equal by value ("ttyS01" and "ttyS1"): fall back to the text so the order stays total.
    return a < b;
}

std::vector<std::string> DistinctPorts(const std::vector<std::string>& paths) {
    std::vector<std::string> distinct;
    std::set<fs::path> seen;
    for (const std::string& path : paths) {
        std::error_code ec;
        fs::path device = fs::weakly_canonical(path, ec);
        if (ec) device = fs::path(path).lexically_normal();
        if (seen.insert(device).second) distinct.push_back(path);
    }
    return distinct;
}

std::vector<std::string> ActiveConsoles(const SerialPortRoots& roots) {
    std::vector<std::string> consoles;
    std::ifstream active(roots.sysTty / "console" / "active");
    for (std::string name; active >> name;) consoles.push_back(name);
    return consoles;
}

std::vector<std::string> ListSerialPorts(const SerialPortRoots& roots) {
    const std::vector<std::string> consoles = ActiveConsoles(roots);
    std::vector<std::string> ports;
    std::error_code ec;
    for (fs::directory_iterator it(roots.dev, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string_view prefix = PortPrefix(name);
        if (prefix.empty()) continue;
        std::error_code existsError;
        if (!fs::exists(it->path(), existsError)) continue;  // a link to nothing
        if (prefix == "ttyS" && !HardwarePresent(roots.sysTty / name)) continue;
        if (IsConsole(it->path(), consoles)) continue;
        ports.push_back(it->path().string());
    }
    std::sort(ports.begin(), ports.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return DistinctPorts(ports);
}

}  // namespace qv
