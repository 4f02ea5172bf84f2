#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "pages/mode_window_context.h"

class QComboBox;
class QWidget;

namespace qv {

// The program's settings in the mode window's lower row: the language list (simplified
// Chinese, traditional Chinese, English), which switches the language at once, stores it and has
// every window relabel itself; and the link-type list (COM, USB, WIFI), which stores the choice
// and the bit rate in force for the next start and leaves the running link alone.
class SettingsLists : public QObject {
  public:
    static constexpr std::uint32_t kLanguageId = 16124;
    static constexpr std::uint32_t kLinkTypeId = 16125;
    static constexpr std::uint32_t kUnusedId = 16126;

    // The lists are children of `window`; `relabelWindow` re-applies the window's own texts.
    SettingsLists(QWidget* window, const ModeWindowContext& context,
                  std::function<void()> relabelWindow);

    QComboBox* LanguageList() const { return language_; }
    QComboBox* LinkTypeList() const { return linkType_; }

    // What choosing an entry of each list does.
    void ChooseLanguage(int language);
    void ChooseLinkType(int linkType);

  private:
    const ModeWindowContext& context_;
    std::function<void()> relabelWindow_;
    QComboBox* language_ = nullptr;
    QComboBox* linkType_ = nullptr;
};

}  // namespace qv
