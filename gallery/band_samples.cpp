/*
 * Lays out a panel of band strips in fixed states: seven captioned ones in a row and a larger one
 * to their right. Each strip is described by a Sample, which AddStrip turns into a control: it is
 * set up on the panel first, then initialised with the background that gave it, and only then
 * receives its values and looks.
 */
#include "gallery/band_samples.h"

#include "controls/band/band_strip.h"
#include "gallery/value_sample_panel.h"

namespace qv {

namespace {

constexpr std::uint32_t kBandChanged = 2024;

// Types are 5 high shelf, 6 low shelf and 7 peaking. AddStrip does not read the caption; the
// caller draws it.
struct Sample {
    const char* caption;
    int type;
    double gain;
    double frequency;
    double q;
    bool selected;
    bool typeLetters;
};

BandStrip* AddStrip(ValueSamplePanel* panel, const QRect& place, int band, const Sample& s) {
    auto* strip = new BandStrip(panel, kBandChanged);
    panel->SetUp(strip, place);
    strip->SetTag(band);
    strip->Init(strip->Background());  // the panel's background, given by SetUp
    // The page shows what the strip makes of a value: the frequency and Q snap to their tables.
    strip->SetField(0, strip->StepField(0, 0, s.gain));
    strip->SetField(1, strip->StepField(1, 0, s.frequency));
    strip->SetField(2, strip->StepField(2, 0, s.q));
    strip->SetType(s.type);
    strip->SetSelected(s.selected);
    strip->SetTypeLetters(s.typeLetters);
    return strip;
}

}  // namespace

QWidget* MakeBandSamples(QWidget* parent) {
    auto* panel = new ValueSamplePanel(parent, QSize(480, 330));
    panel->Caption(QRect(12, 4, 456, 16),
                   QStringLiteral("Band strips — selected with types P / H / L, range ends, "
                                  "no letters, ×1.5"),
                   0xFFE0E6EE);
    const Sample row[] = {
        {"peak", 7, 0.0, 20, 1.4, false, true},
        {"selected", 7, 4.5, 48, 1.4, true, true},
        {"high sh.", 5, -6.0, 1000, 0.71, true, true},
        {"low sh.", 6, 3.2, 4176, 5, true, true},
        {"maxima", 7, 12.0, 20000, 128, false, true},
        {"minima", 7, -24.0, 20, 0.4, false, true},
        {"no letters", 7, -3.5, 98.7, 12.7, false, false},
    };
    for (int i = 0; i < 7; ++i) {
        // A pitch of 53 puts the strips at x = 12, 65 and so on up to 330; the caption starts 3
        // pixels further left and is one pitch wide.
        const QRect place(12 + 53 * i, 26, BandStrip::kRefWidth, BandStrip::kRefHeight);
        panel->Caption(QRect(place.left() - 3, 224, 53, 14), QString::fromUtf8(row[i].caption));
        AddStrip(panel, place, i, row[i]);
    }
    const QRect large(392, 26, 71, 291);
    panel->Caption(QRect(352, 300, 40, 14), QStringLiteral("×1.5"));
    // Tag 14 stays clear of the row's tags 0 to 6.
    AddStrip(panel, large, 14, Sample{"", 5, 8.2, 10198, 2.8, false, true});
    return panel;
}

}  // namespace qv
