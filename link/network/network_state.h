#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace qv {

// LinkedAddress before the module has said which client it serves.
inline constexpr std::uint32_t kAddressUnknown = 0xFFFFFFFF;

// The last answer of one kind the module gave. The value is stored before the flag, so a reader
// that sees the flag also sees the value.
struct ModuleAnswer {
    std::atomic<std::uint8_t> answered{0};
    std::atomic<std::uint32_t> value{0};

    void Set(std::uint32_t v) {
        value.store(v);
        answered.store(1);
    }
    void Clear() {
        answered.store(0);
        value.store(0);
    }
};

// Every address a "Get_IP:" answer has named, appended by whoever parses the answers and emptied
// by the connect loop.
class FoundAddresses {
  public:
    void Append(std::uint32_t address);
    std::size_t Count() const;
    std::vector<std::uint32_t> Addresses() const;
    void Clear();

  private:
    mutable std::mutex lock_;
    std::vector<std::uint32_t> addresses_;
};

// What the network link knows about the WiFi module. Addresses are IPv4 in host order; the link
// thread, the TCP receive thread and the discovery thread share them.
struct NetworkState {
    std::atomic<std::uint32_t> DeviceAddress{0};  // the module; 0 = not found
    // The client the module reports as linked: kAddressUnknown = not yet known, 0 = none.
    std::atomic<std::uint32_t> LinkedAddress{kAddressUnknown};
    std::atomic<std::uint32_t> LocalAddress{0};  // this computer, also the base of the sweep
    ModuleAnswer ipAnswer;                       // "Get_IP:"
    ModuleAnswer linkIpAnswer;                   // "Get_LinkIP:"
    FoundAddresses found;

    // True when the module is free or serves this computer: the TCP connection may be made.
    bool ModuleAvailable() const {
        const std::uint32_t linked = LinkedAddress.load();
        return (linked == 0 && DeviceAddress.load() != 0) || linked == LocalAddress.load();
    }
};

}  // namespace qv
