#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/message.h"
#include "platform/ui/ui_text.h"
#include "text/text_table.h"

namespace qv {

namespace {

QPointer<QWidget>& Owner() {
    static QPointer<QWidget> owner;
    return owner;
}

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

// The button texts of the three languages (simplified, traditional, English).
struct ButtonTexts {
    LanguageTexts ok, cancel, yes, no;
};
const ButtonTexts kButtons = {
    {"确定", "確定", "OK"},
    {"取消", "取消", "Cancel"},
    {"是", "是", "Yes"},
    {"否", "否", "No"},
};

int RunBox(QWidget* owner, std::uint32_t type, const QString& text, const QString& caption) {
    QMessageBox box(owner);
    box.setIcon((type & 0x0F) == kBoxOk ? QMessageBox::Information : QMessageBox::Question);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    struct Choice {
        QMessageBox::StandardButton button;
        const LanguageTexts* texts;
        int answer;
    };
    std::array<Choice, 2> choices{};
    std::size_t count = 0;
    switch (type & 0x0F) {
        case kBoxOkCancel:
            choices = {{{QMessageBox::Ok, &kButtons.ok, kAnswerOk},
                        {QMessageBox::Cancel, &kButtons.cancel, kAnswerCancel}}};
            count = 2;
            break;
        case kBoxYesNo:
            choices = {{{QMessageBox::Yes, &kButtons.yes, kAnswerYes},
                        {QMessageBox::No, &kButtons.no, kAnswerNo}}};
            count = 2;
            break;
        default:  // notices, and any kind this program does not use, get a single OK
            choices[0] = {QMessageBox::Ok, &kButtons.ok, kAnswerOk};
            count = 1;
            break;
    }
    for (std::size_t i = 0; i < count; ++i) {
        QPushButton* button = box.addButton(choices[i].button);
        button->setText(InLanguage(*choices[i].texts));
    }
    // The default button has the focus: Enter presses it.
    const std::size_t focused = (type & kBoxSecondDefault) != 0 && count > 1 ? 1 : 0;
    box.setDefaultButton(choices[focused].button);
    // Escape means the last choice: Cancel or No, or OK for a notice.
    box.setEscapeButton(box.button(choices[count - 1].button));

    if (Hook()) return Hook()(box);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (std::size_t i = 0; i < count; ++i) {
        if (choices[i].button == pressed) return choices[i].answer;
    }
    return choices[count - 1].answer;
}

}  // namespace

void SetMessageOwner(QWidget* mainWindow) {
    Owner() = mainWindow;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

int ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption,
                const std::function<bool()>& stopping) {
    // Copies: a caller that gives up returns while the box may still be queued or open.
    struct Request {
        std::mutex mutex;
        bool abandoned = false;  // the caller gave up; `stopping` may be gone with it
        int answer = kAnswerCancel;
    };
    auto request = std::make_shared<Request>();
    auto work = [request, type, stopping, message = FromUtf8(text), title = FromUtf8(caption)] {
        {
            // A request still queued when its caller is stopping is dropped: no box appears
            // for a caller that is already gone. The lock keeps the caller (and so `stopping`)
            // alive while it is asked.
            std::lock_guard lock(request->mutex);
            if (request->abandoned || (stopping && stopping())) return;
        }
        QWidget* owner = Owner();
        QString caption_ = title;
        if (caption_.isEmpty() && owner != nullptr) caption_ = owner->windowTitle();
        if (owner == nullptr) owner = QApplication::activeWindow();
        request->answer = RunBox(owner, type, message, caption_);
    };
    if (!CallOnThreadOf(qApp, work, stopping)) {
        std::lock_guard lock(request->mutex);
        request->abandoned = true;
        return kAnswerCancel;
    }
    return request->answer;
}

int ShowStartupMessage(std::uint32_t type, std::string_view text, std::string_view caption) {
    return RunBox(QApplication::activeWindow(), type, FromUtf8(text), FromUtf8(caption));
}

}  // namespace qv
