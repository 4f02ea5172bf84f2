// The settings by name on preset files: params, get, set, export, apply and diff, run in-process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "params/slot_map.h"
#include "presets/preset_file.h"
#include "tests/cli/run_tool.h"
#include "tests/presets/temp_folder.h"
#include "tests/tuning/tuning_samples.h"

namespace qv {
namespace {

using test::Outcome;
using test::RunTool;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace slot_map;

using Values = std::array<std::int32_t, kPresetValueCount>;

// Each test gets a temporary folder holding a factory preset, m_site. Presets are written directly
// through PresetFile, the command runs in-process through RunTool, and the test then checks the
// exit status, the printed text and the file left behind. ReadPreset compares slot values after a
// successful write, while Bytes compares the raw file where a command must leave it untouched. The
// statuses expected here are 0 for success, 1 when diff finds a difference, 2 for input that
// cannot be taken, 4 for a missing file and 6 for a damaged preset.
class TuningCommandsTest : public ::testing::Test {
  protected:
    TuningCommandsTest() : m_site(Path("Site.keb")) { WritePreset(m_site, Factory()); }

    // The array is zeroed first, so a slot that the factory values do not reach holds 0 rather
    // than garbage.
    static Values Factory() {
        Values values{};
        const tuning::TuningValues factory = tuning::test::FactoryValues();
        std::copy(factory.begin(), factory.end(), values.begin());
        return values;
    }

    std::string Path(const std::string& name) const { return m_temp.Path() + name; }

    // ASSERT_EQ needs a function returning void. A failure leaves only this helper, so the calling
    // test still runs on with whatever file is there.
    static void WritePreset(const std::string& path, const Values& values) {
        PresetFile data;
        data.SetModel(5000);
        ASSERT_EQ(data.WritePresetFile(path, values), PresetResult::kOk);
    }

    // Returns a value, so it can only use EXPECT: after a failed read the test goes on and
    // compares whatever data holds.
    static Values ReadPreset(const std::string& path) {
        PresetFile data;
        EXPECT_EQ(data.ReadPresetFile(path), PresetResult::kOk);
        Values values{};
        std::copy_n(data.Values().begin(), values.size(), values.begin());
        return values;
    }

    // Binary mode keeps line ends untranslated, so equal strings mean equal files. A file that
    // cannot be opened gives an empty string.
    static std::string Bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::string Text(const std::string& name, const std::string& text) const {
        test::WriteText(Path(name), text);
        return Path(name);
    }

