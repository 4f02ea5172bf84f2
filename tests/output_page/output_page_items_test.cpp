// Values from the processor shown on the output page, the items read back as the processor
// encodes them, and the page's texts in the three languages.
#include <QLineEdit>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/output_page/page_fixture.h"

namespace qv::test {
namespace {

using ItemsTest = OutputPageTest;

// The entry list i shows.
QString Shown(const SkinComboBox* list) {
    return list->itemText(list->CurSel());
}

constexpr int kBand3Point = 5;

// A value arrives for an item: what the controls show and what the page then reads back.
TEST_F(ItemsTest, ValuesArriveOnTheControlsAndReadBackEncoded) {
    struct Case {
        int item;
        std::int32_t value;
        std::int32_t readBack;
        std::function<void()> check;
        std::string what;
    };
    const Case cases[] = {
        {3, 5, 5, [&] { EXPECT_EQ(graph()->Shape(kBand3Point), 5); }, "shape high shelf"},
        {18, 0x8000 + 206, 0x8000 + 206,
         [&] {
             EXPECT_EQ(strip(3)->FieldText(1), QStringLiteral("20.6"));
             EXPECT_DOUBLE_EQ(graph()->Frequency(kBand3Point), 20.6);
         },
         "frequency below 100 Hz"},
        {18, 1000, 1019, [&] { EXPECT_EQ(strip(3)->FieldText(1), QStringLiteral("1019")); },
         "frequency off the ladder"},
        {33, 42, 42, [&] { EXPECT_EQ(strip(3)->FieldText(2), QStringLiteral("0.42")); }, "Q"},
        {33, 12800, 12800, [&] { EXPECT_DOUBLE_EQ(graph()->Q(kBand3Point), 128.0); }, "Q 128"},
        {48, 499, 499,
         [&] {
             EXPECT_EQ(strip(3)->FieldText(0), QStringLiteral("-0.1"));
             EXPECT_EQ(graph()->Gain10(kBand3Point), -1);
         },
         "gain -0.1"},
        {48, 260, 260, [&] { EXPECT_EQ(graph()->Gain10(kBand3Point), -240); }, "gain -24"},
        {60, 0, 0,
         [&] {
             EXPECT_FALSE(graph()->IsEqOn());
             EXPECT_EQ(button(1)->ToggleState(), 2);
         },
         "bypassed"},
        {60, 1, 1, [&] { EXPECT_EQ(button(1)->ToggleState(), 1); }, "equaliser on"},
        {78, 0x8000 + 987, 0x8000 + 987,
         [&] {
             EXPECT_EQ(edit(0)->InnerEdit()->text(), QStringLiteral("98.7"));
             EXPECT_DOUBLE_EQ(graph()->Frequency(0), 98.7);
         },
         "high-pass 98.7 Hz"},
        {80, 102, 102, [&] { EXPECT_EQ(edit(1)->InnerEdit()->text(), QStringLiteral("102")); },
         "low-pass 102 Hz"},
        {79, 20, 20,
         [&] {
             EXPECT_EQ(list(0)->CurSel(), 0);
             EXPECT_EQ(list(1)->CurSel(), 3);
             EXPECT_EQ(graph()->HighPassCode(), 20);
         },
         "high-pass Butterworth 24 dB/Oct"},
        {79, 42, 42, [&] { EXPECT_EQ(list(0)->CurSel(), 1); }, "high-pass Bessel 6 dB/Oct"},
        {81, 69, 69,
         [&] {
             EXPECT_EQ(list(2)->CurSel(), 2);
             EXPECT_EQ(list(3)->CurSel(), 8);
             EXPECT_EQ(list(3)->currentIndex(), 8);
         },
         "low-pass Linkwitz off"},
        {84, 200, 200,
         [&] { EXPECT_EQ(edit(2)->InnerEdit()->text(), QStringLiteral("-30.0 dBu")); },
         "threshold"},
        {85, 3, 3, [&] { EXPECT_EQ(edit(3)->InnerEdit()->text(), QStringLiteral("0.3ms")); },
         "release"},
        {85, 1000, 1000, [&] { EXPECT_EQ(edit(3)->InnerEdit()->text(), QStringLiteral("100ms")); },
         "release 100 ms"},
        {86, 16, 16, [&] { EXPECT_EQ(Shown(list(4)), QStringLiteral("Atk*16")); }, "attack"},
        {87, 1000, 1000, [&] { EXPECT_EQ(edit(4)->InnerEdit()->text(), QStringLiteral("100.0")); },
         "ratio"},
    };
    for (const Case& c : cases) {
        page()->SetItemValue(c.item, c.value);
        c.check();
        EXPECT_EQ(page()->GetItemValue(c.item), c.readBack) << c.what;
    }
    Flush();
    EXPECT_TRUE(host->items.empty());  // nothing goes back
}

// Out-of-range values show a defined state; nothing is reported back and nothing breaks.
TEST_F(ItemsTest, BadValuesShowADefinedStateAndAreNeverReported) {
    struct Case {
        int item;
        std::int32_t value;
        std::int32_t readBack;
        std::string what;
    };
    const Case cases[] = {
        {18, 30000, 20000, "band frequency above 20 kHz"},
        {18, 0, 0x8000 + 200, "band frequency 0"},
        {18, -5, 0x8000 + 200, "negative frequency word"},
        {33, 65535, 12800, "Q beyond 128"},
        {33, 0, 40, "Q of 0"},
        {48, 700, 620, "gain beyond +12 dB"},
        {48, 0, 260, "gain below -24 dB"},
        {3, 9, 9, "unknown shape, kept as it came"},
        {78, 65535, 3326, "the largest word: 3276.7 Hz, onto the ladder"},
        {78, 30000, 20000, "high-pass above 20 kHz"},
        {84, 900, 560, "threshold above +6 dBu"},
        {84, -1, 200, "threshold below -30 dBu"},
        {85, 5000, 1000, "release beyond 100 ms"},
        {87, 0, 10, "ratio 0"},
        {86, 12, 2, "attack not in the list"},
        {86, -3, 2, "negative attack"},
    };
    for (const Case& c : cases) {
        page()->SetItemValue(c.item, c.value);
        EXPECT_EQ(page()->GetItemValue(c.item), c.readBack) << c.what;
    }
    EXPECT_EQ(Shown(list(4)), QStringLiteral("Atk*2"));
    EXPECT_EQ(strip(3)->FieldText(2), QStringLiteral("0.40"));
    EXPECT_DOUBLE_EQ(graph()->Q(kBand3Point), 0.4);
    EXPECT_EQ(graph()->Gain10(kBand3Point), -240);

    // Crossover codes outside the table, or of the other filter, leave lists and curves alone.
    page()->SetItemValue(79, 20);
    page()->SetItemValue(81, 25);
    for (const std::int32_t code : {9, 33, 70, 7, -2, 65535}) {
        page()->SetItemValue(79, code);
    }
    for (const std::int32_t code : {20, 32, 71, 8, -1}) page()->SetItemValue(81, code);
    EXPECT_EQ(list(1)->CurSel(), 3);
    EXPECT_EQ(list(3)->CurSel(), 3);
    EXPECT_EQ(list(2)->CurSel(), 2);
    EXPECT_EQ(graph()->HighPassCode(), 20);
    EXPECT_EQ(graph()->LowPassCode(), 25);
    EXPECT_EQ(page()->GetItemValue(79), 20);
    EXPECT_EQ(page()->GetItemValue(81), 25);

    // Items the page does not have.
    page()->SetItemValue(61, 5);
    page()->SetItemValue(200, 5);
    page()->SetItemValue(-1, 5);
    EXPECT_EQ(page()->GetItemValue(61), 0);
    EXPECT_EQ(page()->GetItemValue(-1), 0);
    Flush();
    EXPECT_TRUE(host->items.empty());
}

// A band gain from the processor takes the focus to its strip, but not out of a field the user
// is in: leaving the field would commit it and write its value over one still on its way.
TEST_F(ItemsTest, ABandGainTakesTheFocusToItsStripUnlessAFieldHoldsIt) {
    page()->SetItemValue(45 + 6, 520);
    EXPECT_TRUE(strip(6)->hasFocus());

    QLineEdit* q = strip(9)->FieldEdit(2);
    q->setFocus(Qt::MouseFocusReason);
    TakeItems();
    page()->SetItemValue(45 + 0, 530);
    EXPECT_TRUE(q->hasFocus());
    EXPECT_TRUE(TakeItems().empty());
    EXPECT_EQ(strip(0)->FieldText(0), QStringLiteral("3.0"));

    // The other page's strips cannot be seen: they never take it.
    host->Page()->hide();
    page()->SetItemValue(45 + 2, 530);
    EXPECT_FALSE(strip(2)->hasFocus());
}

// Item 106 sets every text in the current language; the lists keep what they show.
TEST_F(ItemsTest, TextsFollowTheLanguageAndListsKeepTheirEntries) {
    page()->SetItemValue(79, 22);  // high-pass Bessel 24 dB/Oct
    page()->SetItemValue(81, 31);  // low-pass Linkwitz 48 dB/Oct
    page()->SetItemValue(86, 8);
    Click(button(3));  // the GEQ/PEQ button now reads "PEQ"
    TakeItems();

    // Any other item changes nothing.
    textLanguage.Set(kSimplifiedChinese);
    page()->ApplyItemText(105);
    EXPECT_EQ(page()->RowLabel(0)->Text(), QStringLiteral("Gain:"));

    struct Case {
        int language;
        const char* gain;
        const char* limiter;
        std::array<const char*, 3> types;
        const char* reset;
        const char* bypass;
        const char* peq;
    };
    const Case cases[] = {
        {kSimplifiedChinese,
         "增益:",
         "限幅器",
         {"巴特沃斯", "贝塞尔", "宁克"},
         "复位",
         "直通",
         "参数均衡"},
        {kTraditionalChinese,
         "增益:",
         "限幅器",
         {"巴特沃斯", "貝塞爾", "甯克"},
         "複位",
         "直通",
         "參數均衡"},
        {kEnglish, "Gain:", "Limiter", {"butter_w", "bassel", "link_ri"}, "reset", "bypass", "PEQ"},
    };
    for (const Case& c : cases) {
        textLanguage.Set(c.language);
        for (int item = 0; item <= 110; ++item) page()->ApplyItemText(item);
        EXPECT_EQ(page()->RowLabel(0)->Text(), QString::fromUtf8(c.gain)) << c.language;
        EXPECT_EQ(page()->SectionLabel(8)->Text(), QString::fromUtf8(c.limiter));
        for (const int i : {0, 2}) {
            for (int t = 0; t < 3; ++t) {
                EXPECT_EQ(list(i)->itemText(t), QString::fromUtf8(c.types[t]));
            }
        }
        EXPECT_EQ(button(0)->Text(), QString::fromUtf8(c.reset));
        EXPECT_EQ(button(1)->Text(), QString::fromUtf8(c.bypass));
        EXPECT_EQ(button(3)->Text(), QString::fromUtf8(c.peq));
        EXPECT_EQ(button(2)->Text(), QStringLiteral("MUTE"));  // kept as it was made
        // The lists show what they showed, and the code reads back unchanged.
        EXPECT_EQ(list(0)->CurSel(), 1);
        EXPECT_EQ(list(0)->currentIndex(), 1);
        EXPECT_EQ(Shown(list(2)), QString::fromUtf8(c.types[2]));
        EXPECT_EQ(Shown(list(1)), QStringLiteral("24dB/Oct"));
        EXPECT_EQ(Shown(list(4)), QStringLiteral("Atk*8"));
        EXPECT_EQ(page()->GetItemValue(79), 22);
        EXPECT_EQ(page()->GetItemValue(81), 31);
    }
    Flush();
    EXPECT_TRUE(host->items.empty());
}

}  // namespace
}  // namespace qv::test
