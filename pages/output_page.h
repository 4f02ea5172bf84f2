#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/page_window.h"
#include "params/slot_map.h"
#include "text/text_table.h"

namespace qv {

namespace eq_exchange {
struct ImportPlan;
struct Note;
struct OutputEq;
}  // namespace eq_exchange

class BandStrip;
class EqExchangeMenu;
class NumericBox;
class ResponseGraph;
class SkinButton;
class SkinComboBox;
class SkinLabel;

// An output page (one per output group): the 15-band equaliser as band strips and as a response
// graph, the high-pass and low-pass crossover filters, the limiter, and the equaliser's reset and
// bypass. It shows the main window's skin under itself and covers the main page except the main
// page's lower right corner.
//
// Every change the user makes is reported as page items (band b: shape b, frequency 15 + b, Q
// 30 + b, gain 45 + b; 60 equaliser on; 62 MUTE; 78/79 high-pass frequency and code, 80/81
// low-pass frequency and code; 84 threshold, 85 release, 86 attack, 87 ratio); values from the
// processor come in through SetItemValue and are never reported back.
//
// A right-click on the response graph opens the EQ exchange menu: import or export an EQ text
// file, copy the output's EQ as text, paste EQ text. An import shows its fidelity report before
// anything is sent, and on OK goes out as page items, the way an edit of the user's does.
//
// The children are made by the first layout that has the skin and a scale of at least 0.5; a
// smaller scale keeps the layout as it was.
class OutputPage : public PageWindow {
  public:
    static constexpr int kBands = slot_map::kBandCount;

    // `group` (0 or 1) is also the page number.
    OutputPage(QWidget* mainWindow, int group);

    std::int32_t GetItemValue(int item) override;
    void SetItemValue(int item, std::int32_t value) override;
    // Item 106 sets every text of the page in the current language; the lists keep their
    // selections.
    void ApplyItemText(int item) override;

    // --- The children, for the main window's tests and the benchmarks (null before the first
    // layout). ---
    bool IsBuilt() const { return graph_ != nullptr; }
    ResponseGraph* Graph() const { return graph_; }
    BandStrip* Strip(int band) const { return strips_.at(static_cast<std::size_t>(band)); }
    SkinLabel* RowLabel(int i) const { return rowLabels_.at(static_cast<std::size_t>(i)); }
    // 0 reset, 1 bypass, 2 MUTE, 3 GEQ/PEQ.
    SkinButton* Button(int i) const { return buttons_.at(static_cast<std::size_t>(i)); }
    SkinLabel* SectionLabel(int i) const { return sectionLabels_.at(static_cast<std::size_t>(i)); }
    // 0 high-pass and 1 low-pass frequency, 2 threshold, 3 release, 4 ratio.
    NumericBox* Edit(int j) const { return edits_.at(static_cast<std::size_t>(j)); }
    // 0 high-pass type, 1 high-pass slope, 2 low-pass type, 3 low-pass slope, 4 attack.
    SkinComboBox* List(int i) const { return lists_.at(static_cast<std::size_t>(i)); }
    // The response graph's right-click menu; null until the first right-click.
    EqExchangeMenu* EqMenu() const { return eqMenu_; }

    // --- EQ exchange ---

    // Tells whether "Joint" is on, so that an import can say that the other output follows
    // (the main window knows; without a query it is taken as off).
    void SetJointQuery(std::function<bool()> query) { jointQuery_ = std::move(query); }
    // The menu's four entries: each asks what it needs (a file, the dialog) and tells the user
    // what went wrong in a message box.
    void ImportEqFile();
    void ExportEqFile();
    void CopyEq();
    void PasteEq();
    // "Fit to measurement…": the fit dialog, and on OK its bands (and, when it chose them, its
    // crossovers) sent as the page's items (output_page_fit.cpp).
    void FitToMeasurement();
    // Reads `text` as an EQ text file, shows the fidelity report under `title` and, on OK,
    // applies it. True when it was applied.
    bool ImportEqText(const std::string& text, const std::string& title);
    // The output's bands and crossovers as the page would send them.
    eq_exchange::OutputEq ShownEq();

  protected:
    void Layout() override;
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override;

    // Enter never reaches the main window (where it could close something); Tab, Left and Right
    // never move the focus between the page's controls.
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    // Layout: the children are made on the first pass and moved on every later one.
    void MakeChildren();
    void PlaceChildren();
    void SetFonts();
    void PlaceBandsAtStart();

    // What the children report.
    void OnStripChanged(int band, int change);
    void OnGraphChanged(std::uintptr_t which, std::intptr_t band);
    void OnButton(std::intptr_t button);
    void OnEditChanged(int edit);
    void OnListChanged(int list);

    // The four buttons.
    void AskAndResetEq();
    void ToggleBypass();
    void ToggleGraphicMode();
    void ShowEqOn(bool on);

    // Band b's strip shows the graph's band point (after the graph reported a change).
    void StripFollowsGraph(int band);
    // The strip takes the keyboard focus while it can be seen.
    void FocusStrip(int band);
    // True while an entry field of the page (a strip's field, an edit) holds the focus.
    bool FieldHasFocus() const;
    // The crossover code the type and slope lists of one filter make (nothing for a list
    // without an entry).
    std::optional<int> CrossoverCode(bool lowPass) const;
    void ShowCrossoverCode(int code, bool lowPass);
    // Shows an item's value on its controls and the graph, without reporting it.
    void ShowItemValue(int item, std::int32_t value);
    void ApplyTexts();
    void FillTypeList(SkinComboBox* list);

    // The EQ exchange (output_page_eq.cpp).
    void OnGraphMenu(const QPoint& pos);
    bool JointIsOn() const { return jointQuery_ && jointQuery_(); }
    // Every slot the plan writes, as the item that holds it: shown, then reported.
    void ApplyImport(const eq_exchange::ImportPlan& plan);
    void ApplySlots(const std::vector<std::pair<int, std::int32_t>>& values);
    void ShowNotImported(const eq_exchange::Note& why, const std::string& title);
    void ShowWrittenNotes(const std::vector<eq_exchange::Note>& notes, Txt title);

    ResponseGraph* graph_ = nullptr;
    std::array<BandStrip*, kBands> strips_{};
    std::array<SkinLabel*, 4> rowLabels_{};
    std::array<SkinButton*, 4> buttons_{};
    std::array<SkinLabel*, 13> sectionLabels_{};
    std::array<NumericBox*, 5> edits_{};
    std::array<SkinComboBox*, 5> lists_{};
    EqExchangeMenu* eqMenu_ = nullptr;
    std::function<bool()> jointQuery_;
};

}  // namespace qv
