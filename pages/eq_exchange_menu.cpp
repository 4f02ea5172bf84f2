#include "pages/eq_exchange_menu.h"

#include <QAction>

#include "platform/ui/ui_text.h"

namespace qv {

namespace {

EqMenuHook& Hook() {
    static EqMenuHook hook;
    return hook;
}

constexpr std::array<Txt, 4> kEntryTexts{Txt::ImportEqMenu, Txt::ExportEqMenu, Txt::CopyEqAsText,
                                         Txt::PasteEq};
// The fit's entry keeps its texts here, beside the menu.
const LanguageTexts kFitEntry{"拟合测量曲线…", "擬合測量曲線…", "Fit to measurement…"};

}  // namespace

void SetEqMenuHook(EqMenuHook hook) {
    Hook() = std::move(hook);
}

EqExchangeMenu::EqExchangeMenu(QWidget* parent) : QMenu(parent) {
    for (QAction*& entry : entries_) entry = addAction(QString());
    // Copy and paste stand apart from the two file entries, the fit apart from them all.
    insertSeparator(entries_[2]);
    insertSeparator(entries_[4]);
    ApplyTexts();
}

void EqExchangeMenu::ApplyTexts() {
    for (std::size_t i = 0; i < kEntryTexts.size(); ++i) {
        entries_[i]->setText(UiText(kEntryTexts[i]));
    }
    entries_[4]->setText(InLanguage(kFitEntry));
}

QAction* EqExchangeMenu::Entry(Choice choice) const {
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        if (kChoices[i] == choice) return entries_[i];
    }
    return nullptr;
}

EqExchangeMenu::Choice EqExchangeMenu::Run(const QPoint& globalPos) {
    const QAction* picked = Hook() ? Hook()(*this, globalPos) : exec(globalPos);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (picked != nullptr && picked == entries_[i]) return kChoices[i];
    }
    return Choice::kNone;
}

}  // namespace qv
