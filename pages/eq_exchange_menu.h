#pragma once

#include <QMenu>
#include <QPoint>

#include <array>
#include <functional>

class QAction;

namespace qv {

// The menu a right-click on an output page's response graph opens: import an EQ text file,
// export the output's EQ to one, copy it as text, paste EQ text, fit the equaliser to a
// measurement. It only says what was picked; the page does it.
class EqExchangeMenu : public QMenu {
  public:
    enum class Choice { kNone, kImport, kExport, kCopy, kPaste, kFit };

    explicit EqExchangeMenu(QWidget* parent);

    // The entries in the current language.
    void ApplyTexts();
    QAction* Entry(Choice choice) const;
    // Shows the menu at `globalPos` (screen coordinates) and returns the entry picked.
    Choice Run(const QPoint& globalPos);

  private:
    static constexpr std::array<Choice, 5> kChoices{Choice::kImport, Choice::kExport, Choice::kCopy,
                                                    Choice::kPaste, Choice::kFit};
    std::array<QAction*, 5> entries_{};
};

// Lets tests pick from the menu without showing it: the hook gets the menu and the place it
// would open at, and returns the entry picked (null for none).
using EqMenuHook = std::function<QAction*(EqExchangeMenu& menu, const QPoint& globalPos)>;
void SetEqMenuHook(EqMenuHook hook);

}  // namespace qv
