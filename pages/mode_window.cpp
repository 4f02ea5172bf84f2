#include "pages/mode_window.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "link/link_context.h"
#include "pages/device_mode_list.h"
#include "pages/preset_list.h"
#include "pages/settings_lists.h"
#include "platform/ui/fonts.h"
#include "platform/ui/ui_text.h"

namespace qv {

namespace {

constexpr std::array<std::uint32_t, ModeWindow::kGroupCount> kGroupIds{3024, 3025, 3026, 3027,
                                                                       3028};
// Left, top, right, bottom in window client coordinates.
constexpr std::array<QRect, ModeWindow::kGroupCount> kGroupRects{{
    {QPoint(10, 10), QPoint(219, 214)},
    {QPoint(260, 10), QPoint(469, 214)},
    {QPoint(10, 230), QPoint(149, 299)},
    {QPoint(167, 230), QPoint(306, 299)},
    {QPoint(324, 230), QPoint(463, 299)},
}};
constexpr QRect kDeviceListRect{QPoint(15, 30), QPoint(214, 209)};
constexpr QRect kPresetListRect{QPoint(265, 30), QPoint(464, 209)};
constexpr int kFontPixels = 11;
// A group title too long for its box is set smaller, down to this size.
constexpr int kSmallestTitlePixels = 8;
// What the frame takes of a group box's width beside its title.
constexpr int kTitleMargin = 16;

// Group 2 reads "Language" in every language, so it can always be found.
QString GroupText(int group) {
    switch (group) {
        case 0:
            return UiText(Txt::MachineModeStorage);
        case 1:
            return UiText(Txt::ComputerModeStorage);
        case 2:
            return QStringLiteral("Language");
        case 3:
            return UiText(Txt::Computer);
        default:
            return UiText(Txt::NoiseGate);
    }
}

}  // namespace

ModeWindow::ModeWindow(ModeWindowContext context, QWidget* owner)
    : MessageWindow<QDialog>(owner), context_(std::move(context)) {
    setWindowTitle(UiText(Txt::System));
    setFixedSize(kWidth, kHeight);
    // The small dialog font the window's design was made with: the "N-Now" of the narrow number
    // column fits at this size.
    setFont(MakeFont(QStringLiteral("Arial"), kFontPixels));
    for (int i = 0; i < kGroupCount; ++i) {
        QGroupBox* group = new QGroupBox(this);
        SetControlId(group, kGroupIds[static_cast<std::size_t>(i)]);
        group->setGeometry(kGroupRects[static_cast<std::size_t>(i)]);
        group->setVisible(i != kHiddenGroup);
        groups_[static_cast<std::size_t>(i)] = group;
    }
    // The lists lie over their group boxes, so they come after them.
    deviceModes_ = new DeviceModeList(this, context_);
    deviceModes_->setGeometry(kDeviceListRect);
    presets_ = new PresetList(this, context_);
    presets_->setGeometry(kPresetListRect);
    settings_ = new SettingsLists(this, context_, [this] { ApplyTexts(); });

    ApplyTexts();
    presets_->Refresh();
}

ModeWindow::~ModeWindow() = default;

void ModeWindow::ApplyTexts() {
    setWindowTitle(UiText(Txt::System));
    deviceModes_->ApplyHeaderTexts();
    presets_->ApplyHeaderTexts();
    for (int i = 0; i < kGroupCount; ++i) SetGroupTitle(i);
    deviceModes_->Refresh();
}

void ModeWindow::SetGroupTitle(int i) {
    QGroupBox* group = groups_[static_cast<std::size_t>(i)];
    const QString title = GroupText(i);
    QFont titleFont = font();
    for (int pixels = kFontPixels; pixels > kSmallestTitlePixels; --pixels) {
        titleFont.setPixelSize(pixels);
        if (QFontMetrics(titleFont).horizontalAdvance(title) <= group->width() - kTitleMargin)
            break;
    }
    group->setFont(titleFont);
    group->setTitle(title);
}

void ModeWindow::showEvent(QShowEvent* e) {
    MessageWindow<QDialog>::showEvent(e);
    if (!centred_) {
        CentreOnOwner();
        centred_ = true;
    }
    SetTimer(kModeTimer, kModeTimerMs);
    timerRunning_ = true;
    ApplyTexts();
}

void ModeWindow::CentreOnOwner() {
    const QWidget* owner = parentWidget();
    if (owner == nullptr) return;
    const QRect frame = owner->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
}

void ModeWindow::done(int result) {
    KillTimer(kModeTimer);
    timerRunning_ = false;
    // An open name edit goes with the window: closing is no request to save.
    presets_->CancelEditing();
    MessageWindow<QDialog>::done(result);
}

void ModeWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    MessageWindow<QDialog>::keyPressEvent(e);
}

std::intptr_t ModeWindow::OnMessage(std::uint32_t number, std::uintptr_t wParam, std::intptr_t) {
    if (number == WM_TIMER && wParam == kModeTimer) {
        TimerStep();
        return 1;
    }
    return 0;
}

void ModeWindow::TimerStep() {
    LinkContext& link = *context_.link;
    const int current = link.table[kSlotCurrentMode].Value();
    int& remembered =
        context_.rememberedMode != nullptr ? *context_.rememberedMode : ownRememberedMode_;
    if (current != remembered) {
        remembered = current;
        link.modeNames.changed = 0;
        deviceModes_->Refresh();
    }
    // The link thread asks the processor for its current mode again.
    link.table[kSlotCurrentMode].readRequest = 1;
    if (current != 0) deviceModes_->Highlight(current);
}

void ModeWindow::OnJobFinished(const JobOutcome& outcome) {
    presets_->OnJobFinished(outcome);
}

}  // namespace qv
