// Every item of the three pages against the slot the processor keeps it in, through the real
// main window and its real pages: a value in the slot shows on the item's own control, and the
// page's report of the item writes that value back to that slot and no other. Each item gets a
// value of its own, so that two items bound the wrong way round show on the wrong control and
// write the wrong slot.
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/band/band_strip.h"
#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "link/link_host.h"
#include "pages/window_messages.h"
#include "params/value_tables.h"
#include "tests/shell/shell_fixture.h"

namespace qv {
namespace {

using test::Flush;

// The entry a list's face shows.
QString EntryShown(const SkinComboBox* list) {
    return list->itemText(list->CurSel());
}

struct Row {
    std::string name;
    int page;
    int item;
    int slot;
    std::int32_t value;
    QString shown;                  // what the item's control shows for the value
    std::function<QString()> read;  // what it shows now
    bool written = true;            // the page's report writes the slot
    bool refreshed = true;          // the slot's value shows on the control
};

class ItemRoutingTest : public test::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        window = std::make_unique<MainWindow>(MakeOptions(kLinkAsleep));
        ASSERT_TRUE(window->OnInitDialog());
        window->show();
        Flush();
        ASSERT_TRUE(
            test::WaitUntil([this] { return window->CaptionButton(3)->ToggleState() != 0; }));
    }
    void TearDown() override {
        window.reset();
        ShellFixture::TearDown();
    }

    OutputPage* Out(int g) const { return static_cast<OutputPage*>(window->PageByNumber(g)); }
    MainPage* Main() const { return static_cast<MainPage*>(window->PageByNumber(5)); }

    std::vector<int> Pending() const {
        std::vector<int> pending;
        for (int i = 0; i < kSlotCount; ++i) {
            if (window->Link().table[i].IsPending()) pending.push_back(i);
        }
        return pending;
    }

    // Band b of output group g: slots 39 + 4b.. (group 0) and 99 + 4b.. (group 1) hold shape,
    // frequency, gain and Q; the items are b, 15 + b, 45 + b and 30 + b.
    void AddBandRows(std::vector<Row>& rows, int g) {
        const int base = g == 0 ? 39 : 99;
        for (int b = 0; b < 15; ++b) {
            BandStrip* strip = Out(g)->Strip(b);
            const std::string band = "out" + std::to_string(g + 1) + " band " + std::to_string(b);
            const int shape = (b + g) % 2 == 0 ? 5 : 6;  // every band starts peaking (7)
            rows.push_back({band + " shape", g, b, base + 4 * b, shape, QString::number(shape),
                            [strip] { return QString::number(strip->Type()); }});
            // Whole-hertz ladder entries, none a band's starting frequency.
            const int hz = static_cast<int>(FreqTable[95 + 5 * b + 2 * g]);
            rows.push_back({band + " frequency", g, 15 + b, base + 1 + 4 * b, hz,
                            QString::number(hz), [strip] { return strip->FieldText(1); }});
            const int gain10 = -123 + 17 * b + 3 * g;  // never 0 dB, where the bands start
            rows.push_back({band + " gain", g, 45 + b, base + 2 + 4 * b, 500 + gain10,
                            QString::number(gain10 / 10.0, 'f', 1),
                            [strip] { return strip->FieldText(0); }});
            const double q = QTable[23 + b + 15 * g];  // 1.5 .. 8.0; the bands start at 1.4
            rows.push_back({band + " Q", g, 30 + b, base + 3 + 4 * b,
                            static_cast<std::int32_t>(std::lround(q * 100)),
                            QString::number(q, 'f', 2), [strip] { return strip->FieldText(2); }});
        }
    }

