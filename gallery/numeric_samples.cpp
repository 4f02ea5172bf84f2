/*
 * Lays out a table of numeric box examples in a grid, each with a caption painted into the panel
 * above it. One loop turns each table row into a box, setting its kind and range before its value.
 * The boxes share one id and carry their row number as tag; the panel ignores the messages they
 * send.
 */
#include "gallery/numeric_samples.h"

#include "controls/numeric/numeric_box.h"
#include "gallery/value_sample_panel.h"

namespace qv {

namespace {

constexpr std::uint32_t kEditChanged = 7210;
constexpr QSize kBox(84, 24);

struct Sample {
    const char* caption;
    NumericBox::ValueKind kind;
    // For plain kinds the bounds are values times the divisor: -300 to 60 with 10 means -30.0 to
    // 6.0. For the frequency kind they are not hertz, as 1000 is shown with bounds 0 to 235.
    int min, max, divisor;
    const char* format;  // null: the box's default
    double value;
    bool focused = false;
};

}  // namespace

QWidget* MakeNumericSamples(QWidget* parent) {
    auto* panel = new ValueSamplePanel(parent, QSize(600, 130));
    panel->Caption(QRect(12, 4, 576, 18),
                   QStringLiteral("Numeric boxes — type and press Enter, wheel, Up/Down"),
                   0xFFE0E6EE);
    const Sample samples[] = {
        {"threshold", NumericBox::kKindPlain, -300, 60, 10, "%0.1f dBu", -12.5},
        {"ratio", NumericBox::kKindPlainAlt, 10, 1000, 10, "%0.1f", 4.0},
        {"route level", NumericBox::kKindPlain, 0, 100, 1, "%0.0fdb", 100},
        {"high-pass", NumericBox::kKindFrequency, 0, 235, 1, nullptr, 20.6},
        {"low-pass", NumericBox::kKindFrequency, 0, 235, 1, nullptr, 1000},
        {"release", NumericBox::kKindRelease, 0, 107, 1, nullptr, 0.35},
        {"release", NumericBox::kKindRelease, 0, 107, 1, nullptr, 100},
        {"focused", NumericBox::kKindPlain, 0, 100, 1, "%0.0fdb", 42, true},
        {"no format", NumericBox::kKindPlain, 0, 100, 1, "", 42},
    };
    int i = 0;
    for (const Sample& s : samples) {
        // Five to a row: sample 7 lands in column 2, row 1, at (248, 84). A third row would start
        // at y = 134, below the 130-pixel panel.
        const QPoint at(20 + (i % 5) * 114, 34 + (i / 5) * 50);
        panel->Caption(QRect(at, QSize(110, 16)), QString::fromUtf8(s.caption));
        auto* box = new NumericBox(panel, kEditChanged);
        panel->SetUp(box, QRect(at + QPoint(0, 18), kBox));
        box->SetTag(i);
        box->SetValueKind(s.kind, s.divisor);
        box->SetRange(s.min, s.max);
        if (s.format != nullptr) box->SetFormat(QString::fromUtf8(s.format));
        box->SetFont(14, 0xFFFFFFFF, QStringLiteral("Arial"));
        box->SetValue(s.value);
        // The look of a box holding the focus, without taking it from the gallery.
        if (s.focused) box->SetFocused(true);
        ++i;
    }
    return panel;
}

}  // namespace qv
