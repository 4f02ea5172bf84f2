/*
 * Pins how assignments written as text become processor slot values, and how slot values read back
 * as names and units. Most edits start from the factory values through one helper, so a test
 * states just what it changes; the joint test brings its own starting values. An edit is judged as
 * a whole: a problem makes it fail with the starting values intact, while snapped and skipped
 * lines are notes on an edit that still succeeds. The later tests turn name patterns into lines of
 * the setting table, and two sets of values into a list of named differences.
 */
#include "tuning/tuning_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "params/slot_map.h"
#include "tests/tuning/tuning_samples.h"
#include "tuning/name_lookup.h"
#include "tuning/tuning_diff.h"

namespace qv::tuning {
namespace {

using namespace slot_map;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

EditResult Edit(std::vector<Assignment> assignments, EditOptions options = {}) {
    return ApplyAssignments(assignments, test::FactoryValues(), options);
}

// Drops the line numbers, so a test that cares about them has to check the notes' line fields
// separately.
std::vector<std::string> Texts(const std::vector<EditNote>& notes) {
    std::vector<std::string> texts;
    for (const EditNote& note : notes) texts.push_back(note.text);
    return texts;
}

TEST(TuningEdit, SettingsAndGroupsLandOnTheirSlots) {
    const EditResult result = Edit({{"out1.band3.gain", "-2.5dB"},
                                    {"OUT2.Band1", "lowshelf 48.5Hz +4.5dB Q0.71"},
                                    {"out1.hpf", "LR24 80.2Hz"},
                                    {"out2.lpf.slope", "12"},
                                    {"route.in2.out1", "on"},
                                    {"master.on", "off"},
                                    {"fbs.shift", "on 2.5Hz"}});
    // The message is evaluated only when the assertion fails, so the [0] never reads an empty list
    // on success. It does rely on a failed edit naming at least one problem.
    ASSERT_TRUE(result.ok) << Texts(result.problems)[0];
    const TuningValues& v = result.values;
    // Gains are stored in tenths of a dB around 500: -2.5dB gives 500 - 25 = 475, and +4.5dB below
    // gives 545.
    EXPECT_EQ(v[BandGainSlot(0, 2)], 475);
    EXPECT_EQ(v[BandShapeSlot(1, 0)], kShapeLowShelf);
    // A frequency with a tenth is stored in tenths of a Hz with the top bit set: 48.5Hz becomes
    // 485 plus 0x8000. Q is stored in hundredths, so 0.71 becomes 71.
    EXPECT_EQ(v[BandFreqSlot(1, 0)], 0x8000 + 485);
    EXPECT_EQ(v[BandGainSlot(1, 0)], 545);
    EXPECT_EQ(v[BandQSlot(1, 0)], 71);
    EXPECT_EQ(v[HighPassKindSlot(0)], 24);
    EXPECT_EQ(v[HighPassFreqSlot(0)], 0x8000 + 802);
    EXPECT_EQ(v[LowPassKindSlot(1)], 9);  // Butterworth 12: the factory's type kept
    EXPECT_EQ(v[RouteSlot(1, 0)], 25601);
    EXPECT_EQ(v[kSlotMasterVolume], 80);
    EXPECT_EQ(v[kSlotShiftOn], 1);
    EXPECT_EQ(v[kSlotShiftAmount], 25);
    // One changed slot for each of the twelve checked above, which shows that no assignment
    // spilled into a slot it did not name.
    EXPECT_EQ(ChangedSlots(test::FactoryValues(), v).size(), 12u);
}

// One refused value and nothing is kept; every refusal is named, with its line.
TEST(TuningEdit, RefusesAllOrNothing) {
    const EditResult result = Edit({{"out1.band3.gain", "-2.5dB", 1},
                                    {"out1.band3.freq", "1200Hz", 2},
                                    {"out1.band3.gian", "0dB", 3},
                                    {"out1.band4", "peak 1kHz", 4},
                                    {"out1.limiter.threshold", "20dBu", 5},
                                    {"out1.band3.gain", "-3dB", 6},
                                    {"slot.159", "2", 7},
                                    {"slot.41", "520", 8},
                                    {"out1.mute", "on", 9},
                                    {"joint", "maybe", 10}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.values, test::FactoryValues());
    EXPECT_THAT(
        Texts(result.problems),
        ElementsAre(
            "out1.band3.freq: '1200Hz' lies between 1.182kHz and 1.217kHz (--snap takes the "
            "nearer)",
            HasSubstr("unknown setting 'out1.band3.gian'; nearest: out1.band3.gain"),
            HasSubstr("out1.band4 takes 4 values, SHAPE FREQ GAIN Q (e.g. peak"),
            "out1.limiter.threshold: '20dBu' is out of range: -30.0dBu .. +6.0dBu",
            "out1.band3.gain is set twice (lines 1 and 6)",
            "slot.159 is the processor's current mode: recall and store change it",
            HasSubstr("no setting 'slot.41': slot 41 is out1.band1.gain"),
            HasSubstr("the processor has no mute per output"),
            "joint: cannot read 'maybe' as on or off"));
    std::vector<int> lines;
    for (const EditNote& note : result.problems) lines.push_back(note.line);
    // Problems come in the order of the lines, and a repeated name is reported at its second line,
    // 6, not at its first.
    EXPECT_THAT(lines, ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10));
}

// A text of nothing but wrong lines names the first twenty and counts the rest.
TEST(TuningEdit, NamesTwentyProblemsAndCountsTheRest) {
    std::vector<Assignment> wrong;
    for (int line = 1; line <= 1000; ++line) {
        // The remainder gives zero to six extra letters, so the same wrong names come back again
        // and again; each line still counts as a problem of its own.
        wrong.push_back({"out1.band3.gian" + std::string(static_cast<std::size_t>(line % 7), 'x'),
                         "0dB", line});
    }
    wrong.push_back({std::string(100000, 'q'), "1", 1001});
    const EditResult result = Edit(wrong);
    ASSERT_EQ(result.problems.size(), 21u);
    EXPECT_EQ(result.problems[19].line, 20);
    // 1001 lines are wrong and 20 are named, which leaves 981. The note with the count is the 21st
    // entry, after the named ones.
    EXPECT_EQ(result.problems[20].text, "and 981 more problems");
}

TEST(TuningEdit, SnapsAndSaysSo) {
    const EditResult result = Edit(
        {{"out1.band3.freq", "1.2kHz"}, {"out1.band4", "peak 1000 -2.54 1.44"}}, {.snap = true});
    ASSERT_TRUE(result.ok);
    // 1.2kHz lies 18Hz above 1.182kHz and 17Hz below 1.217kHz, so the upper step is nearer. This
    // one is stored in whole Hz, without the top bit that 48.5Hz gets.
    EXPECT_EQ(result.values[BandFreqSlot(0, 2)], 1217);
    // Each adjusted value gets a note of its own, so the single band4 line yields three. Its notes
    // carry the group's name, not that of the setting inside it.
    EXPECT_THAT(
        Texts(result.snaps),
        ElementsAre("out1.band3.freq: 1.2kHz taken as 1.217kHz", "out1.band4: 1000 taken as 990Hz",
                    "out1.band4: -2.54 taken as -2.5dB", "out1.band4: 1.44 taken as Q1.40"));
}

TEST(TuningEdit, ToAProcessorTheStateLinesAreLeftOut) {
    const EditResult result = Edit(
        {{"slot.0", "4000"}, {"fbs.clear", "yes"}, {"fbs.inuse", "L1 R1"}, {"fbs.points", "20"}},
        {.toProcessor = true});
    ASSERT_TRUE(result.ok);
    EXPECT_THAT(Texts(result.skipped), ElementsAre("slot.0", "fbs.clear", "fbs.inuse"));
    // The points line is the only one of the four to reach the values; the three skipped ones
    // leave their slots at the factory's setting and do not fail the edit.
    EXPECT_THAT(ChangedSlots(test::FactoryValues(), result.values),
                ElementsAre(std::pair(kSlotNotchPoints, 20)));
    // Left out, but read: a line that cannot be read still refuses the whole.
    EXPECT_FALSE(Edit({{"fbs.inuse", "many"}}, {.toProcessor = true}).ok);
    // Named on their own, they are written like any other.
    EXPECT_EQ(Edit({{"fbs.clear", "yes"}}).values[kSlotClearNotches], 1);
}

// "joint = on" makes output 2 follow output 1, as the switch does: what is set on either side
// goes to both, the rest of output 1 is copied.
TEST(TuningEdit, JointMakesOutput2FollowOutput1) {
    TuningValues before = test::FactoryValues();
    before[BandGainSlot(1, 5)] = 300;  // output 2 differs ...
    before[LimiterRatioSlot(1)] = 40;
    // Calls the function directly because the helper would start from the factory values and lose
    // the two differences set up above.
    const EditResult result = ApplyAssignments(
        std::vector<Assignment>{
            {"joint", "on"}, {"out1.band1.gain", "+3dB"}, {"out2.band2.gain", "-6dB"}},
        before);
    ASSERT_TRUE(result.ok);
    const TuningValues& v = result.values;
    EXPECT_EQ(v[BandGainSlot(1, 5)], 500);  // ... and takes output 1's values
    EXPECT_EQ(v[LimiterRatioSlot(1)], v[LimiterRatioSlot(0)]);
    // +3dB is 500 + 30 = 530 and is copied from output 1 to output 2. The -6dB, 500 - 60 = 440,
    // goes the other way because it was set on output 2.
    EXPECT_EQ(v[BandGainSlot(0, 0)], 530);
    EXPECT_EQ(v[BandGainSlot(1, 0)], 530);
    EXPECT_EQ(v[BandGainSlot(0, 1)], 440);  // set on output 2, followed by output 1
    EXPECT_EQ(v[BandGainSlot(1, 1)], 440);
    EXPECT_TRUE(JointIsOn(v));

    // With both sides set to different filters neither can follow the other, so the edit is
    // refused instead of letting the later line win.
    const EditResult split =
        Edit({{"joint", "on", 1}, {"out1.hpf", "LR24 80.2Hz", 2}, {"out2.hpf", "LR12 80.2Hz", 3}});
    EXPECT_FALSE(split.ok);
    EXPECT_THAT(Texts(split.problems),
                ElementsAre("joint = on, but out1.hpf and out2.hpf are set differently"));

    // Off only stops the following: nothing changes.
    EXPECT_EQ(ApplyAssignments(std::vector<Assignment>{{"joint", "off"}}, before).values, before);
}

TEST(TuningSelection, NamesPatternsAndStartsOfNames) {
    auto lines = [](std::vector<std::string> patterns) {
        std::vector<std::string> names;
        const Selection selection = SelectNames(patterns);
        for (const NameTarget& line : SelectedLines(selection)) {
            const SettingTable& table = SettingTable::Get();
            // The index counts within the groups or within the settings, depending on the flag;
            // reading it from the other table would give an unrelated name.
            names.push_back(line.group ? table.Groups()[line.index].name
                                       : table.Settings()[line.index].name);
        }
        return names;
    };
    // The name of a whole group selects its one group line, not the separate settings inside it.
    EXPECT_THAT(lines({"out1.band3"}), ElementsAre("out1.band3"));
    EXPECT_THAT(lines({"out1.band3.gain", "OUT1.band3.Q"}),
                ElementsAre("out1.band3.gain", "out1.band3.q"));
    EXPECT_EQ(lines({"out1.*.gain"}).size(), 15u);
    // Each ? stands for exactly one character, so band1? matches band10 to band15 but not band1:
    // six bands on two outputs make 12.
    EXPECT_EQ(lines({"out?.band1?.q"}).size(), 12u);
    EXPECT_THAT(lines({"route"}), ElementsAre("route.in1.out1", "route.in1.out2", "route.in2.out1",
                                              "route.in2.out2"));
    const std::vector<std::string> out1 = lines({"out1"});
    EXPECT_EQ(out1.size(), 19u);  // eq, hpf, lpf, limiter and 15 bands
    EXPECT_EQ(out1[1], "out1.hpf");
    // In table order, each once, whatever the order asked.
    EXPECT_THAT(lines({"fbs.shift.freq", "master.volume", "fbs.shift"}),
                ElementsAre("master.volume", "fbs.shift"));
    EXPECT_EQ(lines({"slot.*"}).size(), 123u - 2u);  // the modes only by their names
    const Selection none = SelectNames({"out3.*", "out1.band3.gain"});
    // A pattern that matches nothing is handed back by name, and the one that did match is not
    // listed with it.
    EXPECT_THAT(none.unmatched, ElementsAre("out3.*"));
}

TEST(TuningDiff, NamesWhatDiffersInUnits) {
    // The empty second member means that no setting is singled out, so the whole set of values is
    // compared.
    TuningSide a{test::FactoryValues(), {}};
    TuningSide b = a;
    b.values[BandGainSlot(0, 2)] = 475;
    b.values[kSlotCurrentMode] = 3;
    b.values[kSlotNotchPointsInUse] = 0x0102;
    b.values[200] = 7;
    const std::vector<Difference> differences = DiffTunings(a, b);
    ASSERT_EQ(differences.size(), 4u);
    EXPECT_EQ(differences[0].name, "out1.band3.gain");
    EXPECT_EQ(differences[0].a, "0.0dB");
    EXPECT_EQ(differences[0].b, "-2.5dB");
    EXPECT_TRUE(differences[0].counted);
    EXPECT_EQ(differences[1].name, "fbs.inuse");
    // The notches in use and the current mode are listed but not counted, so a caller asking
    // whether two tunings differ must look at this flag and not at the size of the list.
    EXPECT_FALSE(differences[1].counted);
    EXPECT_EQ(differences[2].name, "slot.159");
    EXPECT_FALSE(differences[2].counted);
    EXPECT_EQ(differences[3].name, "slot.200");
    EXPECT_TRUE(differences[3].counted);
    // Output 2 made equal to output 1 (the routes too) reads as "joint" on.
    TuningSide joined = a;
    joined.values[slot_map::RouteSlot(0, 1)] = joined.values[slot_map::RouteSlot(0, 0)];
    joined.values[slot_map::RouteSlot(1, 1)] = joined.values[slot_map::RouteSlot(1, 0)];
    const std::vector<Difference> routes = DiffTunings(a, joined);
    // Two slots changed but three lines come back: joint is derived from the two outputs being
    // equal and is listed first.
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0].name, "joint");
    EXPECT_EQ(routes[0].b, "on");

    // A text states only what it names.
    TuningSide text{b.values, std::vector<bool>(SettingTable::Get().Settings().size(), false)};
    (*text.stated)[*SettingTable::Get().FindSetting("out1.band3.q")] = true;
    // The other side is all zeros and so differs nearly everywhere, but one setting is stated and
    // only that one is compared. Its zero is shown as raw:0 instead of as a Q.
    const std::vector<Difference> fromText = DiffTunings(text, TuningSide{{}, text.stated});
    ASSERT_EQ(fromText.size(), 1u);
    EXPECT_EQ(fromText[0].b, "raw:0");
    EXPECT_TRUE(DiffTunings(a, a).empty());
}

}  // namespace
}  // namespace qv::tuning
