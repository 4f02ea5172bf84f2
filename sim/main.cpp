// qv418n-sim: the virtual processor as a stand-alone peer: on a TCP port (optionally with the
// WiFi module's UDP answers beside it) or behind a pseudo-terminal.

#include <arpa/inet.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "sim/pty_link.h"
#include "sim/tcp_server.h"
#include "sim/udp_responder.h"
#include "sim/virtual_processor.h"
#include "version/version.h"

namespace {

// Returned for a command line that cannot be used; a link or socket that fails to open returns 1
// instead.
constexpr int kExitUsage = 2;

struct Endpoint {
    std::string address;
    std::uint16_t port = 0;
};

// "ADDRESS:PORT" with an IPv4 address, or a bare "PORT" on the default address.
std::optional<Endpoint> ParseEndpoint(const std::string& text) {
    Endpoint endpoint{qv::TcpServer::kDefaultAddress, 0};
    std::string port = text;
    // Without a colon the whole text is the port and the default address stays. A leading colon,
    // as in ":8080", leaves an empty address, which the check below refuses.
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        endpoint.address = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    in_addr ignored{};
    // Letting only one to five digits through means std::stoul below cannot throw, and it never
    // sees the signs or leading spaces it would otherwise accept.
    if (::inet_pton(AF_INET, endpoint.address.c_str(), &ignored) != 1 || port.empty() ||
        port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long number = std::stoul(port);
    // Five digits can still be too large for a port: 65535 passes, 65536 does not.
    if (number > 65535) return std::nullopt;
    endpoint.port = static_cast<std::uint16_t>(number);
    return endpoint;
}

void PrintFrame(const qv::ReceivedFrame& frame) {
    // The longer use is the heading: with a two-digit command it takes 10 characters and the
    // terminating null, so 16 bytes are enough.
    char hex[16];
    std::snprintf(hex, sizeof hex, "rx cmd %02x:", frame.command);
    std::string line = hex;
    for (const std::uint8_t byte : frame.payload) {
        std::snprintf(hex, sizeof hex, " %02x", byte);
        line += hex;
    }
    // The line is put together first and flushed at once, so a reader on a pipe sees each frame as
    // it arrives.
    std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Virtual QV418N processor: answers the frame protocol over TCP or a pseudo-terminal.",
        "qv418n-sim"};
    std::string tcp;
    std::string udp;
    bool pty = false;
    qv::Faults faults;
    int model = qv::kSimModel;
    bool verbose = false;
    auto* tcpOption =
        app.add_option("--tcp", tcp, "ADDRESS:PORT to listen on (port 0 picks a free port)");
    app.add_flag("--pty", pty, "answer behind a pseudo-terminal and print its path")
        ->excludes(tcpOption);
    app.add_option("--udp", udp,
                   "ADDRESS[:PORT] where the WiFi module's discovery answers are given "
                   "(port 1010 when omitted); with --tcp")
        ->needs(tcpOption);
    app.add_option("--latency", faults.latencyMs, "reply latency in milliseconds")
        ->check(CLI::Range(0, 60000));
    app.add_option("--latency-max", faults.latencyMaxMs,
                   "draw each reply's latency between --latency and this many milliseconds")
        ->check(CLI::Range(0, 60000));
    app.add_option("--drop", faults.dropProbability, "chance of dropping a reply frame")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--corrupt", faults.corruptProbability, "chance of flipping a byte of a reply")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--drop-in", faults.inboundDropProbability,
                   "chance that a frame from the program is lost on its way in")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--corrupt-in", faults.inboundCorruptProbability,
                   "chance of flipping a byte of a frame from the program on its way in")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--disconnect-after", faults.disconnectAfter,
                   "drop the client after this many frames (0 = never)")
        ->check(CLI::NonNegativeNumber);
    // Taken in seconds, with fractions allowed, and turned into the whole milliseconds of the
    // fault settings after parsing.
    double disconnectEvery = 0;
    app.add_option("--disconnect-every", disconnectEvery,
                   "drop the client after this many seconds on one connection (0 = never)")
        ->check(CLI::Range(0.0, 86400.0));
    double changeEvery = 0;
    app.add_option("--change-every", changeEvery,
                   "change a value a page shows on the processor's own, as its front panel or "
                   "another program would, this often in seconds, and report it (0 = never)")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--outage-changes", faults.outageChanges,
                   "values changed, unreported, while no client is connected: taken as each "
                   "client after the first connects")
        ->check(CLI::Range(0, 275));
    app.add_flag("--no-confirm", faults.neverConfirm, "never confirm writes");
    // Kept as text during parsing; each entry is checked afterwards so that a bad one can be
    // quoted in its own message.
    std::vector<std::string> clamps;
    app.add_option("--clamp", clamps,
                   "SLOT:LIMIT: store at most LIMIT in SLOT (repeat for more slots)");
    std::string clampEcho = "stored";
    app.add_option("--clamp-echo", clampEcho,
                   "what the confirmation of a clamped write carries: stored or sent")
        ->check(CLI::IsMember({"stored", "sent"}));
    app.add_option("--model", model, "model code to report")->check(CLI::Range(0, 65535));
    app.add_flag("--locked", faults.lockedMode, "report the current mode as locked");
    app.add_flag("--silent", faults.silent, "answer nothing");
    app.add_flag("--no-dump", faults.ignoreDump, "never answer the request for a full dump");
    app.add_option("--seed", faults.seed, "seed of the random faults");
    app.add_flag("--verbose", verbose, "print every received frame");
    app.set_version_flag("--version", qv::VersionLine("qv418n-sim"),
                         "Print the version and the build date");

    // Help and version requests also arrive as exceptions. Success derives from ParseError, so it
    // has to be caught first, or asking for help would end as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& helpOrVersion) {
        return app.exit(helpOrVersion);
    } catch (const CLI::ParseError& error) {
        std::cerr << error.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    // The parser already refuses --tcp together with --pty; having neither is caught here, so that
    // beyond this point there is a peer to run.
    if (tcp.empty() && !pty) {
        std::cerr << "give --tcp ADDRESS:PORT or --pty\n\n" << app.help();
        return kExitUsage;
    }
    std::optional<Endpoint> endpoint;
    if (!tcp.empty() && !(endpoint = ParseEndpoint(tcp))) {
        std::cerr << "--tcp: expected ADDRESS:PORT, got \"" << tcp << "\"\n\n" << app.help();
        return kExitUsage;
    }
    std::optional<Endpoint> udpEndpoint;
    if (!udp.empty()) {
        // ParseEndpoint would read text without a colon as a port, but for --udp it is an address,
        // so the default port is appended first. A bare "5000" thus becomes "5000:1010" and is
        // refused for its address.
        udpEndpoint = ParseEndpoint(udp.find(':') == std::string::npos ? udp + ":1010" : udp);
        if (!udpEndpoint) {
            std::cerr << "--udp: expected ADDRESS[:PORT], got \"" << udp << "\"\n\n" << app.help();
            return kExitUsage;
        }
    }
    for (const std::string& text : clamps) {
        const std::optional<qv::ClampLimit> clamp = qv::ParseClampLimit(text);
        if (!clamp) {
            std::cerr << "--clamp: expected SLOT:LIMIT (slot 0..274, limit 0..65535), got \""
                      << text << "\"\n\n"
                      << app.help();
            return kExitUsage;
        }
        faults.clamps.push_back(*clamp);
    }
    // The parser admits only "stored" and "sent", so anything else than "stored" here is "sent".
    faults.clampEchoesStored = clampEcho == "stored";
    // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0006 s gives 1, but 0.0004 s
    // gives 0, which means never. The largest accepted value, 86400 s, is 86,400,000 ms and fits
    // an int.
    faults.disconnectEveryMs = static_cast<int>(disconnectEvery * 1000 + 0.5);
    faults.ownChangeEveryMs = static_cast<int>(changeEvery * 1000 + 0.5);
    // Set only when the code differs from the usual one, so leaving out --model or naming the
    // default keeps this fault off. The option's range check ensures the cast loses nothing.
    if (model != qv::kSimModel) faults.wrongModel = static_cast<std::uint16_t>(model);

    // The signals are taken by sigwait below; blocked before any thread starts, so every thread
    // inherits the mask and none of them is interrupted.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // Declared ahead of the link and the servers, so it is destroyed after them. Faults and
    // observer are set before anything opens, and so apply from the first connection on.
    qv::VirtualProcessor sim;
    sim.SetFaults(faults);
    if (verbose) sim.SetFrameObserver(PrintFrame);

    int signal = 0;
    if (pty) {
        qv::PtyLink link(sim);
        if (!link.Open()) {
            std::cerr << "qv418n-sim: " << link.Error() << "\n";
            return 1;
        }
        // The path stands alone on its line, without a label, and is flushed so that a script can
        // read it while this process keeps running.
        std::cout << link.SlavePath() << std::endl;
        // Waits here until SIGINT or SIGTERM comes. Because sigwait takes the signal, its default
        // action does not end the process, and the link is closed in order; either signal gives
        // exit status 0.
        sigwait(&signals, &signal);
        link.Close();
        return 0;
    }

    // The pseudo-terminal branch has returned, so --tcp was given and parsed, and `endpoint` holds
    // a value here.
    qv::TcpServer server(sim, endpoint->address, endpoint->port);
    if (!server.Start()) {
        std::cerr << "qv418n-sim: " << server.Error() << "\n";
        return 1;
    }
    // Asks the server for its port instead of repeating the option, since with port 0 the real
    // number is known only after Start.
    std::cout << "listening on " << server.Address() << ":" << server.Port() << std::endl;
    std::optional<qv::UdpResponder> responder;
    if (udpEndpoint) {
        responder.emplace(udpEndpoint->address, udpEndpoint->port);
        // This can fail although the TCP server started: on Linux, ports below 1024, the default
        // 1010 among them, normally need extra rights. The server is already running by then and
        // is stopped before leaving.
        if (!responder->Start()) {
            std::cerr << "qv418n-sim: " << responder->Error() << "\n";
            server.Stop();
            return 1;
        }
        std::cout << "module answers on " << responder->Address() << ":" << responder->Port()
                  << std::endl;
    }

    sigwait(&signals, &signal);
    // The responder exists only when --udp was given. It is stopped before the server, the reverse
    // of the order in which they were started.
    if (responder) responder->Stop();
    server.Stop();
    return 0;
}
