#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/back_buffer.h"
#include "controls/band/band_strip.h"
#include "controls/graph/response_graph.h"
#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "pages/output_page.h"
#include "pages/window_messages.h"
#include "text/text_language.h"
#include "platform/ui/message_box.h"
#include "platform/ui/placement.h"
#include "tests/ui/ui_test_support.h"
#include "text/text_table.h"

namespace qv::test {

// One page item as the main window would take it: the item and the value the page gives for it
// when asked at once.
struct SentItem {
    int item;
    std::int32_t value;
    bool operator==(const SentItem&) const = default;
};

inline void PrintTo(const SentItem& s, std::ostream* os) {
    *os << "{" << s.item << ", " << s.value << "}";
}

// Stands in for the main window: it holds the skin stretched over its client area, hosts one
// output page on the page area, reads every item the page reports back from the page at once,
// and records the keys that get past the page.
class PageHost : public MessageWindow<QWidget> {
  public:
    explicit PageHost(int group) {
        skin_.LoadSkin();
        skinImage_ = skin_.Image();
        page_ = new OutputPage(this, group);
        page_->SetSkin(&skin_);
        Resize(QSize(kDesignWidth, kDesignHeight));
    }

    OutputPage* Page() const { return page_; }
    const BackBuffer& Skin() const { return skin_; }

    // Sizes the host and lays the page out for the new factors, as the main window does.
    void Resize(QSize size) {
        resize(size);
        skin_.StretchDraw(skinImage_, 0, 0, size.width(), size.height(), 0, 0, skinImage_.width(),
                          skinImage_.height());
        const DesignScale scale = ScaleFor(size);
        const QRect area(QPoint(0, static_cast<int>(112 * scale.y)),
                         QPoint(static_cast<int>(kDesignWidth * scale.x) - 1,
                                static_cast<int>(kDesignHeight * scale.y) - 1));
        page_->Place(area, scale);
    }

    std::vector<SentItem> items;
    std::vector<std::uintptr_t> pageNumbers;
    std::vector<int> keys;  // keys that reached the host

  protected:
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
        if (number != WM_PAGE_ITEM_CHANGED) return 0;
        const int item = static_cast<int>(lParam);
        pageNumbers.push_back(wParam);
        items.push_back({item, page_->GetItemValue(item)});
        return 1;
    }
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }

  private:
    BackBuffer skin_;
    QImage skinImage_;
    OutputPage* page_ = nullptr;
};

struct ShownBox {
    QString caption;
    QString text;
};

// One output page on its host, shown, with message boxes answered by the test.
class OutputPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetMessageBoxHook([this](QMessageBox& box) {
            boxes.push_back({box.windowTitle(), box.text()});
            return answer;
        });
        host = std::make_unique<PageHost>(Group());
        host->show();
        // Focus changes reach the controls only in the active window.
        host->activateWindow();
        QApplication::setActiveWindow(host.get());
        Flush();
        ASSERT_TRUE(page()->IsBuilt());
    }
    void TearDown() override {
        host.reset();
        SetMessageBoxHook({});
    }
    virtual int Group() const { return 0; }

    // The page's texts speak this language; English until a test sets another.
    TextLanguage textLanguage;
    TextLanguageInUse languageInUse{textLanguage};

    OutputPage* page() const { return host->Page(); }
    ResponseGraph* graph() const { return page()->Graph(); }
    BandStrip* strip(int b) const { return page()->Strip(b); }
    NumericBox* edit(int j) const { return page()->Edit(j); }
    SkinComboBox* list(int i) const { return page()->List(i); }
    SkinButton* button(int i) const { return page()->Button(i); }

    // The item numbers reported since the last call, in order; forgets them.
    std::vector<int> TakeItemNumbers() {
        std::vector<int> numbers;
        for (const SentItem& s : host->items) numbers.push_back(s.item);
        host->items.clear();
        return numbers;
    }
    std::vector<SentItem> TakeItems() {
        std::vector<SentItem> items;
        items.swap(host->items);
        return items;
    }

    void Click(QWidget* w) {
        const QPoint centre(w->width() / 2, w->height() / 2);
        Press(w, centre);
        Release(w, centre);
        Flush();  // the click, posted
    }
    // Sends a key press to `w` as the keyboard would.
    static void Key(QWidget* w, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // The user picks entry `index` of list i.
    void Pick(int i, int index) {
        list(i)->setCurrentIndex(index);
        emit list(i)->activated(index);
        Flush();
    }

    std::unique_ptr<PageHost> host;
    std::vector<ShownBox> boxes;
    int answer = kAnswerYes;
};

}  // namespace qv::test
