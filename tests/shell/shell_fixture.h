#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/skin_button.h"
#include "pages/output_page.h"
#include "pages/main_page.h"
#include "platform/os/folders.h"
#include "platform/ui/message_box.h"
#include "shell/main_window.h"
#include "sim/virtual_processor.h"
#include "tests/ui/ui_test_support.h"
#include "text/text_table.h"

namespace qv::test {

// Runs the event loop until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A page that records what the main window asks of it and answers items from a table.
template <class Page>
class RecordingPage : public Page {
  public:
    using Page::Page;

    std::map<int, std::int32_t> values;  // what GetItemValue answers
    std::vector<std::pair<int, std::int32_t>> sets;
    std::vector<int> textItems;
    std::vector<DesignScale> layouts;  // the factors each layout ran with

    std::int32_t GetItemValue(int item) override {
        const auto it = values.find(item);
        return it == values.end() ? 0 : it->second;
    }
    void SetItemValue(int item, std::int32_t value) override { sets.emplace_back(item, value); }
    void ApplyItemText(int item) override { textItems.push_back(item); }

  protected:
    void Layout() override {
        layouts.push_back(this->Scale());
        Page::Layout();
    }
};

class TestDialog : public MainWindow {
  public:
    using MainWindow::MainWindow;

    RecordingPage<MainPage>* main = nullptr;
    std::array<RecordingPage<OutputPage>*, 2> out{};

  protected:
    MainPage* CreateMainPage() override {
        main = new RecordingPage<MainPage>(this);
        return main;
    }
    OutputPage* CreateOutputPage(int group) override {
        out[static_cast<std::size_t>(group)] = new RecordingPage<OutputPage>(this, group);
        return out[static_cast<std::size_t>(group)];
    }
};

struct ShownBox {
    QString caption;
    QString text;
    QString focused;  // the button that has the focus, which Enter presses
};

// The text of the box's button that has the focus.
inline QString FocusedButton(const QMessageBox& box) {
    const auto* button = qobject_cast<const QAbstractButton*>(box.focusWidget());
    return button != nullptr ? button->text() : QString();
}

// Shows the box and presses Enter in it, as a user would; the answer of the button it pressed.
inline int PressEnter(QMessageBox& box) {
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return kAnswerOk;
        case QMessageBox::Yes:
            return kAnswerYes;
        case QMessageBox::No:
            return kAnswerNo;
        default:
            return kAnswerCancel;
    }
}

// Every test gets its own settings folders, single-instance folder and virtual processor, and
// answers message boxes through the test hook.
class ShellFixture : public ::testing::Test {
  protected:
    // The link thread sits in its start-up pause for the whole test at this scale: the table
    // is left alone and nothing travels.
    static constexpr double kLinkAsleep = 1000.0;
    // The link runs twenty times faster than in the product.
    static constexpr double kLinkFast = 0.05;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        OverrideFolders(Path("program/"), Path("user/"));
        // The desktop's trash (where a deleted preset goes) is the test's own too.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        savedXdgDataHome_ = xdg != nullptr ? std::optional<std::string>(xdg) : std::nullopt;
        ::setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
        SetMessageBoxHook([this](QMessageBox& box) {
            if (answerWithEnter) box.show();
            const ShownBox shown{box.windowTitle(), box.text(), FocusedButton(box)};
            boxes.push_back(shown);
            if (boxOpenUntil) {
                EXPECT_TRUE(RunNestedLoop([&] { return boxOpenUntil(shown); }))
                    << "a box was never closed: " << shown.text.toStdString();
            }
            return answerWithEnter ? PressEnter(box) : answer;
        });
    }

    void TearDown() override {
        dialog.reset();
        SetMessageBoxHook({});
        OverrideFolders(std::nullopt, std::nullopt);
        if (savedXdgDataHome_) {
            ::setenv("XDG_DATA_HOME", savedXdgDataHome_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    std::string Path(const std::string& sub) const { return dir.path().toStdString() + "/" + sub; }

    MainWindow::Options MakeOptions(double timeScale, std::string locale = "en_US") {
        MainWindow::Options options;
        options.simulator = true;
        options.timeScale = timeScale;
        options.sim = &sim;
        options.instanceName = "qv-shell-test";
        options.instanceFolder = dir.path().toStdString();
        options.systemLocale = [locale] { return locale; };
        options.runningNotice = [this](const QString& text) { notices.push_back(text); };
        return options;
    }

    // Initialises and shows the main window the way the application does, and delivers what
    // the initialisation posted.
    void Start(double timeScale, std::string locale = "en_US") {
        dialog = std::make_unique<TestDialog>(MakeOptions(timeScale, std::move(locale)));
        ASSERT_TRUE(dialog->OnInitDialog());
        dialog->show();
        Flush();
        // The link thread's first act is a blocking "Linking" report; once it is in, nothing
        // more comes from an asleep link.
        ASSERT_TRUE(WaitUntil([this] { return dialog->CaptionButton(3)->ToggleState() != 0; }));
    }

    bool WaitLinked() {
        return WaitUntil([this] {
            return dialog->Engine().CurrentPhase() == LinkEngine::Phase::Serving &&
                   CaptionText(3) == QStringLiteral("Linked");
        });
    }

    QString CaptionText(int i) const { return dialog->CaptionButton(i)->Text(); }
    QString TabText(int i) const { return dialog->TabButton(i)->Text(); }

    std::vector<int> PendingSlots() {
        std::vector<int> pending;
        for (int i = 0; i < kSlotCount; ++i) {
            if (dialog->Link().table[i].IsPending()) pending.push_back(i);
        }
        return pending;
    }

    QTemporaryDir dir;
    VirtualProcessor sim;
    std::vector<ShownBox> boxes;
    int answer = kAnswerYes;
    // Set: each box is shown and answered by Enter, whichever button that presses.
    bool answerWithEnter = false;
    // Empty: a box is answered at once, and nothing runs while it is "open". Set: each box runs
    // a real nested event loop, as a shown box does (the link's notices, job outcomes and timers
    // are delivered inside it), and is answered once this holds for it.
    std::function<bool(const ShownBox&)> boxOpenUntil;
    std::vector<QString> notices;
    std::unique_ptr<TestDialog> dialog;

  private:
    std::optional<std::string> savedXdgDataHome_;
};

}  // namespace qv::test
