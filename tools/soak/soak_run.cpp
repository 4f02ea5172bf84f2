/*
 * Runs one soak from setup to verdict: the engine is linked to the virtual processor through a
 * face, a simulated user edits while faults are injected, and the findings become one PASS or FAIL
 * line. The ledger is fed from both ends, by the link's callbacks and by the frames the processor
 * receives, and these are connected before the engine starts. A watch thread times the outages
 * while the calling thread edits, judges and checks. Shutdown runs in the order engine, watch,
 * face.
 */
#include "tools/soak/soak_run.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "link/frame.h"
#include "link/link_engine.h"
#include "platform/os/folders.h"
#include "tools/soak/convergence_judge.h"
#include "tools/soak/liveness_watch.h"
#include "tools/soak/process_usage.h"
#include "tools/soak/processor_line.h"
#include "tools/soak/soak_host.h"
#include "tools/soak/soak_screen.h"
#include "tools/soak/soak_user.h"
#include "tools/soak/write_ledger.h"

namespace qv::soak {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCheckEvery = std::chrono::seconds(1);
constexpr auto kFirstLinkLimit = std::chrono::seconds(60);
// Threads and descriptors may come and go while a connection is made; they are compared once the
// link is up and has served a while.
constexpr auto kUsageSettle = std::chrono::seconds(2);

// Presets the soak saves go to a folder of its own, removed at the end.
class ScratchFolders {
  public:
    ScratchFolders() {
        const char* base = std::getenv("TMPDIR");
        // Only an absolute TMPDIR is used; otherwise the folder goes under /tmp. The name is
        // filled in place by mkdtemp, which is why the pattern is a writable string.
        std::string pattern =
            std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/qv-soak-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;  // Ready() says so
        // Set only after the folder exists, so an empty path marks the failure and keeps the
        // destructor from removing anything.
        path_ = pattern + "/";
        std::error_code error;
        std::filesystem::create_directories(path_ + "program/", error);
        OverrideFolders(path_ + "program/", path_ + "user/");
    }
    bool Ready() const { return !path_.empty(); }
    ~ScratchFolders() {
        // The overrides are taken back before the tree is deleted, so they do not point at a
        // removed folder.
        OverrideFolders(std::nullopt, std::nullopt);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

  private:
    std::string path_;
};

Faults FaultsOf(const SoakOptions& o) {
    Faults f;
    f.dropProbability = o.dropProbability;
    f.corruptProbability = o.corruptProbability;
    f.inboundDropProbability = o.inboundDropProbability;
    f.inboundCorruptProbability = o.inboundCorruptProbability;
    // Each reply's latency is drawn within the range (one value when both ends are equal).
    f.latencyMs = o.latencyMinMs;
    f.latencyMaxMs = o.latencyMaxMs;
    // Adding a half rounds to the nearest millisecond where the cast alone would cut off: 0.0007 s
    // becomes 1 ms, and 0 stays 0.
    f.disconnectEveryMs = static_cast<int>(o.disconnectEverySeconds * 1000 + 0.5);
    f.ownChangeEveryMs = static_cast<int>(o.changeEverySeconds * 1000 + 0.5);
    f.outageChanges = o.outageChanges;
    f.clamps = o.clamps;
    f.clampEchoesStored = o.clampEchoesStored;
    f.seed = o.seed;
    return f;
}

// Works on its own copy, as sorting would reorder the caller's list. An even count takes the upper
// of the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Text beyond 95 characters is cut off. The pattern and the argument types must agree, since the
// pattern is passed on as a plain pointer.
template <typename... Numbers>
std::string Format(const char* pattern, Numbers... numbers) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, numbers...);
    return text;
}

// The program's table against the processor, where nothing is left to write.
int TableMismatches(const LinkContext& link, const SlotValues& held, std::ostream& log) {
    int mismatches = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        // A slot with a write still pending may rightly differ from the processor; the mode
        // command and keep-alive slots are left out altogether.
        if (s == kSlotModeCommand || s == kSlotKeepAlive || link.table[s].IsPending()) continue;
        if (link.table[s].Low16() == held[static_cast<std::size_t>(s)]) continue;
        // The log gets the first five, but counting goes on: eight mismatches print five lines and
        // return 8.
        if (++mismatches <= 5) {
            log << "the program shows " << link.table[s].Low16() << " in slot " << s
                << ", the processor holds " << held[static_cast<std::size_t>(s)] << '\n';
        }
    }
    return mismatches;
}

// Cuts off fractions of a millisecond, unlike the rounding in FaultsOf: 0.0127 s gives 12 ms.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

