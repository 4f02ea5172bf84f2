/*
 * Turns the command line into the soak's options. The parser writes most values straight into the
 * struct; the latency, the clamps and the clamp echo land in local strings first and are converted
 * once parsing has succeeded. The checks on the latency and clamp options call the same functions
 * that convert them later, so what passes the check also converts.
 */
#include "tools/soak/soak_options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <tuple>

namespace qv::soak {

const char* FaceName(Face face) {
    switch (face) {
        case Face::kInProcess:
            return "sim";
        case Face::kTcp:
            return "tcp";
        case Face::kPty:
            return "pty";
    }
    return "?";
}

namespace {

constexpr int kMaxLatencyMs = 2000;

std::optional<int> Milliseconds(const std::string& text) {
    // With digits only and at most four of them, the conversion below can neither throw nor
    // overflow. A sign, a space or a decimal point is refused, and so is 00010 for its length.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int ms = std::stoi(text);
    if (ms > kMaxLatencyMs) return std::nullopt;
    return ms;
}

}  // namespace

std::optional<std::pair<int, int>> ParseLatency(const std::string& text) {
    // Without a dash the first part is the whole text, and its value serves as both ends: 20 gives
    // 20 and 20, while 5-40 gives 5 and 40. The texts -5 and 5- have an empty half and give
    // nothing, as does 40-5, whose ends are in the wrong order.
    const auto dash = text.find('-');
    const auto low = Milliseconds(text.substr(0, dash));
    const auto high = dash == std::string::npos ? low : Milliseconds(text.substr(dash + 1));
    if (!low || !high || *low > *high) return std::nullopt;
    return std::pair{*low, *high};
}

// The exit code is written only on the path that returns nothing; on success the caller's value
// stays as it was.
std::optional<SoakOptions> ParseSoakOptions(int argc, char** argv, int& exitCode) {
    CLI::App app{
        "Runs the link engine against the virtual processor under faults while a simulated user "
        "edits, and checks that no write is lost, the link comes back after every disconnect and "
        "nothing leaks."};
    SoakOptions o;
    // The default takes the same way through ParseLatency as a given value and becomes the range 0
    // to 0.
    std::string latency = "0";
    std::vector<std::string> clamps;
    std::string clampEcho = "stored";
    const std::map<std::string, Face> faces{
        {"sim", Face::kInProcess}, {"tcp", Face::kTcp}, {"pty", Face::kPty}};
    // Names are matched without regard to case, so TCP selects the same face as tcp.
    app.add_option("--face", o.face, "sim (in-process), tcp (loopback) or pty")
        ->transform(CLI::CheckedTransformer(faces, CLI::ignore_case))
        ->capture_default_str();
    app.add_option("--minutes", o.minutes, "how long the user edits")
        ->check(CLI::Range(0.01, 10000.0))
        ->capture_default_str();
    app.add_option("--drop", o.dropProbability, "chance that a reply frame is lost")
        ->check(CLI::Range(0.0, 0.9));
    app.add_option("--corrupt", o.corruptProbability,
                   "chance that a reply frame arrives with a damaged byte")
        ->check(CLI::Range(0.0, 0.9));
    app.add_option("--drop-in", o.inboundDropProbability,
                   "chance that a frame to the processor is lost")
        ->check(CLI::Range(0.0, 0.9));
    app.add_option("--corrupt-in", o.inboundCorruptProbability,
                   "chance that a frame to the processor arrives with a damaged byte")
        ->check(CLI::Range(0.0, 0.9));
    // The parser takes an empty string from a check as acceptance and anything else as the error
    // message to print.
    app.add_option("--latency", latency, "reply latency in milliseconds: MS, or LO-HI")
        ->check([](const std::string& text) {
            return ParseLatency(text) ? std::string() : "expected MS or LO-HI, 0..2000";
        });
    app.add_option("--disconnect-every", o.disconnectEverySeconds,
                   "the processor drops the link after this many seconds on one connection")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--change-every", o.changeEverySeconds,
                   "the processor changes a value a page shows on its own this often, in seconds "
                   "(as its front panel or another program would), and reports it")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--outage-changes", o.outageChanges,
                   "values the processor changes while the link is down, unreported")
        ->check(CLI::Range(0, 275));
    app.add_option("--clamp", clamps,
                   "SLOT:LIMIT: the processor stores at most LIMIT in SLOT (repeatable)")
        ->check([](const std::string& text) {
            return ParseClampLimit(text) ? std::string() : "expected SLOT:LIMIT, slot 0..274";
        });
    app.add_option("--clamp-echo", clampEcho,
                   "what the confirmation of a clamped write carries: stored or sent")
        ->check(CLI::IsMember({"stored", "sent"}))
        ->capture_default_str();
    app.add_option("--converge", o.convergeSeconds,
                   "seconds within which every shown slot must show what the processor holds, "
                   "once the user stops with the link up")
        ->check(CLI::Range(1.0, 600.0))
        ->capture_default_str();
    app.add_option("--seed", o.seed, "seed of the faults and of the user's actions")
        ->capture_default_str();
    app.add_option("--quiet", o.quietSeconds, "seconds the link settles before the final checks")
        ->check(CLI::Range(1.0, 600.0))
        ->capture_default_str();
    app.add_option("--reconnect-goal", o.reconnectGoalSeconds,
                   "seconds a reconnection may take beyond the link's own pauses")
        ->capture_default_str();
    app.add_option("--hang", o.hangSeconds, "seconds after which a missing link counts as hung")
        ->check(CLI::Range(5.0, 3600.0))
        ->capture_default_str();
    app.add_option("--rss-growth", o.rssGrowthMiB, "MiB the resident memory may grow")
        ->capture_default_str();
    app.add_flag("--verbose", o.verbose, "print every reconnection and finding");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Printing the help or the error is left to the library, which returns zero for a help
        // request. Every other code becomes 2, which keeps an unusable command line apart from a
        // failed soak, which ends with 1.
        exitCode = app.exit(error) == 0 ? 0 : 2;
        return std::nullopt;
    }
    // The option checks have already accepted these texts, so both conversions hold a value to
    // dereference.
    std::tie(o.latencyMinMs, o.latencyMaxMs) = *ParseLatency(latency);
    for (const std::string& text : clamps) o.clamps.push_back(*ParseClampLimit(text));
    // The option admits only stored and sent, so any other text than stored means sent here.
    o.clampEchoesStored = clampEcho == "stored";
    return o;
}

}  // namespace qv::soak