    // Must stay declared before m_site: members are built in declaration order, and m_site's
    // initialiser calls Path, which reads m_temp.
    test::TempFolder m_temp;
    std::string m_site;
};

// Export, then apply onto a blank preset: every slot comes back but the processor's mode slots,
// and diff then finds no difference of the tuning (it lists the mode slots as a comment).
TEST_F(TuningCommandsTest, ExportThenApplyOntoABlankPresetGivesEveryValueBack) {
    Values site = Factory();
    const tuning::TuningValues scrambled = tuning::test::ScrambledValues(7);
    // These slots have no named setting, so their values survive only if export writes them as
    // plain slots.
    for (int slot : {0, 7, 25, 168, 200, 270}) site[slot] = scrambled[slot];  // no page shows
    // Output and band indices count from 0, so this is out2.band5. The value has no shape name and
    // has to travel through the text in raw form.
    site[BandShapeSlot(1, 4)] = 0;                                            // no valid shape
    site[HighPassKindSlot(0)] = 24;
    site[LowPassFreqSlot(1)] = 1000;  // not on the ladder
    WritePreset(m_site, site);
    ASSERT_EQ(RunTool({"export", "--preset", m_site, "-o", Path("site.txt")}).status, 0);
    // The name is given without an extension; the steps below find the preset as blank.keb.
    ASSERT_EQ(RunTool({"preset", "write", Path("blank"), "--model", "5000"}).status, 0);

    const Outcome applied = RunTool({"apply", Path("site.txt"), "--preset", Path("blank.keb")});
    ASSERT_EQ(applied.status, 0) << applied.err;
    // The blank preset holds 0 in the filter's kind slot, which has no type name and is shown as
    // raw:0. The applied 24 reads as linkwitz.
    EXPECT_THAT(applied.out, HasSubstr("out1.hpf.type: raw:0 -> linkwitz\n"));
    EXPECT_THAT(applied.out, HasSubstr(" changed in " + Path("blank.keb") + ".\n"));
    Values expected = site;
    // Apply does not carry the two mode slots over, so they keep the blank preset's 0. That is why
    // diff below prints slot.159 as 1 -> 0, yet still returns 0.
    expected[kSlotCurrentMode] = 0;
    expected[kSlotModeCommand] = 0;
    EXPECT_EQ(ReadPreset(Path("blank.keb")), expected);

    const Outcome diff = RunTool({"diff", m_site, Path("blank.keb")});
    EXPECT_EQ(diff.status, 0) << diff.out;
    EXPECT_EQ(diff.out, "# slot.159: 1 -> 0  (not part of the tuning)\n");
    EXPECT_EQ(RunTool({"diff", Path("site.txt"), Path("blank.keb")}).status, 0);
}

TEST_F(TuningCommandsTest, GetPrintsNamesGroupsPatternsAndSlots) {
    const Outcome got =
        RunTool({"get", "--preset", m_site, "out1.band3", "out2.*.q", "master", "41"});
    ASSERT_EQ(got.status, 0) << got.err;
    // Slot 41 was asked for last but is printed ahead of the master settings, so the output does
    // not follow the order of the arguments. A bare slot number prints its raw value, without
    // spaces round the equals sign. The pattern out2.*.q must bring in the Q of a band and not its
    // gain.
    EXPECT_THAT(got.out,
                AllOf(HasSubstr("41=500\nmaster.volume = 80\nmaster.on = on\n"),
                      HasSubstr("\nout1.band3 = peak 48.5Hz 0.0dB Q1.40\n"),
                      HasSubstr("\nout2.band15.q = Q1.40\n"), Not(HasSubstr("out2.band1.gain"))));

    const Outcome json = RunTool({"get", "--preset", m_site, "--json", "out1.hpf", "joint"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto settings = nlohmann::json::parse(json.out).at("settings");
    // The group out1.hpf expands to type, slope and frequency, and joint makes the fourth. Joint
    // has no slot of its own, hence the null below.
    EXPECT_EQ(settings.size(), 4u);
    EXPECT_EQ(settings.at("out1.hpf.freq").at("value"), "20.0Hz");
    EXPECT_EQ(settings.at("out1.hpf.slope").at("raw"), 64);
    EXPECT_EQ(settings.at("out1.hpf.type").at("slot"), 23);
    EXPECT_TRUE(settings.at("joint").at("slot").is_null());

    // A misspelt name and a pattern without a match are both reported in the same run, so the
    // first error does not hide the second.
    const Outcome unknown = RunTool({"get", "--preset", m_site, "out1.band3.gian", "out3.*"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("unknown setting 'out1.band3.gian'; nearest: "
                                       "out1.band3.gain"));
    EXPECT_THAT(unknown.err, HasSubstr("no setting matches 'out3.*'"));
}

TEST_F(TuningCommandsTest, SetRewritesThePresetOrLeavesItAlone) {
    const Outcome set =
        RunTool({"set", "--preset", m_site, "out1.band3.gain=-2.5dB",
                 "out2.band1=lowshelf 98.7Hz +4.5dB Q0.71", "out1.hpf=LR24 80.2Hz", "200=530"});
    ASSERT_EQ(set.status, 0) << set.err;
    Values expected = Factory();
    // Gains are stored as 500 plus tenths of a decibel: -2.5dB gives 500 - 25 = 475, and +4.5dB
    // gives 545. Q is stored in hundredths, so 0.71 becomes 71.
    expected[BandGainSlot(0, 2)] = 475;
    expected[BandShapeSlot(1, 0)] = kShapeLowShelf;
    // Frequencies given in tenths of a hertz carry the top bit: 98.7Hz is 0x8000 + 987 = 32768 +
    // 987 = 33755. Without that bit the value is whole hertz, as with the 1217 further down.
    expected[BandFreqSlot(1, 0)] = 33755;
    expected[BandGainSlot(1, 0)] = 545;
    expected[BandQSlot(1, 0)] = 71;
    // One slot holds both type and slope, so LR24 becomes the single code 24.
    expected[HighPassKindSlot(0)] = 24;
    expected[HighPassFreqSlot(0)] = 0x8000 + 802;
    expected[200] = 530;
    EXPECT_EQ(ReadPreset(m_site), expected);

    // One value that cannot be taken, and the file stays as it was, byte for byte.
    const std::string before = Bytes(m_site);
    // The first assignment is valid and would change the gain if it were written on its own. Both
    // faulty ones must be named in a single run.
    const Outcome refused = RunTool({"set", "--preset", m_site, "out1.band3.gain=-3dB",
                                     "out1.band3.freq=1200Hz", "out1.limiter.ratio=200"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("out1.band3.freq: '1200Hz' lies between 1.182kHz and "
                                       "1.217kHz (--snap takes the nearer)"));
    EXPECT_THAT(refused.err, HasSubstr("out1.limiter.ratio: '200' is out of range: 1.0:1 .. "
                                       "100.0:1"));
    EXPECT_THAT(refused.err, HasSubstr("nothing written"));
    EXPECT_EQ(Bytes(m_site), before);

    const Outcome snapped =
        RunTool({"set", "--preset", m_site, "--snap", "out1.band3.freq=1200Hz"});
    ASSERT_EQ(snapped.status, 0) << snapped.err;
    // 1200 is 18 away from 1182 and 17 away from 1217, so the upper step wins. The replacement is
    // reported on the error stream although the command succeeds.
    EXPECT_THAT(snapped.err, HasSubstr("out1.band3.freq: 1200Hz taken as 1.217kHz"));
    EXPECT_EQ(ReadPreset(m_site)[BandFreqSlot(0, 2)], 1217);
}

TEST_F(TuningCommandsTest, ApplyRefusesWhatItCannotTakeAndWritesNothing) {
    const std::string before = Bytes(m_site);
    std::string binary = "out1.eq = on\nout1.eq = o";
    // The zero byte is appended separately because a string built from a literal would end at it.
    binary += '\0';
    struct Case {
        std::string text;
        int status;
        std::vector<const char*> says;
    };
    const Case cases[] = {
        {"fbs.points = 20\nout1.band3.gian = 0dB\n",
         2,
         {":2: unknown setting 'out1.band3.gian'; nearest: out1.band3.gain"}},
        {"fbs.points = 20\n# fine\nout1.eq\nout1.band4 = peak 1kHz\n",
         2,
         {":3: expected NAME = VALUE, found 'out1.eq'"}},
        {"fbs.points = 20\nout1.band4 = peak 1kHz\nfbs.depth = -40dB\n",
         2,
         {":2: out1.band4 takes 4 values", ":3: fbs.depth: '-40dB' is out of range"}},
        {"joint = on\nout1.band1.gain = 1dB\nout2.band1.gain = 2dB\n",
         2,
         {":1: joint = on, but out1.band1.gain and out2.band1.gain are set differently"}},
        {"out1.eq = off\nout1.eq = on\n", 2, {":2: out1.eq is set twice (lines 1 and 2)"}},
        {binary, 2, {":2: a binary byte (0x00)"}},
        {std::string(1 << 20, '#') + "\n", 2, {"larger than 1 MiB"}},
    };
    for (const Case& c : cases) {
        const std::string file = Text("bad.txt", c.text);
        const Outcome applied = RunTool({"apply", file, "--preset", m_site});
        // The text is cut to 60 characters so that a failure in the 1 MiB case does not flood the
        // log.
        EXPECT_EQ(applied.status, c.status) << c.text.substr(0, 60);
        for (const char* says : c.says) EXPECT_THAT(applied.err, HasSubstr(says));
        EXPECT_THAT(applied.err, HasSubstr("nothing written"));
        EXPECT_EQ(Bytes(m_site), before);
    }
    EXPECT_EQ(RunTool({"apply", Path("missing.txt"), "--preset", m_site}).status, 4);

    // A damaged preset is refused as it is everywhere (6), and stays as it was.
    std::string damaged = before;
    // Byte 300 takes the value of byte 20, or of byte 21 if it already equals byte 20. The file
    // keeps its length, so only its content is damaged.
    damaged[300] = damaged[300] == damaged[20] ? damaged[21] : damaged[20];
    test::WriteText(m_site, damaged);
    const Outcome onDamaged =
        RunTool({"apply", Text("good.txt", "fbs.points = 20\n"), "--preset", m_site});
    EXPECT_EQ(onDamaged.status, 6);
    EXPECT_THAT(onDamaged.err, HasSubstr("checksum mismatch or damaged file"));
    EXPECT_EQ(Bytes(m_site), damaged);
}

TEST_F(TuningCommandsTest, ApplyDryRunAndStandardInput) {
    const std::string before = Bytes(m_site);
    // The dash makes apply read the second argument of RunTool as standard input. The Q line
    // repeats the value already stored, so only the gain counts and the total is 1.
    const Outcome dry = RunTool({"apply", "-", "--preset", m_site, "--dry-run"},
                                "out1.band3.gain = -2.5dB\nout1.band3.q = Q1.40\n");
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "out1.band3.gain: 0.0dB -> -2.5dB\nDry run: 1 setting would change in " +
                           m_site + "; nothing written.\n");
    EXPECT_EQ(Bytes(m_site), before);
    // 1.4 and the stored Q1.40 are the same raw value, so the different spelling is no change.
    const Outcome none = RunTool({"apply", "-", "--preset", m_site}, "out1.band3.q = 1.4\n");
    EXPECT_EQ(none.out, "0 settings changed in " + m_site + ".\n");
    EXPECT_EQ(Bytes(m_site), before);  // nothing changed, nothing rewritten
}

TEST_F(TuningCommandsTest, DiffNamesWhatDiffersBetweenPresetsAndTexts) {
    Values other = Factory();
    other[BandGainSlot(0, 2)] = 475;
    // The high byte is the left count and the low byte the right one, so 0x0102 prints as L1 R2.
    // It is listed as a comment and does not count as a difference.
    other[kSlotNotchPointsInUse] = 0x0102;
    // This one slot yields two differences, type and slope. With the gain that makes the three
    // that the JSON form counts below.
    other[LowPassKindSlot(1)] = 25;
    const std::string otherPath = Path("Other.keb");
    WritePreset(otherPath, other);

    const Outcome diff = RunTool({"diff", m_site, otherPath});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out,
              "out1.band3.gain: 0.0dB -> -2.5dB\n"
              "out2.lpf.type: butterworth -> linkwitz\n"
              "out2.lpf.slope: off -> 24dB/oct\n"
              "# fbs.inuse: L0 R0 -> L1 R2  (not part of the tuning)\n");

    const Outcome json = RunTool({"diff", "--json", m_site, otherPath});
    EXPECT_EQ(json.status, 1);
    const auto document = nlohmann::json::parse(json.out);
    EXPECT_FALSE(document.at("equal"));
    EXPECT_EQ(document.at("differences").size(), 3u);
    EXPECT_EQ(document.at("differences")[0].at("b"), "-2.5dB");
    EXPECT_EQ(document.at("not_counted")[0].at("name"), "fbs.inuse");

    // A text states what it names; a preset is recognised by its content, whatever its name.
    const std::string text = Text("change.txt", "out1.band3 = peak 48.5Hz -2.5dB Q1.40\n");
    // The new name has no .keb extension, so the later diff can only recognise the preset by what
    // is in it.
    std::rename(otherPath.c_str(), Path("other-copy").c_str());
    // Only the four values named by the text are compared, and the text stands on the left because
    // it was given first.
    EXPECT_EQ(RunTool({"diff", text, m_site}).out, "out1.band3.gain: -2.5dB -> 0.0dB\n");
    const Outcome same = RunTool({"diff", text, Path("other-copy")});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    // Between two texts, a name that only one of them sets does count as a difference and is shown
    // as (not set).
    const Outcome texts = RunTool({"diff", text, Text("q.txt", "out1.band3.q = 2\n")});
    EXPECT_EQ(texts.status, 1);
    EXPECT_THAT(texts.out, HasSubstr("out1.band3.gain: -2.5dB -> (not set)\n"));
    EXPECT_THAT(texts.out, HasSubstr("out1.band3.q: Q1.40 -> Q2.00\n"));

    // Trouble is neither "equal" nor "different".
    EXPECT_EQ(RunTool({"diff", m_site, Path("missing.keb")}).status, 4);
    EXPECT_EQ(RunTool({"diff", m_site, Text("bad.txt", "out1.eq = maybe\n")}).status, 2);
}

TEST_F(TuningCommandsTest, ParamsListsEveryName) {
    const Outcome all = RunTool({"params"});
    ASSERT_EQ(all.status, 0);
    EXPECT_THAT(all.out, HasSubstr("NAME                    UNIT    SLOT   VALUES\n"));
    EXPECT_THAT(all.out, HasSubstr("\nout1.band3.gain         dB      49     -24.0dB..+12.0dB in "
                                   "steps of 0.1dB\n"));
    EXPECT_THAT(all.out,
                HasSubstr("\nout2.hpf                        31-32  KIND FREQ  (group)\n"));
    // The ranges add up to the plain slots counted below: 1 + 2 + 2 + 2 + 2 + 2 + 6 + 106 = 123.
    EXPECT_THAT(all.out, HasSubstr("\nslot.S                          S      0..65535  (S = 0, "
                                   "25-26, 29-30, 33-34, 37-38, 159-160, 162-167, 169-274;"));

    const Outcome json = RunTool({"params", "--json"});
    const auto list = nlohmann::json::parse(json.out);
    std::size_t settings = 0;
    // Entries of any other kind are left out of the total.
    for (const auto& entry : list) settings += entry.at("kind") == "setting" ? 1 : 0;
    EXPECT_EQ(settings, 281u);  // 158 named settings and 123 plain slots
    EXPECT_EQ(list[0].at("name"), "master.volume");
    EXPECT_EQ(list[0].at("slot"), 8);

    const Outcome some = RunTool({"params", "route.*"});
    EXPECT_EQ(std::count(some.out.begin(), some.out.end(), '\n'), 5);
    EXPECT_EQ(RunTool({"params", "nothing.here"}).status, 2);
}

TEST_F(TuningCommandsTest, APresetAndALinkTogetherAreRefused) {
    const std::string text = Text("t.txt", "out1.eq = on\n");
    const std::vector<std::vector<std::string>> commands{
        {"get", "out1.eq"}, {"set", "out1.eq=off"}, {"export"}, {"apply", text}};
    // Each command is copied, since the link goes in front of it and the preset behind it. The two
    // link arguments come first, so args[2] is the command's name in the failure messages.
    for (std::vector<std::string> args : commands) {
        args.insert(args.begin(), {"--link", "sim"});
        args.insert(args.end(), {"--preset", m_site});
        const Outcome both = RunTool(args);
        EXPECT_EQ(both.status, 2) << args[2];
        EXPECT_THAT(both.err, HasSubstr("either --preset or --link")) << args[2];
    }
}

}  // namespace
}  // namespace qv
