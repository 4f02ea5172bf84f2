#include "pages/settings_lists.h"

#include <QComboBox>
#include <QWidget>

#include "link/link_context.h"
#include "pages/window_messages.h"
#include "platform/ui/message.h"
#include "platform/ui/message_box.h"
#include "presets/settings.h"
#include "text/text_language.h"
#include "text/text_table.h"

namespace qv {

namespace {

// Left and top of each list; they share the width.
constexpr QPoint kLanguageAt{25, 260};
constexpr QPoint kLinkTypeAt{182, 260};
constexpr QPoint kUnusedAt{339, 260};
constexpr int kListWidth = 110;

// The list's entries, the same in every language.
const char* const kLanguageNames[] = {"简体中文", "繁體中文", "English"};
const char* const kLinkTypeNames[] = {"COM", "USB", "WIFI"};
constexpr int kLinkTypeCount = 3;

QComboBox* MakeList(QWidget* window, std::uint32_t id, QPoint at) {
    auto* list = new QComboBox(window);
    SetControlId(list, id);
    list->setGeometry(at.x(), at.y(), kListWidth, list->sizeHint().height());
    return list;
}

}  // namespace

SettingsLists::SettingsLists(QWidget* window, const ModeWindowContext& context,
                             std::function<void()> relabelWindow)
    : QObject(window), context_(context), relabelWindow_(std::move(relabelWindow)) {
    language_ = MakeList(window, kLanguageId, kLanguageAt);
    for (const char* name : kLanguageNames) language_->addItem(QString::fromUtf8(name));
    language_->setCurrentIndex(context_.language->Index());

    linkType_ = MakeList(window, kLinkTypeId, kLinkTypeAt);
    for (const char* name : kLinkTypeNames) linkType_->addItem(QString::fromUtf8(name));
    // Bluetooth and the other serial values have no entry: nothing is selected for them.
    const bool listed = context_.linkType >= 0 && context_.linkType < kLinkTypeCount;
    linkType_->setCurrentIndex(listed ? context_.linkType : -1);

    MakeList(window, kUnusedId, kUnusedAt)->hide();

    // Only the user's choices count, not the selections made above.
    connect(language_, &QComboBox::activated, this, &SettingsLists::ChooseLanguage);
    connect(linkType_, &QComboBox::activated, this, &SettingsLists::ChooseLinkType);
}

void SettingsLists::ChooseLanguage(int language) {
    // Switched first, so everything redrawn or asked from here on uses the new language.
    if (!context_.language->Set(language)) return;
    Settings().SetLanguage(language);
    if (relabelWindow_) relabelWindow_();
    if (context_.mainWindow != nullptr) {
        PostMessage(context_.mainWindow, WM_APPLY_TEXTS, static_cast<std::uintptr_t>(language),
                    language);
    }
}

void SettingsLists::ChooseLinkType(int linkType) {
    if (linkType < 0 || linkType >= kLinkTypeCount) return;
    // Stored for the next start; the link in use goes on as it is.
    Settings().SetLink(linkType, context_.link->state.BaudRate.load());
    ShowMessage(kBoxOk, GetText(Txt::ModifySuccessRestart));
}

}  // namespace qv
