#pragma once

// Runs a command (a python3 script of the benchmarks) and reads the one JSON object it prints;
// null when it cannot run, fails or prints nothing.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace qv::bench {

inline nlohmann::json RunForJson(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return nullptr;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (::pclose(pipe) != 0 || text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace qv::bench
