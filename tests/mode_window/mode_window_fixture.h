#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/device_job.h"
#include "pages/device_mode_list.h"
#include "pages/mode_window.h"
#include "pages/preset_list.h"
#include "platform/ui/ui_text.h"
#include "presets/preset_file.h"
#include "tests/presets/temp_folder.h"
#include "tests/shell/shell_fixture.h"

namespace qv::test {

// One menu as it was offered: its entries and which of them could be chosen.
struct OfferedMenu {
    std::vector<QString> entries;
    std::vector<bool> enabled;

    bool Enabled(const QString& text) const {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == text) return enabled[i];
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return false;
    }
};

// The main window linked to the virtual processor in this process, and a mode window over it
// whose menus and message boxes the test answers. Every box and menu runs a real nested event
// loop while it is open, so the link's notices and job outcomes can arrive inside it, as they do
// for a user. Presets, settings and the current folder all live in the test's own temporary
// folder.
class ModeWindowFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        answer = kAnswerOk;
        boxOpenUntil = [](const ShownBox&) { return true; };
        menuOpenUntil = [] { return true; };
        std::filesystem::create_directories(Cwd());
        // The program's folder exists, as it does where the program runs; its data folder is
        // made by the first save.
        std::filesystem::create_directories(Path("program/"));
        savedCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(Cwd());
    }

    void TearDown() override {
        if (dialog) dialog->Host().SetJobListener({});
        window.reset();
        std::filesystem::current_path(savedCwd_);
        ShellFixture::TearDown();
    }

    std::string Cwd() const { return Path("cwd/"); }
    std::string DataFolder() const { return Path("program/FileData/"); }
    std::string UserFolder() const { return Path("user/"); }

    // Opens the mode window over the started main window. Jobs are recorded and handed on to
    // the link thread.
    void Open(int linkType = 1) {
        ModeWindowContext context;
        context.link = &dialog->Link();
        context.requestJob = [this](const JobRequest& request) {
            requests.push_back(request);
            dialog->Engine().RequestJob(request);
        };
        context.mainWindow = dialog.get();
        context.language = &dialog->Language();
        context.linkType = linkType;
        context.rememberedMode = &rememberedMode;
        context.runMenu = [this](QMenu& menu, const QPoint&) -> QAction* {
            OfferedMenu offered;
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                offered.entries.push_back(action->text());
                offered.enabled.push_back(action->isEnabled());
                if (action->text() == menuChoice && action->isEnabled()) chosen = action;
            }
            menus.push_back(offered);
            EXPECT_TRUE(test::RunNestedLoop(menuOpenUntil)) << "a menu was never closed";
            return chosen;
        };
        window = std::make_unique<ModeWindow>(std::move(context), dialog.get());
        dialog->Host().SetJobListener([this](const JobOutcome& outcome) {
            outcomes.push_back(outcome);
            if (holdOutcomes) {
                heldOutcomes.push_back(outcome);
            } else if (window) {
                window->OnJobFinished(outcome);
            }
        });
        window->show();
        Flush();
    }

    DeviceModeList* Modes() const { return window->DeviceModes(); }
    PresetList* Presets() const { return window->Presets(); }

    // A right click on the row (-1: below the rows), answering the menu with `choice`.
    void RightClick(ModeListView* list, int row, const QString& choice = {}) {
        menuChoice = choice;
        QPoint at;
        if (row >= 0) {
            at = list->visualRect(list->model()->index(row, ModeListView::kNameColumn)).center();
        } else {
            at = QPoint(list->viewport()->width() / 2, list->viewport()->height() - 3);
        }
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        Flush();
    }

    // "save to pc" on the row, the name typed, and the edit left as a click elsewhere leaves it.
    void TypeName(int row, const QString& name) {
        RightClick(Presets(), row, UiText(Txt::SaveToPc));
        QLineEdit* editor = Presets()->Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(name);
        QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(editor, &leave);
        Flush();
    }

    std::vector<QString> Names() const {
        std::vector<QString> names;
        for (int row = 0; row < Presets()->rowCount(); ++row)
            names.push_back(Presets()->NameAt(row));
        return names;
    }

    // Writes a preset of this model whose every value is `value`.
    static void WritePreset(const std::string& path, std::int32_t value,
                            std::int32_t model = 5000) {
        std::vector<std::int32_t> values(kPresetValueCount, value);
        PresetFile file;
        file.SetModel(model);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(
            file.WritePresetFile(path, PresetFile::ValueSpan(values.data(), kPresetValueCount)),
            PresetResult::kOk);
    }

    // Hands the window the outcomes held back so far, in order (from inside an open box or menu,
    // or at any other moment the test chooses).
    void DeliverHeldOutcomes() {
        std::vector<JobOutcome> held;
        held.swap(heldOutcomes);
        for (const JobOutcome& outcome : held) window->OnJobFinished(outcome);
    }

    QStringList BoxTexts() const {
        QStringList texts;
        for (const ShownBox& box : boxes) texts << box.text;
        return texts;
    }

    std::unique_ptr<ModeWindow> window;
    std::vector<JobRequest> requests;
    std::vector<JobOutcome> outcomes;
    std::vector<OfferedMenu> menus;
    QString menuChoice;
    // A menu stays open, with events delivered, until this holds.
    std::function<bool()> menuOpenUntil;
    // Outcomes that reach the window only when the test delivers them: the moment a job ends is
    // the link's, the moment its outcome lands is the test's.
    bool holdOutcomes = false;
    std::vector<JobOutcome> heldOutcomes;
    int rememberedMode = 0;

  private:
    std::filesystem::path savedCwd_;
};

}  // namespace qv::test
