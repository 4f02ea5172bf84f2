/*
 * Shows faders in several modes on a panel that keeps their labels in step with their values.
 * AddFader builds each one and files it under its tag, 0 for volume and 1 for gain. When a change
 * message arrives, OnMessage takes the tag from wParam and relabels the faders filed under it.
 */
#include "gallery/fader_samples.h"

#include <array>
#include <cmath>

#include "controls/fader/fader.h"
#include "controls/number_format.h"
#include "gallery/value_sample_panel.h"

namespace qv {

namespace {

constexpr std::uint32_t kFaderChanged = 6434;
constexpr QRgb kFaderCaption = 0xFFBAC2D0;
// The housing a fader of the main window sits in, on the main window's skin.
const QRect kHousing(744, 64, 178, 40);

// Relabels its faders the way the main window does: volume "MainVOL:<v>", gain "Gain:<3v>db".
class FaderSamplePanel : public ValueSamplePanel {
  public:
    using ValueSamplePanel::ValueSamplePanel;

    // The tag must be 0 or 1, as it indexes the two lists in faders_. The first label is made
    // here, so callers need not ask for it.
    Fader* AddFader(const QRect& place, int tag, bool toggle, double max, double value) {
        // Only faders of exactly 170 x 33 get the housing, placed 6 pixels up and left: for a
        // fader at (20, 34) it starts at (14, 28). The 255 x 50 one gets none.
        if (place.size() == QSize(170, 33)) SkinPiece(kHousing, place.topLeft() - QPoint(6, 6));
        auto* fader = new Fader(this, kFaderChanged);
        fader->SetToggleMode(toggle);
        SetUp(fader, place);
        fader->SetTag(tag);
        fader->SetTextColour(kFaderCaption);
        fader->SetRange(0.0, max);
        fader->Init(fader->Background());  // the panel's background, given by SetUp
        fader->SetTrackValue(value);
        faders_[static_cast<std::size_t>(tag)].push_back(fader);
        Relabel(fader);
        return fader;
    }

  protected:
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam, std::intptr_t) override {
        // Several samples share a tag: each one is relabelled from its own value.
        if (number != kFaderChanged || wParam > 1) return 0;
        for (Fader* fader : faders_[wParam]) Relabel(fader);
        return 0;
    }

  private:
    static void Relabel(Fader* fader) {
        const int toggle = fader->IsToggleOn() ? Fader::kToggleOffset : 0;
        // The remainder takes the toggle offset off again, so switching the toggle does not change
        // the label: 60 gives "MainVOL:60" either way. This holds for values from 0 to below the
        // offset.
        const int v = static_cast<int>(std::trunc(toggle + fader->Value())) % Fader::kToggleOffset;
        // Gain counts three per step: 5 becomes "Gain:15db", and the top of the range, 7, becomes
        // 21.
        fader->SetText(fader->Tag() == 0 ? FormatNumber(QStringLiteral("MainVOL:%0.0f"), v)
                                         : FormatNumber(QStringLiteral("Gain:%0.0fdb"), v * 3));
    }

    std::array<std::vector<Fader*>, 2> faders_;
};

}  // namespace

QWidget* MakeFaderSamples(QWidget* parent) {
    auto* panel = new FaderSamplePanel(parent, QSize(600, 190));
    panel->Caption(QRect(12, 4, 576, 18), QStringLiteral("Faders — drag, click, wheel, arrows"),
                   0xFFE0E6EE);

    const int row1 = 34;
    panel->AddFader(QRect(20, row1, 170, 33), 0, true, 100, 60)->SetToggleOn(true);
    panel->AddFader(QRect(214, row1, 170, 33), 0, true, 100, 30);
    panel->AddFader(QRect(408, row1, 170, 33), 1, false, 7, 5);
    panel->Caption(QRect(20, row1 + 38, 170, 16), QStringLiteral("toggle mode, on"));
    panel->Caption(QRect(214, row1 + 38, 170, 16), QStringLiteral("toggle mode, off"));
    panel->Caption(QRect(408, row1 + 38, 170, 16), QStringLiteral("plain (0..7)"));

    const int row2 = 104;
    Fader* large = panel->AddFader(QRect(20, row2, 255, 50), 0, true, 100, 85);
    large->SetToggleOn(true);
    large->SetHighlight(true);
    Fader* inactive = panel->AddFader(QRect(320, row2 + 8, 170, 33), 1, false, 7, 3);
    inactive->SetActive(false);
    panel->Caption(QRect(20, row2 + 54, 255, 16), QStringLiteral("scaled 1.5×, highlighted"));
    panel->Caption(QRect(320, row2 + 46, 170, 16), QStringLiteral("inactive (no thumb)"));
    return panel;
}

}  // namespace qv
