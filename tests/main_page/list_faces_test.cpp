// The closed faces of every drop-down list of the main window, drawn off screen the way the window
// shows them: each entry, in each language, at scale 1 and 2 and in a window scaled unevenly, must
// be readable on its field (a contrast of at least 4.5:1) and whole (no part of it outside the
// field, the field itself not cut).
#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/skin_combo_box.h"
#include "pages/output_page.h"
#include "pages/window_messages.h"
#include "tests/main_page/main_page_fixture.h"

namespace qv {
namespace {

using test::Flush;

// Relative luminance of a colour, from its sRGB channels.
double Luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a face shows of its text, measured against the same face without text.
struct Reading {
    QRect field;  // the light field the text stands on
    QRect ink;    // every pixel the text changed
    // The text's colour is that of its most contrasting pixel; wherever the text shows that
    // colour (its body, not the soft edges of the glyphs), this is the lowest contrast it has
    // against the field under it.
    double contrast = 0;
};

bool SameColour(QRgb a, QRgb b) {
    constexpr int kTolerance = 8;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

Reading Read(const QImage& face, const QImage& blank) {
    Reading r;
    struct TextPixel {
        QRgb shown;
        QRgb under;
    };
    std::vector<TextPixel> text;
    for (int y = 0; y < blank.height(); ++y) {
        for (int x = 0; x < blank.width(); ++x) {
            const QRgb under = blank.pixel(x, y);
            if (Luminance(under) > 0.3) r.field |= QRect(x, y, 1, 1);
            const QRgb shown = face.pixel(x, y);
            if ((shown & 0xFFFFFF) == (under & 0xFFFFFF)) continue;
            r.ink |= QRect(x, y, 1, 1);
            text.push_back({shown, under});
        }
    }
    if (text.empty()) return r;
    const TextPixel strongest =
        *std::max_element(text.begin(), text.end(), [](const TextPixel& a, const TextPixel& b) {
            return Contrast(a.shown, a.under) < Contrast(b.shown, b.under);
        });
    r.contrast = Contrast(strongest.shown, strongest.under);
    for (const TextPixel& p : text) {
        if (SameColour(p.shown, strongest.shown)) {
            r.contrast = std::min(r.contrast, Contrast(p.shown, p.under));
        }
    }
    return r;
}

class ListFacesTest : public test::MainPageFixture {
  protected:
    void SetUp() override {
        MainPageFixture::SetUp();
        StartWindow(kLinkAsleep);
    }

    struct NamedList {
        std::string name;
        SkinComboBox* list;
    };
    // Every list of the main page and of an output page (both output pages are alike). The
    // main page's list of modes exists off screen only, never seen.
    std::vector<NamedList> Lists() const {
        std::vector<NamedList> lists;
        for (int i = 0; i < MainPage::kListMode; ++i) {
            lists.push_back({"main page list " + std::to_string(i), page->List(i)});
        }
        const auto* out = static_cast<OutputPage*>(window->PageByNumber(0));
        for (int i = 0; i < 5; ++i) {
            lists.push_back({"output page list " + std::to_string(i), out->List(i)});
        }
        return lists;
    }

    static QImage FaceOf(SkinComboBox* list, int entry) {
        list->SetSelection(entry);
        return list->Face().convertToFormat(QImage::Format_RGB32);
    }
    // The face with an entry of no text.
    static QImage BlankFace(SkinComboBox* list) {
        const int shown = list->CurSel();
        list->addItem(QString());
        const QImage blank = FaceOf(list, list->count() - 1);
        list->removeItem(list->count() - 1);
        list->SetSelection(shown);
        return blank;
    }
};

TEST_F(ListFacesTest, EveryEntryIsReadableAndWholeInEveryLanguageAtScaleOneAndTwo) {
    struct WindowSize {
        const char* name;
        QSize size;
    };
    // Scale 1 and 2, and a window scaled more across than down, where the faces must not be
    // cut either.
    const WindowSize sizes[] = {
        {"x1", {kDesignWidth, kDesignHeight}},
        {"x2", {2 * kDesignWidth, 2 * kDesignHeight}},
        {"x2 across, x1.5 down", {2 * kDesignWidth, 3 * kDesignHeight / 2}}};
    struct LanguageCase {
        Language language;
        const char* name;
    };
    const LanguageCase languages[] = {
        {kSimplifiedChinese, "simplified"}, {kTraditionalChinese, "traditional"}, {kEnglish, "en"}};
    for (const WindowSize& size : sizes) {
        window->resize(size.size);
        Flush();
        for (const LanguageCase& l : languages) {
            window->Language().Set(l.language);
            PostMessage(window.get(), WM_APPLY_TEXTS, 0, 0);
            Flush();
            for (const auto& [name, list] : Lists()) {
                const QImage blank = BlankFace(list);
                for (int entry = 0; entry < list->count(); ++entry) {
                    const std::string text = list->itemText(entry).toStdString();
                    SCOPED_TRACE(std::string(l.name) + " " + size.name + " " + name + " \"" + text +
                                 "\"");
                    const Reading r = Read(FaceOf(list, entry), blank);
                    ASSERT_FALSE(r.field.isEmpty());
                    // The field is whole: the face shows its edge all round.
                    EXPECT_TRUE(blank.rect().adjusted(1, 1, -1, -1).contains(r.field));
                    ASSERT_FALSE(r.ink.isEmpty());
                    EXPECT_GE(r.contrast, 4.5);
                    EXPECT_TRUE(r.field.contains(r.ink))
                        << "ink " << r.ink.left() << ".." << r.ink.right() << " x " << r.ink.top()
                        << ".." << r.ink.bottom() << ", field " << r.field.left() << ".."
                        << r.field.right() << " x " << r.field.top() << ".." << r.field.bottom();
                    // Not made to fit by being made tiny.
                    EXPECT_GE(r.ink.height() * 2, r.field.height()) << r.ink.height();
                }
            }
        }
    }
}

}  // namespace
}  // namespace qv
