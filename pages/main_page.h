#pragma once

#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>

#include "pages/page_window.h"
#include "pages/route_matrix.h"

class QPainter;

namespace qv {

class NumericBox;
class SkinButton;
class SkinComboBox;
class SkinLabel;

// The main page: always shown under the output pages, visible in the lower right corner of the
// page area. It holds the feedback suppressor (frequency shift and notch switches, the Clear
// button, the lists for shift frequency, notch points, notch depth and detection speed) and the
// 2 x 2 routing matrix, on which the user connects inputs to outputs by dragging lines from an
// input dot to an output dot and removes a route with a right click on its line.
//
// It shows the main window's skin under itself: the lines are drawn over it at every paint, so
// the page keeps no picture of its own. The skin's ready flag gates layout and painting.
class MainPage : public PageWindow {
  public:
    // Every control of one kind shares one identifier; a control reports with a message of that
    // number and says which it is by its index.
    static constexpr std::uint32_t kButtonId = 13024;
    static constexpr std::uint32_t kLabelId = 12024;
    static constexpr std::uint32_t kListId = 16124;
    static constexpr std::uint32_t kLevelEditId = 16024;

    // Buttons 0, 1, 5 and 6 exist off screen only.
    enum ButtonIndex : int {
        kButtonOut1 = 0,
        kButtonOut2 = 1,
        kButtonShift = 2,
        kButtonNotch = 3,
        kButtonClear = 4,
        kButtonLoad = 5,
        kButtonSave = 6,
        kButtonCount = 7,
    };
    // List 4 (user and meeting modes) exists off screen only.
    enum ListIndex : int {
        kListShift = 0,
        kListPoints = 1,
        kListDepth = 2,
        kListSpeed = 3,
        kListMode = 4,
        kListCount = 5,
    };
    // Labels 0..3 caption the lists, 10 the routing matrix; 7 holds the notch points in use. The
    // others exist off screen only.
    static constexpr int kLabelCount = 11;
    static constexpr int kLabelNotchCounts = 7;
    static constexpr int kLabelRoute = 10;
    // One route level per route (index = the route's item), all off screen.
    static constexpr int kLevelEditCount = 4;
    // The text item that stands for every text of the page but those of the two switches.
    static constexpr int kItemPageTexts = 13;

    // The page item of a route, and of its level edit: input 1 to outputs 1 and 2 are items 0
    // and 1, input 2 to outputs 1 and 2 items 2 and 3.
    static int RouteItem(Route route);

    explicit MainPage(QWidget* mainWindow);

    std::int32_t GetItemValue(int item) override;
    void SetItemValue(int item, std::int32_t value) override;
    // Items 4 and 8: the texts of the notch and shift switches; item 13: every other text.
    void ApplyItemText(int item) override;

    // --- Read by tests. ---
    SkinButton* Button(int i) const { return buttons_.at(static_cast<std::size_t>(i)); }
    SkinLabel* Label(int i) const { return labels_.at(static_cast<std::size_t>(i)); }
    SkinComboBox* List(int i) const { return lists_.at(static_cast<std::size_t>(i)); }
    NumericBox* LevelEdit(int i) const { return levelEdits_.at(static_cast<std::size_t>(i)); }
    const RouteMatrix& Routes() const { return routes_; }
    // The input being dragged from, while a drag lasts.
    std::optional<int> DragInput() const { return dragInput_; }

  protected:
    void Layout() override;
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override;

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void CreateControls();
    void PlaceControls();
    void ApplyFonts();
    void ApplyPageTexts();
    void ShowNotchCounts();

    void OnButton(std::intptr_t index);
    void OnList(std::uintptr_t index);
    // The number at the start of the text list `index` shows.
    double ListNumber(int index) const;

    // --- The routing matrix (main_page_routing.cpp). ---
    // The page's point in the main window's client coordinates, where the dots are designed.
    QPoint ToWindow(QPoint pagePoint) const { return pagePoint + pos(); }
    void StartDrag(int input, QPoint point);
    void EndDrag(QPoint point);
    // Ends a drag that lost its mouse (the release went elsewhere): nothing is sent.
    void CancelDrag();
    // Sets a route and its level as the user did, and reports it.
    void SetRouteByUser(Route route, int level);
    void RemoveRouteNear(QPoint point);
    void PaintRouting(QPainter& painter) const;

    std::array<SkinButton*, kButtonCount> buttons_{};
    std::array<NumericBox*, kLevelEditCount> levelEdits_{};
    std::array<SkinLabel*, kLabelCount> labels_{};
    std::array<SkinComboBox*, kListCount> lists_{};

    RouteMatrix routes_;
    std::optional<int> dragInput_;
    QPoint dragPoint_;  // the mouse during a drag, in main-window client coordinates
    // The notch points in use as last reported (item 11), shown again in a new language.
    std::optional<std::int32_t> notchCounts_;
};

}  // namespace qv
