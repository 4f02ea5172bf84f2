// The main window's message dispatch: link notices, caption and tab commands, fader changes,
// page items and the text apply.
#include <QMetaObject>

#include <algorithm>
#include <cmath>

#include "controls/fader/fader.h"
#include "controls/skin_button.h"
#include "link/param_sync.h"
#include "pages/main_page.h"
#include "pages/output_page.h"
#include "pages/window_messages.h"
#include "params/join_pairs.h"
#include "params/page_items.h"
#include "platform/ui/ui_text.h"
#include "shell/fader_captions.h"
#include "shell/main_window.h"
#include "shell/mode_window_launch.h"
#include "text/text_table.h"

namespace qv {

namespace {

enum CaptionButton : std::intptr_t { kMinimise = 0, kMaximise = 1, kClose = 2, kLinkStatus = 3 };
enum Tab : std::intptr_t { kTabOut1 = 0, kTabOut2 = 1, kTabSystem = 2, kTabJoint = 3 };
constexpr int kSelectableTabs = 3;  // tabs 0..2 light up when chosen
constexpr int kNotSelected = 1;
constexpr int kSelected = 2;
constexpr int kMainPageTextItems = 14;
constexpr int kOutputPageTextItems = 111;

}  // namespace

std::intptr_t MainWindow::OnMessage(std::uint32_t number, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
    switch (number) {
        case WM_LINK_NOTIFY:
            OnLinkNotify(wParam, lParam);
            return 1;
        case WM_CAPTION_COMMAND:
            OnCaptionCommand(lParam);
            return 1;
        case WM_TAB_COMMAND:
            OnTabCommand(lParam);
            return 1;
        case WM_FADER_CHANGED:
            OnFaderChanged(wParam);
            return 1;
        case WM_PAGE_ITEM_CHANGED:
            OnPageItemChanged(wParam, lParam);
            return 1;
        case WM_APPLY_TEXTS:
            OnApplyTexts();
            return 1;
        default:
            return 0;
    }
}

// --- Link notices ---

void MainWindow::OnLinkNotify(std::uintptr_t wParam, std::intptr_t lParam) {
    // The ends of jobs (1, 2, 8) and the count of network devices (10) need nothing here.
    if (wParam == kNotifySlot) {
        RefreshSlot(lParam);
    } else if (wParam == kNotifyStatus) {
        SetLinkStatus(lParam != 0);
    }
}

void MainWindow::RefreshSlot(std::intptr_t slot) {
    if (!ParamTable::IsSlot(slot)) return;
    const SlotTarget target = TargetForSlot(slot);
    // Read when handled: a refresh shows the value current now, not when it was posted.
    const std::int32_t value = Link().table[static_cast<int>(slot)].Value();
    switch (target.kind) {
        case SlotTarget::Kind::Page:
            if (PageWindow* page = PageByNumber(static_cast<std::uintptr_t>(target.page))) {
                page->SetItemValue(target.item, value);
            }
            break;
        case SlotTarget::Kind::Fader:
            // The fader shows the value and writes it back once, as a move by the user would.
            if (Fader* fader = faders_[static_cast<std::size_t>(target.page)]) {
                fader->SetValue(value);
                OnFaderChanged(static_cast<std::uintptr_t>(target.page));
            }
            break;
        case SlotTarget::Kind::None:
            break;
    }
}

void MainWindow::SetLinkStatus(bool linking) {
    SkinButton* button = captionButtons_[kLinkStatus];
    if (button == nullptr) return;
    button->SetToggle(linking ? kNotSelected : kSelected);
    button->SetText(UiText(linking ? Txt::Linking : Txt::Linked));
}

// --- Caption buttons ---

void MainWindow::OnCaptionCommand(std::intptr_t button) {
    switch (button) {
        case kMinimise:
            showMinimized();
            break;
        case kMaximise:
            if (isMaximized()) {
                showNormal();
            } else {
                showMaximized();
            }
            break;
        case kClose:
            // Posted: the close question comes up after the click has been handled.
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
            break;
        case kLinkStatus:
            ToggleUserOffline();
            break;
        default:
            break;
    }
}

// The first press pauses the link (the link thread idles); the second clears the pause and the
// link-up flag, so the link thread connects again from the start.
void MainWindow::ToggleUserOffline() {
    if (Link().state.UserOffline.load() == 0) {
        Engine().SetUserOffline(true);
        if (SkinButton* button = captionButtons_[kLinkStatus]) {
            button->SetText(UiText(Txt::Unlink));
        }
    } else {
        Engine().SetUserOffline(false);
        Engine().Reconnect();
    }
}

// --- Tabs ---

void MainWindow::OnTabCommand(std::intptr_t tab) {
    switch (tab) {
        case kTabSystem:
            RunModeWindow(*this);
            if (SkinButton* button = tabButtons_[kTabSystem]) button->SetToggle(kNotSelected);
            break;
        case kTabJoint:
            ToggleJoint();
            break;
        default:
            SelectTab(tab);
            break;
    }
}

// The tab has already switched its own state on the click: lit means "Joint" is now on.
void MainWindow::ToggleJoint() {
    LinkContext& link = Link();
    const SkinButton* tab = tabButtons_[kTabJoint];
    if (tab == nullptr || tab->ToggleState() == kNotSelected) {
        link.JoinedChannels = 0;
        return;
    }
    link.JoinedChannels = 1;
    // Output group 1 takes over what differs from group 0, and shows it.
    for (const JoinPair& pair : JoinPairs()) {
        const std::int32_t source = link.table[pair.source].Value();
        if (link.table[pair.partner].Value() != source) MirrorSlot(link, pair.partner, source);
    }
}

// The main page stays shown; at most one output page lies over it.
void MainWindow::SelectTab(std::intptr_t tab) {
    if (mainPage_ != nullptr) mainPage_->show();
    for (int i = 0; i < kSelectableTabs; ++i) {
        SkinButton* button = tabButtons_[static_cast<std::size_t>(i)];
        if (button == nullptr) continue;
        button->SetToggle(i == tab ? kSelected : kNotSelected);
    }
    for (std::size_t group = 0; group < outputPage_.size(); ++group) {
        if (outputPage_[group] != nullptr) {
            outputPage_[group]->setVisible(tab == static_cast<std::intptr_t>(group));
        }
    }
}

// --- Faders ---

int MainWindow::FaderValue(int index) const {
    const Fader* fader = faders_[static_cast<std::size_t>(index)];
    if (fader == nullptr) return 0;
    // The fader keeps its value inside its range once it has drawn itself; reading it the same
    // way here makes the result independent of whether a paint came first.
    const double track = std::clamp(fader->Value(), fader->Minimum(), fader->Maximum());
    const int toggle = fader->IsToggleOn() ? Fader::kToggleOffset : 0;
    const double value = fader->IsToggleMode() ? toggle + track : track;
    return static_cast<int>(std::trunc(value));
}

void MainWindow::OnFaderChanged(std::uintptr_t index) {
    if (index >= faders_.size() || faders_[index] == nullptr) return;
    const int value = FaderValue(static_cast<int>(index));
    faders_[index]->SetText(index == 0 ? MasterVolumeCaption(value) : GainCaption(value));
    const int slot = index == 0 ? kSlotMasterVolume : kSlotGainStep;
    SetParam(Link(), slot, static_cast<std::int32_t>(static_cast<std::uint16_t>(value)));
}

// --- Page items ---

void MainWindow::OnPageItemChanged(std::uintptr_t pageNumber, std::intptr_t item) {
    const std::optional<int> slot = SlotForPageItem(pageNumber, item);
    if (!slot) return;
    PageWindow* page = PageByNumber(pageNumber);
    if (page == nullptr) return;
    SetParam(Link(), *slot, page->GetItemValue(static_cast<int>(item)));
}

// --- Text apply ---

void MainWindow::OnApplyTexts() {
    if (SkinButton* status = captionButtons_[kLinkStatus]) {
        status->SetText(UiText(status->ToggleState() == kSelected ? Txt::Linked : Txt::Linking));
    }
    if (faders_[0] != nullptr) faders_[0]->SetText(MasterVolumeCaption(FaderValue(0)));
    // The gain keeps its unit after a text change as after a move: "3" alone does not say 3 dB.
    if (faders_[1] != nullptr) faders_[1]->SetText(GainCaption(FaderValue(1)));

    struct TabText {
        std::size_t tab;
        QString text;
    };
    const TabText tabs[] = {{0, QStringLiteral("Out1")}, {1, QStringLiteral("Out2")},
                            {2, UiText(Txt::System)},    {3, UiText(Txt::Joint)},
                            {5, UiText(Txt::Home)},      {6, UiText(Txt::AllPass)}};
    for (const TabText& t : tabs) {
        if (tabButtons_[t.tab] != nullptr) tabButtons_[t.tab]->SetText(t.text);
    }

    if (mainPage_ != nullptr) {
        for (int item = 0; item < kMainPageTextItems; ++item) mainPage_->ApplyItemText(item);
    }
    for (OutputPage* page : outputPage_) {
        if (page == nullptr) continue;
        for (int item = 0; item < kOutputPageTextItems; ++item) page->ApplyItemText(item);
    }
}

}  // namespace qv
