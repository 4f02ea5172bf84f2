// Repainting skinned controls: what one changed control costs a page that holds thirty of them,
// and what a whole frame costs at the design size and at twice that. A timing harness: it prints
// its figures. Needs a Qt platform (offscreen is used when none is set).
#if __has_include(<QtWidgets/QApplication>)

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "controls/text_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/skin.h"

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per run of `work`: the best of several short batches, so that a busy machine
// disturbs the figure as little as possible.
double MicrosecondsPer(const std::function<void()>& work) {
    work();  // warm-up
    double best = 1e30;
    for (int batch = 0; batch < 15; ++batch) {
        int runs = 0;
        const auto start = Clock::now();
        auto now = start;
        while (now - start < std::chrono::milliseconds(20) || runs < 3) {
            work();
            ++runs;
            now = Clock::now();
        }
        best =
            std::min(best, std::chrono::duration<double, std::micro>(now - start).count() / runs);
    }
    return best;
}

// A page of thirty skinned controls on the main skin, laid out at `scale` of the design size.
struct Page {
    explicit Page(double scale) {
        root.resize(static_cast<int>(1209 * scale), static_cast<int>(704 * scale));
        const QImage skin = qv::LoadSkinPng(qv::kSkinMainBackground);
        background.SetImage(skin.scaled(root.size()));
        auto place = [scale](int i, int w, int h) {
            return QRect(static_cast<int>((20 + (i % 10) * 110) * scale),
                         static_cast<int>((150 + (i / 10) * 60) * scale),
                         static_cast<int>(w * scale), static_cast<int>(h * scale));
        };
        for (int i = 0; i < 10; ++i) {
            auto* b = new qv::SkinButton(&root, 7000);
            b->setGeometry(place(i, 75, 28));
            b->LoadSkin(&background, qv::kSkinMainButton);
            b->SetTextStyle(15 * scale, QStringLiteral("微软雅黑"), 0xC8FAFAFA, 0xC8000000,
                            qv::kTextCentre | qv::kTextMiddle | qv::kTextSingleLine);
            b->SetToggle(1 + i % 2);
            b->SetText(QStringLiteral("Button %1").arg(i));
            buttons.push_back(b);
            auto* s = new qv::SkinLabel(&root);
            s->setGeometry(place(i + 10, 90, 22));
            s->SetBackground(&background);
            s->SetTextStyle(static_cast<int>(14 * scale), QStringLiteral("微软雅黑"), 0xFFBAC2D0,
                            0);
            s->SetText(QStringLiteral("Label %1:").arg(i));
            statics.push_back(s);
            auto* c = new qv::SkinComboBox(&root, 16124);
            c->setGeometry(place(i + 20, 80, 20));
            c->addItems({QStringLiteral("Atk*2"), QStringLiteral("Atk*4")});
            c->Setup(&background);
            combos.push_back(c);
        }
    }

    // The owner's frame: the skin, then every control's face.
    void Paint() {
        frame.SetImage(background.Image().copy());
        QPainter painter(&frame.Image());
        for (auto* b : buttons) b->DrawInto(painter);
        for (auto* s : statics) s->DrawInto(painter);
        for (auto* c : combos) c->DrawInto(painter);
    }
    void InvalidateAll() {
        for (auto* b : buttons) b->InvalidateAll();
        for (auto* s : statics) s->InvalidateAll();
        for (auto* c : combos) c->InvalidateAll();
    }

    QWidget root;
    qv::BackBuffer background;
    qv::BackBuffer frame;
    std::vector<qv::SkinButton*> buttons;
    std::vector<qv::SkinLabel*> statics;
    std::vector<qv::SkinComboBox*> combos;
};

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    qv::RegisterFontSubstitutions();

    Page page(1.0);
    page.Paint();
    int toggle = 1;
    const double oneChanged = MicrosecondsPer([&] {
        toggle = 3 - toggle;
        page.buttons[4]->SetToggle(toggle);
        page.Paint();
    });
    const double unchanged = MicrosecondsPer([&] { page.Paint(); });
    const double oneControl = MicrosecondsPer([&] {
        toggle = 3 - toggle;
        page.buttons[4]->SetToggle(toggle);
        page.buttons[4]->Face();
    });
    std::printf("page of 30 controls, one changed:   %8.1f us per frame\n", oneChanged);
    std::printf("page of 30 controls, none changed:  %8.1f us per frame\n", unchanged);
    std::printf("recomposing that one control alone: %8.1f us\n", oneControl);

    for (const double scale : {1.0, 2.0}) {
        Page full(scale);
        const double all = MicrosecondsPer([&] {
            full.InvalidateAll();
            full.Paint();
        });
        std::printf("full repaint at %4d x %4d:         %8.1f us per frame\n", full.root.width(),
                    full.root.height(), all);
    }
    return 0;
}

#else

// Built without Qt (the benchmark target is not linked to the UI kit): nothing to measure.
int main() {
    return 0;
}

#endif
