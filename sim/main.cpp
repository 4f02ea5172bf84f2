// qv418n-sim: the virtual processor as a stand-alone peer on a TCP port.

#include <arpa/inet.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "sim/tcp_server.h"
#include "sim/virtual_processor.h"

namespace {

constexpr int kExitUsage = 2;

struct Endpoint {
    std::string address;
    std::uint16_t port = 0;
};

// "ADDRESS:PORT" with an IPv4 address, or a bare "PORT" on the default address.
std::optional<Endpoint> ParseEndpoint(const std::string& text) {
    Endpoint endpoint{qv::TcpServer::kDefaultAddress, 0};
    std::string port = text;
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        endpoint.address = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    in_addr ignored{};
    if (::inet_pton(AF_INET, endpoint.address.c_str(), &ignored) != 1 || port.empty() ||
        port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long number = std::stoul(port);
    if (number > 65535) return std::nullopt;
    endpoint.port = static_cast<std::uint16_t>(number);
    return endpoint;
}

void PrintFrame(const qv::ReceivedFrame& frame) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "rx cmd %02x:", frame.command);
    std::string line = hex;
    for (const std::uint8_t byte : frame.payload) {
        std::snprintf(hex, sizeof hex, " %02x", byte);
        line += hex;
    }
    std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Virtual QV418N processor: answers the frame protocol over TCP."};
    std::string tcp;
    qv::Faults faults;
    int model = qv::kSimModel;
    bool verbose = false;
    app.add_option("--tcp", tcp, "ADDRESS:PORT to listen on (port 0 picks a free port)")
        ->required();
    app.add_option("--latency", faults.latencyMs, "reply latency in milliseconds")
        ->check(CLI::Range(0, 60000));
    app.add_option("--drop", faults.dropProbability, "chance of dropping a reply frame")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--corrupt", faults.corruptProbability, "chance of flipping a byte of a reply")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--disconnect-after", faults.disconnectAfter,
                   "drop the client after this many frames (0 = never)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--no-confirm", faults.neverConfirm, "never confirm writes");
    app.add_option("--model", model, "model code to report")->check(CLI::Range(0, 65535));
    app.add_flag("--locked", faults.lockedMode, "report the current mode as locked");
    app.add_flag("--silent", faults.silent, "answer nothing");
    app.add_option("--seed", faults.seed, "seed of the random faults");
    app.add_flag("--verbose", verbose, "print every received frame");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << error.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    const auto endpoint = ParseEndpoint(tcp);
    if (!endpoint) {
        std::cerr << "--tcp: expected ADDRESS:PORT, got \"" << tcp << "\"\n\n" << app.help();
        return kExitUsage;
    }
    if (model != qv::kSimModel) faults.wrongModel = static_cast<std::uint16_t>(model);

    // The signals are taken by sigwait below; blocked before any thread starts, so every thread
    // inherits the mask and none of them is interrupted.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    qv::VirtualProcessor sim;
    sim.SetFaults(faults);
    if (verbose) sim.SetFrameObserver(PrintFrame);

    qv::TcpServer server(sim, endpoint->address, endpoint->port);
    if (!server.Start()) {
        std::cerr << "qv418n-sim: " << server.Error() << "\n";
        return 1;
    }
    std::cout << "listening on " << server.Address() << ":" << server.Port() << std::endl;

    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
    return 0;
}
