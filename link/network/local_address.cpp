/*
 * Finds the address whose /24 the discovery sweeps. FindLocalAddress takes the system's list of
 * IPv4 addresses and hands it to ChooseLocalAddress, which makes no system call and so works on
 * any list. When the listing fails the vector is empty, and the choice then ends at the fallback
 * 192.168.1.2.
 */
#include "link/network/local_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <filesystem>

namespace qv {

std::uint32_t ChooseLocalAddress(std::span<const InterfaceAddress> interfaces) {
    const InterfaceAddress* first = nullptr;
    for (const InterfaceAddress& i : interfaces) {
        if (!i.up || i.loopback || i.address == 0) continue;
        if (i.wireless) return i.address;
        // Kept only as second choice: a wireless entry later in the list still wins.
        if (first == nullptr) first = &i;
    }
    return first != nullptr ? first->address : kFallbackLocalAddress;
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return result;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // An interface may have no address at all, and the cast below is valid only for AF_INET.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        InterfaceAddress entry;
        entry.name = a->ifa_name;
        entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        entry.up = (a->ifa_flags & IFF_UP) != 0;
        entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // With an error_code the check does not throw; a failed one counts as not wireless.
        std::error_code ignored;
        entry.wireless =
            std::filesystem::exists("/sys/class/net/" + entry.name + "/wireless", ignored);
        result.push_back(std::move(entry));
    }
    ::freeifaddrs(list);
    return result;
}

std::uint32_t FindLocalAddress() {
    const std::vector<InterfaceAddress> interfaces = ListInterfaceAddresses();
    return ChooseLocalAddress(interfaces);
}

}  // namespace qv
