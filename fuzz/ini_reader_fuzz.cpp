// Arbitrary text as an INI file: parsing never crashes, and writing the document out and reading
// it back gives the same answers, before and after a key is set.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "presets/ini_file.h"

namespace {

using Answers = std::array<std::optional<std::string>, 9>;

Answers Lookups(const qv::IniFile& ini) {
    constexpr std::string_view kSections[] = {"QV418N", "S", "a"};
    constexpr std::string_view kKeys[] = {"Language", "m_COM_MdoeIO", "k"};
    Answers answers;
    std::size_t n = 0;
    for (const std::string_view section : kSections) {
        for (const std::string_view key : kKeys) answers[n++] = ini.Get(section, key);
    }
    return answers;
}

void CheckRoundTrip(const qv::IniFile& ini) {
    if (Lookups(qv::IniFile::Parse(ini.Serialise())) != Lookups(ini)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::IniFile ini =
        qv::IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckRoundTrip(ini);
    if (!ini.Set("QV418N", "Language", "5") || ini.Get("qv418n", "language") != "5") {
        __builtin_trap();
    }
    CheckRoundTrip(ini);
    return 0;
}
