/*
 * Turns a text answer of the module into shared state. ParseModuleText looks for the two keys in
 * turn and passes what follows the matching one through ParseHex, so "Get_IP:C0A80105" stores
 * 0xC0A80105, that is 192.168.1.5. The key may stand anywhere in the text, and the text needs no
 * terminator.
 */
#include "link/network/module_text.h"

#include <string_view>

namespace qv {
namespace {

constexpr std::string_view kGetIp = "Get_IP:";
constexpr std::string_view kGetLinkIp = "Get_LinkIP:";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // A number padded with blanks keeps its digit positions: "C0A8 105" gives 0xC0A80105.
    if (c == ' ') return 0;
    return -1;
}

// The hex number after `key`, when the text holds the key and is longer than the key alone.
bool ValueAfter(std::string_view text, std::string_view key, std::uint32_t& value) {
    const std::size_t at = text.find(key);
    // The key alone is the question, not an answer; taking it would store address 0.
    if (at == std::string_view::npos || text.size() <= key.size()) return false;
    const std::string_view rest = text.substr(at + key.size());
    value = ParseHex(rest.data(), rest.size());
    return true;
}

}  // namespace

std::uint32_t ParseHex(const char* text, std::size_t n) {
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit >= 0) result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    return result;
}

void ParseModuleText(NetworkState& net, const char* text, std::size_t n) {
    const std::string_view whole(text, n);
    std::uint32_t value = 0;
    if (ValueAfter(whole, kGetIp, value)) {
        // ipAnswer holds just the latest address, while found collects them so that the connect
        // loop can count the answers.
        net.ipAnswer.Set(value);
        net.found.Append(value);
    } else if (ValueAfter(whole, kGetLinkIp, value)) {
        net.linkIpAnswer.Set(value);
    }
}

}  // namespace qv