// One check of the judge, timed from the user's last edit or the link's return, whichever came
// later; the link going down while it waits interrupts it.
void Judge(ConvergenceJudge& judge, const std::string& when, const SoakOptions& options,
           const LivenessWatch& watch, const VirtualProcessor& sim, const SoakUser& user) {
    // Noted before the wait, so a connection that ends interrupts the check even if the watch,
    // which looks only every few milliseconds, has not seen it yet.
    const std::uint64_t ended = sim.ConnectionsEnded();
    Clock::time_point since = user.LastEdit();
    const auto reconnects = watch.GetSummary().reconnects;
    // Otherwise the outage would use up the limit. With the last edit at 10 s, the link back at 18
    // s and a limit of 10 s, the deadline is 28 s and not 20 s.
    if (!reconnects.empty()) since = std::max(since, reconnects.back().at);
    judge.Check(when, since, Millis(options.convergeSeconds),
                [&] { return watch.Up() && sim.ConnectionsEnded() == ended; });
}

}  // namespace

int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& log) {
    ScratchFolders folders;
    if (!folders.Ready()) {
        log << "qv418n-soak: cannot make a scratch folder for the presets\n";
        return 1;
    }
    VirtualProcessor sim;
    sim.SetFaults(FaultsOf(options));
    std::unique_ptr<SoakFace> face = SoakFace::Make(options.face, sim);
    std::string error;
    if (!face->Start(error)) {
        log << "qv418n-soak: " << error << '\n';
        return 1;
    }

    // Locals are destroyed in reverse order, so the engine, declared further down, goes before the
    // context, screen, host and ledger it works with.
    LinkContext link;
    SoakScreen screen(link);
    SoakHost host(screen);
    WriteLedger ledger(link, options.clamps);
    ConvergenceJudge judge(screen, [&] { return sim.Values(); }, log);
    sim.SetOwnChangeObserver(
        [&](const OwnChange& change) { ledger.OnOwnChange(change.slot, change.value); });
    link.host = &host;
    link.writeConfirmed = [&](int slot) { ledger.OnConfirmed(slot); };
    link.writeGivenUp = [&](int slot) { ledger.OnGivenUp(slot); };
    sim.SetFrameObserver([&](const ReceivedFrame& frame) {
        if (frame.command != kCmdWriteParams) return;
        // The payload is read as groups of four bytes, slot then value, both big-endian: 00 07 01
        // 2C is value 300 for slot 7. The bound leaves out an incomplete group at the end.
        for (std::size_t g = 0; g + 4 <= frame.payload.size(); g += 4) {
            ledger.OnProcessorWrite(
                static_cast<int>(GetBigEndian16(&frame.payload[g])),
                static_cast<std::uint16_t>(GetBigEndian16(&frame.payload[g + 2])));
        }
    });

    LinkEngine::Options engineOptions;
    LinkEngine engine(
        link,
        [&](const LinkEngine::LinkChoice&, LinkEvents& events) {
            return face->MakeConnector(events);
        },
        engineOptions);
    // Over TCP the link notices a lost connection only once its reply time-out has passed in
    // silence (then it reconnects within the send that found it).
    const double noticeSeconds =
        options.face == Face::kTcp ? TimingForMode(kLinkNetwork).ReplyTimeout / 1000.0 : 0.0;
    // Without the verbose option the log pointer is null: the watch still counts, but prints
    // nothing.
    LivenessWatch watch(engine, link, sim, *face,
                        {options.reconnectGoalSeconds, options.hangSeconds, noticeSeconds},
                        options.verbose ? &log : nullptr);
    // Started before the engine, so its baseline precedes the first connection and a loss during
    // the first setup is seen too.
    watch.Start();
    engine.StartLink();

    bool failed = false;
    ProcessUsage start{};
    // When this fails, the editing and the judge are skipped, but the final checks, the shutdown
    // and the summary line still run, with the starting usage left at zeros.
    if (!watch.WaitUp(kFirstLinkLimit)) {
        log << "the link never came up\n";
        failed = true;
    } else {
        std::this_thread::sleep_for(kUsageSettle);
        start = ReadProcessUsage();
    }

    SoakUser user(engine, link, sim, host, screen, ledger, watch, options.seed, log,
                  options.verbose);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(options.minutes * 60));
    auto nextCheck = Clock::now() + kCheckEvery;
    std::size_t reconnectsJudged = 0;
    while (!failed && Clock::now() < end) {
        // The end time is looked at only between passes, so a long action or a judge's wait can
        // run past it.
        user.Act();
        // After each reconnection, once the link serves again, the user pauses for the judge.
        if (const std::size_t n = watch.GetSummary().reconnects.size(); n > reconnectsJudged) {
            // Several reconnections since the last pass share one check: going from 2 to 5 gives a
            // single one, named after reconnection 5.
            reconnectsJudged = n;
            Judge(judge, "after reconnection " + std::to_string(n), options, watch, sim, user);
        }
        if (Clock::now() >= nextCheck) {
            // The flag is false while the user is still editing; the check after the quiet period
            // passes true.
            for (const std::string& finding : ledger.Check(sim.Values(), false)) {
                log << finding << '\n';
            }
            // Counted from now and not from the missed time, so a long pass is not followed by a
            // burst of checks.
            nextCheck = Clock::now() + kCheckEvery;
        }
    }

    // The user stops: no more disconnects, the other faults stay. The judge looks once the link
    // serves. Then the quiet period, without the processor's own changes, for the final checks
    // of the writes and of the table.
    Faults quiet = FaultsOf(options);
    quiet.disconnectEveryMs = 0;
    sim.SetFaults(quiet);
    const auto hang = Millis(options.hangSeconds);
    // Without any reconnection this is the only check of the judge, and a run with no check at all
    // fails.
    if (!failed && watch.WaitUp(hang)) Judge(judge, "at the end", options, watch, sim, user);
    quiet.ownChangeEveryMs = 0;
    sim.SetFaults(quiet);
    std::this_thread::sleep_for(std::chrono::duration<double>(options.quietSeconds));
    const bool settled = user.WaitSettled(hang);
    if (!settled) log << "the link did not settle after the quiet period\n";
    // One snapshot serves both the ledger and the table, so the two are compared with the same
    // state of the processor.
    const SlotValues held = sim.Values();
    for (const std::string& finding : ledger.Check(held, true)) log << finding << '\n';
    // Zero here for an unsettled link says nothing about the table; such a run fails through the
    // hang condition below.
    const int mismatches = settled ? TableMismatches(link, held, log) : 0;
    // Read while the engine, the watch and the face still run, as they did for the first reading;
    // after the shutdown the thread and descriptor counts could not be compared.
    const ProcessUsage finish = ReadProcessUsage();

    const auto stopStart = Clock::now();
    engine.StopLink();
    const double stopSeconds = std::chrono::duration<double>(Clock::now() - stopStart).count();
    // The watch must end before the face stops, because its thread keeps tending the face and
    // would open a closed pseudo-terminal again.
    watch.Stop();
    face->Stop();

    const WriteLedger::Counts c = ledger.GetCounts();
    const LivenessWatch::Summary live = watch.GetSummary();
    const SoakUser::JobCounts jobs = user.Jobs();
    std::vector<double> times, excess;
    for (const auto& r : live.reconnects) {
        times.push_back(r.seconds);
        // The wait is never longer than the outage, so this is not negative: 4 s with 1.5 s of
        // waits leaves 2.5 s.
        excess.push_back(r.seconds - r.waitSeconds);
    }
    // Converted before subtracting, since the counts are unsigned and memory may shrink: from
    // 20480 to 18432 KiB is a growth of -2 MiB, which stays within the allowance.
    const double rssGrowthMiB =
        (static_cast<double>(finish.rssKiB) - static_cast<double>(start.rssKiB)) / 1024.0;
    // Threads and descriptors must match exactly, so fewer at the end fails as well as more.
    const bool leaked = finish.threads != start.threads || finish.fds != start.fds ||
                        rssGrowthMiB > options.rssGrowthMiB;
    // A stop of the engine that takes longer than 2.5 s counts as a hang too.
    const bool hung = live.hangs > 0 || jobs.hung > 0 || !settled || stopSeconds > 2.5;
    const ConvergenceJudge::Summary verdicts = judge.GetSummary();
    // Writes given up, slow reconnections and jobs not done or skipped are printed below but do
    // not fail the run by themselves.
    failed = failed || c.lost > 0 || c.unmade > 0 || ledger.Unsettled() > 0 || mismatches > 0 ||
             jobs.mismatched > 0 || verdicts.diverged > 0 || verdicts.checks == 0 || hung ||
             leaked;

    // Without reconnections the medians and maxima print as zero.
    out << "soak " << FaceName(options.face) << ' ' << Format("%.1f min", options.minutes)
        << " seed " << options.seed << ": writes " << c.made << " (superseded " << c.superseded
        << ") confirmed " << c.confirmed << " given up " << c.givenUp << " lost " << c.lost
        << " unmade " << c.unmade << " diverged " << verdicts.diverged << " | checks "
        << verdicts.checks << " converged " << verdicts.converged << " interrupted "
        << verdicts.interrupted << Format(" longest convergence %.2f s", verdicts.longestSeconds)
        << " | processor changes "
        << sim.OwnChangesReported() << " reported " << sim.OwnChangesSilent() << " unreported"
        << " | reconnects " << live.reconnects.size()
        << Format(" median %.2f s max %.2f s", Median(times),
                  times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()))
        << Format(" (beyond the link's own waits median %.2f s max %.2f s)", Median(excess),
                  excess.empty() ? 0.0 : *std::max_element(excess.begin(), excess.end()))
        << " slow " << live.slow << " hangs " << live.hangs << " | jobs " << jobs.asked
        << " not done " << jobs.failed << " wrong " << jobs.mismatched << " hung " << jobs.hung
        << " skipped " << jobs.skipped
        << Format(" | RSS %.1f->%.1f MiB", start.rssKiB / 1024.0, finish.rssKiB / 1024.0)
        << " | fds " << start.fds << "->" << finish.fds << " | threads " << start.threads << "->"
        << finish.threads << Format(" | stop %.2f s", stopSeconds) << " | "
        << (failed ? "FAIL" : "PASS") << std::endl;
    return failed ? 1 : 0;
}

}  // namespace qv::soak
