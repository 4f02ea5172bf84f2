#include "cli/cli_host.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv {
namespace {

// The progress bar belongs on a terminal only, and never when quiet.
TEST(CliHostTest, TheProgressBarShowsOnlyOnATerminalAndNotWhenQuiet) {
    struct Case {
        bool terminal;
        bool quiet;
        bool bar;
    };
    for (const Case c :
         {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        std::ostringstream err;
        CliHost host(err, CliHost::Options{c.terminal, c.quiet});
        host.ShowProgress(275, "Read Device Data:%5.0f %%");
        host.SetProgress(137);
        EXPECT_EQ(err.str().find("Read Device Data:   50 %") != std::string::npos, c.bar)
            << c.terminal << c.quiet;
        host.HideProgress();
    }
}

// Outside a job every notice is printed; a quiet job's notices wait for its outcome and are
// printed only when it failed. Advice is left out when quiet.
TEST(CliHostTest, AQuietJobPrintsItsNoticesOnlyWhenItFails) {
    std::ostringstream err;
    CliHost host(err, CliHost::Options{false, true});
    host.ShowAdvice("a hint");
    host.ShowMessage(MB_OK, "Equipment model is wrong!", {});
    EXPECT_EQ(err.str(), "Equipment model is wrong!\n");
    EXPECT_EQ(host.BoxCount(), 1U);

    host.BeginJob();
    host.ShowMessage(MB_OK, "/data/Show", "Save successfully!");
    host.JobFinished(JobOutcome{JobRequest::SavePreset("Show"),
                                JobResult::kDone,
                                JobRefusal::kNone,
                                "/data/Show",
                                {Txt::SaveSuccessfully}});
    EXPECT_EQ(err.str(), "Equipment model is wrong!\n");

    host.BeginJob();
    host.ShowMessage(MB_OK, "No files。", {});
    host.JobFinished(JobOutcome{JobRequest::LoadPreset("Missing"),
                                JobResult::kRefused,
                                JobRefusal::kNoFile,
                                {},
                                {Txt::NoFiles}});
    EXPECT_EQ(err.str(), "Equipment model is wrong!\nNo files。\n");
    ASSERT_EQ(host.OutcomeCount(), 2U);
    EXPECT_EQ(host.Outcome(1)->refusal, JobRefusal::kNoFile);
    EXPECT_FALSE(host.Outcome(2));
}

}  // namespace
}  // namespace qv