    void AddOutputRows(std::vector<Row>& rows, int g) {
        OutputPage* out = Out(g);
        const std::string page = "out" + std::to_string(g + 1) + " ";
        const auto edit = [out](int j) {
            return [out, j] { return out->Edit(j)->InnerEdit()->text(); };
        };
        const auto list = [out](int i) { return [out, i] { return EntryShown(out->List(i)); }; };
        const auto lists = [out](int type, int slope) {
            return [out, type, slope] {
                return EntryShown(out->List(type)) + QLatin1Char(',') +
                       EntryShown(out->List(slope));
            };
        };
        const bool one = g == 0;
        rows.push_back({page + "equaliser on", g, 60, one ? 9 : 10, 0, QStringLiteral("2"),
                        [out] { return QString::number(out->Button(1)->ToggleState()); }});
        rows.push_back({page + "high-pass frequency", g, 78, one ? 24 : 32,
                        one ? 0x8000 + 206 : 0x8000 + 877,
                        one ? QStringLiteral("20.6") : QStringLiteral("87.7"), edit(0)});
        rows.push_back({page + "high-pass code", g, 79, one ? 23 : 31, one ? 42 : 30,
                        one ? QStringLiteral("bassel,6dB/Oct") : QStringLiteral("link_ri,48dB/Oct"),
                        lists(0, 1)});
        rows.push_back({page + "low-pass frequency", g, 80, one ? 28 : 36, one ? 5030 : 1019,
                        one ? QStringLiteral("5030") : QStringLiteral("1019"), edit(1)});
        rows.push_back({page + "low-pass code", g, 81, one ? 27 : 35, one ? 69 : 17,
                        one ? QStringLiteral("link_ri,OFF") : QStringLiteral("bassel,18dB/Oct"),
                        lists(2, 3)});
        rows.push_back({page + "limiter threshold", g, 84, one ? 18 : 22, one ? 380 : 420,
                        one ? QStringLiteral("-12.0 dBu") : QStringLiteral("-8.0 dBu"), edit(2)});
        rows.push_back({page + "limiter release", g, 85, one ? 16 : 20, one ? 50 : 120,
                        one ? QStringLiteral("5ms") : QStringLiteral("12ms"), edit(3)});
        rows.push_back({page + "limiter attack", g, 86, one ? 17 : 21, one ? 16 : 8,
                        one ? QStringLiteral("Atk*16") : QStringLiteral("Atk*8"), list(4)});
        rows.push_back({page + "limiter ratio", g, 87, one ? 15 : 19, one ? 45 : 120,
                        one ? QStringLiteral("4.5") : QStringLiteral("12.0"), edit(4)});
    }

    void AddMainRows(std::vector<Row>& rows) {
        MainPage* main = Main();
        const auto level = [main](int i) {
            return [main, i] { return main->LevelEdit(i)->InnerEdit()->text(); };
        };
        const auto list = [main](int i) { return [main, i] { return EntryShown(main->List(i)); }; };
        const auto button = [main](int i) { return [main, i] { return main->Button(i)->Text(); }; };
        rows.push_back({"route 1 to 1", 5, 0, 11, 30 * 256 + 1, QStringLiteral("30db"), level(0)});
        rows.push_back({"route 1 to 2", 5, 1, 13, 40 * 256 + 1, QStringLiteral("40db"), level(1)});
        rows.push_back({"route 2 to 1", 5, 2, 12, 50 * 256 + 1, QStringLiteral("50db"), level(2)});
        rows.push_back({"route 2 to 2", 5, 3, 14, 60 * 256 + 1, QStringLiteral("60db"), level(3)});
        rows.push_back({"notch pass", 5, 4, 1, 1, QStringLiteral("Notch OFF"), button(3)});
        rows.push_back({"notch points", 5, 5, 2, 17, QStringLiteral("17"), list(1)});
        rows.push_back({"detection speed", 5, 6, 3, 2, QStringLiteral("Slow"), list(3)});
        rows.push_back({"notch depth", 5, 7, 4, 380, QStringLiteral("-12db"), list(2)});
        rows.push_back({"frequency shift on", 5, 8, 5, 0, QStringLiteral("FBE OFF"), button(2)});
        rows.push_back({"frequency shift", 5, 9, 6, 25, QStringLiteral("2.5Hz"), list(0)});
        // A command: written, never shown.
        rows.push_back({"clear notch points", 5, 10, 7, 1, QString(), nullptr, true, false});
        // Shown only.
        rows.push_back(
            {"notch points in use", 5, 11, 168, 0x0305, QStringLiteral("Current L:3 R:5"),
             [main] { return main->Label(MainPage::kLabelNotchCounts)->Text(); }, false, true});
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ItemRoutingTest, EveryItemShowsItsSlotAndWritesIt) {
    std::vector<Row> rows;
    AddMainRows(rows);
    for (const int g : {0, 1}) {
        AddBandRows(rows, g);
        AddOutputRows(rows, g);
    }
    ASSERT_EQ(rows.size(), 12u + 2 * (60 + 9));
    ParamTable& table = window->Link().table;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.refreshed) {
            ASSERT_NE(r.read().toStdString(), r.shown.toStdString())
                << "not a distinguishing value";
            table[r.slot].value = r.value;
            PostMessage(window.get(), WM_LINK_NOTIFY, kNotifySlot, r.slot);
            Flush();
            EXPECT_EQ(r.read().toStdString(), r.shown.toStdString());
            EXPECT_TRUE(Pending().empty());
        }
        if (r.written) {
            // Anything but the value, so that only the page's report can bring it back.
            table[r.slot].value = r.value + 1;
            SendMessage(window.get(), WM_PAGE_ITEM_CHANGED, static_cast<std::uintptr_t>(r.page),
                        r.item);
            EXPECT_EQ(Pending(), std::vector<int>{r.slot});
            EXPECT_EQ(table[r.slot].Value(), r.value);
        }
        for (int i = 0; i < kSlotCount; ++i) table[i].pending = 0;
    }
}

}  // namespace
}  // namespace qv
