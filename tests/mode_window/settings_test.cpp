// The settings row: the language list relabels every window at once and is stored; the link
// type is stored for the next start and leaves the running link alone.
#include <QComboBox>
#include <QGroupBox>

#include "controls/fader/fader.h"
#include "pages/settings_lists.h"
#include "pages/window_messages.h"
#include "presets/settings.h"
#include "tests/mode_window/mode_window_fixture.h"

namespace qv {
namespace {

using test::Flush;
using test::ModeWindowFixture;

TEST_F(ModeWindowFixture, ChoosingALanguageRelabelsEveryWindowAtOnceAndStoresIt) {
    Start(kLinkAsleep, "zh_CN");
    Open();
    QComboBox* list = window->Settings()->LanguageList();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(1), QStringLiteral("繁體中文"));
    EXPECT_EQ(window->Group(0)->title(), QStringLiteral("机器模式存储(鼠标右键弹出修改菜单)"));
    EXPECT_EQ(window->Group(2)->title(), QStringLiteral("Language"));
    EXPECT_EQ(window->Group(3)->title(), QStringLiteral("通讯"));
    dialog->FaderAt(1)->SetValue(1);
    SendMessage(dialog.get(), WM_FADER_CHANGED, 1, 1);
    EXPECT_EQ(dialog->FaderAt(1)->Text(), QStringLiteral("增益:3db"));

    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(Settings().Language(), 2);
    EXPECT_EQ(GetLanguageIndex(), kEnglish);
    // This window at once...
    EXPECT_EQ(window->windowTitle(), QStringLiteral("System"));
    const QString titles[] = {QStringLiteral("Machine mode storage(right mouse menu)"),
                              QStringLiteral("Computer mode storage"), QStringLiteral("Language"),
                              QStringLiteral("Computer")};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->Group(i)->title(), titles[i]);
    EXPECT_EQ(Modes()->NameAt(3), QStringLiteral("Meet:1"));
    EXPECT_EQ(Presets()->horizontalHeaderItem(1)->text(), QStringLiteral("Model Name"));
    // ...and the main window and its pages as soon as the posted text apply is delivered.
    dialog->main->textItems.clear();
    Flush();
    EXPECT_EQ(TabText(2), QStringLiteral("System"));
    EXPECT_EQ(CaptionText(3), QStringLiteral("Linking"));
    EXPECT_EQ(dialog->main->textItems.size(), 14u);
    EXPECT_EQ(dialog->FaderAt(1)->Text(), QStringLiteral("Gain:3db"));  // the unit stays
    // Boxes shown from now on speak the new language.
    RightClick(Modes(), 0);
    EXPECT_EQ(boxes.back().text, QStringLiteral("No Device!"));
}

// The link type is stored with the bit rate in force; the link in use stays as it is.
TEST_F(ModeWindowFixture, ChoosingWifiStoresItForTheNextStartOnly) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open(kLinkUsb);
    const LinkState& state = dialog->Link().state;
    const std::int32_t mode = state.LinkMode.load();
    const std::uint32_t setups = dialog->Engine().SetupCount();
    QComboBox* list = window->Settings()->LinkTypeList();
    EXPECT_EQ(list->currentText(), QStringLiteral("USB"));

    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(Settings().LinkType(), 2);
    EXPECT_EQ(Settings().BitRate(), state.BaudRate.load());
    EXPECT_EQ(Settings().BitRate(), 128000);
    EXPECT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Modify success, restart the software to work!")});

    test::WaitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(state.LinkMode.load(), mode);
    EXPECT_EQ(state.LinkUp(), 1);
    EXPECT_EQ(dialog->Engine().SetupCount(), setups);
}

// The list shows COM, USB or WIFI for the stored values 0, 1 and 2, nothing for Bluetooth or
// another serial value.
TEST_F(ModeWindowFixture, TheLinkTypeListShowsTheStoredChoice) {
    Start(kLinkAsleep);
    const struct {
        int stored;
        int shown;
    } cases[] = {{0, 0}, {kLinkUsb, 1}, {kLinkNetwork, 2}, {kLinkBluetooth, -1}, {kLinkSerial, -1}};
    for (const auto& c : cases) {
        Open(c.stored);
        EXPECT_EQ(window->Settings()->LinkTypeList()->currentIndex(), c.shown) << c.stored;
        EXPECT_EQ(window->Settings()->LinkTypeList()->count(), 3);
    }
}

}  // namespace
}  // namespace qv
