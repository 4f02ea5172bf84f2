#include "shell/gui_link_host.h"

#include <QPointer>
#include <QWidget>

#include "controls/progress_panel.h"
#include "platform/ui/message.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_text.h"

namespace qv {

GuiLinkHost::GuiLinkHost(std::function<bool()> stopping) : stopping_(std::move(stopping)) {}

void GuiLinkHost::Attach(QWidget* mainWindow, ProgressPanel* progress) {
    mainWindow_ = mainWindow;
    progress_ = progress;
}

void GuiLinkHost::PostMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    qv::PostMessage(mainWindow_, message, wParam, lParam);
}

std::intptr_t GuiLinkHost::SendMessage(std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    return qv::SendMessage(mainWindow_, message, wParam, lParam, stopping_);
}

void GuiLinkHost::SetTitle(std::string_view title) {
    if (mainWindow_ == nullptr) return;
    // Queued behind what the link posted before, so a box that borrows the title sees this one.
    QMetaObject::invokeMethod(
        mainWindow_,
        [window = QPointer<QWidget>(mainWindow_), text = FromUtf8(title)] {
            if (window) window->setWindowTitle(text);
        },
        Qt::AutoConnection);
}

int GuiLinkHost::ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) {
    return mainWindow_ == nullptr ? kAnswerCancel : qv::ShowMessage(type, text, caption, stopping_);
}

void GuiLinkHost::ShowAdvice(std::string_view text) {
    if (mainWindow_ == nullptr) return;
    QMetaObject::invokeMethod(
        mainWindow_,
        [window = QPointer<QWidget>(mainWindow_), text = std::string(text)] {
            if (window) qv::ShowMessage(kBoxOk, text);
        },
        Qt::QueuedConnection);
}

void GuiLinkHost::JobFinished(const JobOutcome& outcome) {
    if (mainWindow_ == nullptr) return;
    // Queued like the job's notices before it, so the listener sees the outcome after them. The
    // host lives as long as the main window, whose events end with it.
    QMetaObject::invokeMethod(
        mainWindow_,
        [this, window = QPointer<QWidget>(mainWindow_), outcome] {
            if (window && jobListener_) jobListener_(outcome);
        },
        Qt::QueuedConnection);
}

void GuiLinkHost::ShowProgress(int total, std::string_view format) {
    if (progress_ != nullptr) progress_->ShowProgress(total, FromUtf8(format));
}

void GuiLinkHost::SetProgress(int count) {
    if (progress_ != nullptr) progress_->SetProgress(count);
}

void GuiLinkHost::HideProgress() {
    if (progress_ != nullptr) progress_->HideProgress();
}

}  // namespace qv
