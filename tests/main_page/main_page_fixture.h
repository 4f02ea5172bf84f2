#pragma once

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "pages/main_page.h"
#include "params/page_items.h"
#include "tests/shell/shell_fixture.h"

namespace qv::test {

// The main window with its real pages, linked to the virtual processor in this process. Points
// are given in the main window's client coordinates, as the routing matrix designs them.
class MainPageFixture : public ShellFixture {
  protected:
    void TearDown() override {
        window.reset();
        ShellFixture::TearDown();
    }

    void StartWindow(double timeScale, std::string locale = "en_US") {
        window = std::make_unique<MainWindow>(MakeOptions(timeScale, std::move(locale)));
        ASSERT_TRUE(window->OnInitDialog());
        window->show();
        Flush();
        ASSERT_TRUE(WaitUntil([this] { return window->CaptionButton(3)->ToggleState() != 0; }));
        page = dynamic_cast<MainPage*>(window->PageByNumber(kMainPageNumber));
        ASSERT_NE(page, nullptr);
    }

    bool WaitLinkedWindow() {
        return WaitUntil([this] {
            return window->Engine().CurrentPhase() == LinkEngine::Phase::Serving &&
                   window->CaptionButton(3)->Text() == QStringLiteral("Linked");
        });
    }

    std::vector<int> Pending() {
        std::vector<int> pending;
        for (int i = 0; i < kSlotCount; ++i) {
            if (window->Link().table[i].IsPending()) pending.push_back(i);
        }
        return pending;
    }
    std::int32_t SlotValue(int slot) { return window->Link().table[slot].Value(); }
    void ClearPending() {
        for (int i = 0; i < kSlotCount; ++i) window->Link().table[i].pending = 0;
    }

    QPoint OnPage(QPoint windowPoint) const { return windowPoint - page->pos(); }

    void MouseOnPage(QEvent::Type type, QPoint windowPoint, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        SendMouse(page, type, OnPage(windowPoint), button, buttons);
    }
    void PressAt(QPoint p) {
        MouseOnPage(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    }
    void DragTo(QPoint p) { MouseOnPage(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void ReleaseAt(QPoint p) {
        MouseOnPage(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void Drag(QPoint from, QPoint to) {
        PressAt(from);
        DragTo((from + to) / 2);
        DragTo(to);
        ReleaseAt(to);
    }
    void RightClickAt(QPoint p) {
        MouseOnPage(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        MouseOnPage(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    }
    // A click the way the user makes it; the button posts its report, which is delivered.
    void Click(QWidget* w) {
        const QPoint centre(w->width() / 2, w->height() / 2);
        Press(w, centre);
        Release(w, centre);
        Flush();
        Flush();
    }

    // The page as it is drawn now, children included.
    QImage PageImage() const {
        return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // True when a pixel of `colour` lies within one pixel of `windowPoint` in `image`.
    bool ColourNear(const QImage& image, QPoint windowPoint, QRgb colour) const {
        const QPoint p = OnPage(windowPoint);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (image.valid(q) && (image.pixel(q) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                    return true;
                }
            }
        }
        return false;
    }
    // How many of three points on the straight line between two points (at a quarter, half and
    // three quarters of its length) are drawn in `colour`: 3 for a drawn line, 0 for none.
    int LinePoints(QPoint from, QPoint to, QRgb colour) const {
        const QImage image = PageImage();
        int drawn = 0;
        for (const int quarter : {1, 2, 3}) {
            if (ColourNear(image, from + (to - from) * quarter / 4, colour)) ++drawn;
        }
        return drawn;
    }
    int RoutePoints(Route route, QRgb colour) const {
        const RouteMatrix& r = page->Routes();
        return LinePoints(r.InputCentre(route.input), r.OutputCentre(route.output), colour);
    }

    static constexpr QRgb kPen1 = qRgb(137, 8, 1);
    static constexpr QRgb kPen2 = qRgb(76, 204, 255);

    std::unique_ptr<MainWindow> window;
    MainPage* page = nullptr;
};

}  // namespace qv::test
