// What the output page does with its children's reports: it carries each change to the controls
// that show the same value and reports the page items to the main window.
#include <QApplication>
#include <QLineEdit>

#include "controls/band/band_strip.h"
#include "controls/graph/response_graph.h"
#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "pages/output_page.h"
#include "pages/output_page_layout.h"
#include "params/page_items.h"
#include "params/value_tables.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_text.h"
#include "text/text_table.h"

namespace qv {

namespace {

using namespace output_layout;
namespace pi = page_item;

// The graph's report: the high-pass point says 1, the low-pass point 2, a band anything else.
constexpr std::uintptr_t kGraphHighPass = 1;
constexpr std::uintptr_t kGraphLowPass = 2;
// The first graph point that is a band.
constexpr int kFirstBandPoint = 2;

constexpr double kGraphicModeQ = 1.4;

}  // namespace

std::intptr_t OutputPage::OnMessage(std::uint32_t number, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
    if (!IsBuilt()) return 0;
    if (number == kStripId) {
        OnStripChanged(static_cast<int>(wParam), static_cast<int>(lParam));
    } else if (number == kGraphId) {
        OnGraphChanged(wParam, lParam);
    } else if (number >= kButtonId && number <= kButtonIdLast) {
        OnButton(lParam);
    } else if (number >= kEditId && number <= kEditIdLast) {
        OnEditChanged(static_cast<int>(wParam));
    } else if (number >= kListId && number <= kListIdLast) {
        OnListChanged(static_cast<int>(wParam));
    } else {
        return 0;
    }
    return 1;
}

// A strip changed one of its values: the graph follows, the item goes out.
void OutputPage::OnStripChanged(int band, int change) {
    if (band < 0 || band >= kBands) return;
    BandStrip* strip = strips_[static_cast<std::size_t>(band)];
    switch (change) {
        case BandStrip::kChangeGain:
            graph_->SetBandGain(band, strip->GetField(BandStrip::kChangeGain, 0));
            SendItem(pi::kBandGainFirst + band);
            break;
        case BandStrip::kChangeFrequency:
            graph_->SetBandFrequency(band, strip->GetField(BandStrip::kChangeFrequency, 0));
            SendItem(pi::kBandFreqFirst + band);
            break;
        case BandStrip::kChangeQ:
            graph_->SetBandQ(band, strip->GetField(BandStrip::kChangeQ, 0));
            SendItem(pi::kBandQFirst + band);
            break;
        case BandStrip::kChangeType:
            graph_->SetBandShape(band, strip->Type());
            SendItem(pi::kBandShapeFirst + band);
            break;
        default:
            break;
    }
}

// The graph's points were dragged or stepped: the edits or the strip follow, the items go out.
void OutputPage::OnGraphChanged(std::uintptr_t which, std::intptr_t band) {
    // The graph knows 15 bands; anything beyond them is no report of this page's.
    if (band < 0 || band >= kBands) return;
    if (which == kGraphHighPass) {
        edits_[kHighPassFreqEdit]->SetValue(graph_->Frequency(0));
        SendItem(pi::kHighPassFreq);
        return;
    }
    if (which == kGraphLowPass) {
        edits_[kLowPassFreqEdit]->SetValue(graph_->Frequency(1));
        SendItem(pi::kLowPassFreq);
        return;
    }
    const int b = static_cast<int>(band);
    StripFollowsGraph(b);
    FocusStrip(b);
    SendItem(pi::kBandShapeFirst + b);
    SendItem(pi::kBandGainFirst + b);
    SendItem(pi::kBandFreqFirst + b);
    SendItem(pi::kBandQFirst + b);
}

void OutputPage::StripFollowsGraph(int band) {
    BandStrip* strip = strips_[static_cast<std::size_t>(band)];
    const int p = band + kFirstBandPoint;
    strip->SetField(BandStrip::kChangeFrequency,
                    strip->StepField(BandStrip::kChangeFrequency, 0, graph_->Frequency(p)));
    strip->SetField(BandStrip::kChangeGain,
                    strip->StepField(BandStrip::kChangeGain, 0, graph_->Gain10(p) / 10.0));
    strip->SetField(BandStrip::kChangeQ, strip->StepField(BandStrip::kChangeQ, 0, graph_->Q(p)));
    strip->SetType(graph_->Shape(p));
}

void OutputPage::FocusStrip(int band) {
    BandStrip* strip = strips_[static_cast<std::size_t>(band)];
    if (strip->isVisible()) strip->setFocus(Qt::OtherFocusReason);
}

bool OutputPage::FieldHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) != nullptr && isAncestorOf(focus);
}

void OutputPage::OnButton(std::intptr_t button) {
    switch (button) {
        case kReset:
            AskAndResetEq();
            break;
        case kBypass:
            ToggleBypass();
            break;
        case kMute:
            SendItem(pi::kMute);
            break;
        case kGeqPeq:
            ToggleGraphicMode();
            break;
        default:
            break;
    }
}

// Every band back to its default frequency at 0 dB (Q and shape stay), the crossovers back to
// the ends of the range; each value goes out as it is set.
void OutputPage::AskAndResetEq() {
    if (ShowMessage(kBoxYesNo, GetText(Txt::WhetherToResetEq), GetText(Txt::Tip)) != kAnswerYes) {
        return;
    }
    for (int b = 0; b < kBands; ++b) {
        BandStrip* strip = strips_[static_cast<std::size_t>(b)];
        const double frequency = kBandDefaultFrequencies[static_cast<std::size_t>(b)];
        strip->SetField(BandStrip::kChangeFrequency,
                        strip->StepField(BandStrip::kChangeFrequency, 0, frequency));
        strip->SetField(BandStrip::kChangeGain, strip->StepField(BandStrip::kChangeGain, 0, 0.0));
        graph_->SetBandGain(b, 0.0);
        graph_->SetBandFrequency(b, frequency);
        SendItem(pi::kBandFreqFirst + b);
        SendItem(pi::kBandGainFirst + b);
    }
    graph_->SetCrossoverFrequency(0, kHighPassStart);
    graph_->SetCrossoverFrequency(1, kLowPassStart);
    edits_[kHighPassFreqEdit]->SetValue(kHighPassStart);
    edits_[kLowPassFreqEdit]->SetValue(kLowPassStart);
    SendItem(pi::kHighPassFreq);
    SendItem(pi::kLowPassFreq);
}

void OutputPage::ToggleBypass() {
    ShowEqOn(!graph_->IsEqOn());
    SendItem(pi::kEqOn);
}

// The graph shows "EQ PASS" while the equaliser is bypassed; the bypass button is lit then.
void OutputPage::ShowEqOn(bool on) {
    graph_->SetEqOn(on);
    buttons_[kBypass]->SetToggle(on ? kToggleOff : kToggleOn);
}

// The button has already switched its own state on the click: off means graphic mode, with every
// band at Q 1.4 on the graph. The strips keep their Q, which is what the items then send.
void OutputPage::ToggleGraphicMode() {
    SkinButton* button = buttons_[kGeqPeq];
    const bool graphic = button->ToggleState() == kToggleOff;
    button->SetText(UiText(graphic ? Txt::Geq : Txt::Peq));
    graph_->SetGraphicMode(graphic);
    if (graphic) {
        for (int b = 0; b < kBands; ++b) graph_->SetBandQ(b, kGraphicModeQ);
    }
    for (int b = 0; b < kBands; ++b) SendItem(pi::kBandQFirst + b);
}

void OutputPage::OnEditChanged(int edit) {
    switch (edit) {
        case kHighPassFreqEdit:
            graph_->SetCrossoverFrequency(0, edits_[kHighPassFreqEdit]->GetValue());
            SendItem(pi::kHighPassFreq);
            break;
        case kLowPassFreqEdit:
            graph_->SetCrossoverFrequency(1, edits_[kLowPassFreqEdit]->GetValue());
            SendItem(pi::kLowPassFreq);
            break;
        case kThresholdEdit:
            SendItem(pi::kLimiterThreshold);
            break;
        case kReleaseEdit:
            SendItem(pi::kLimiterRelease);
            break;
        case kRatioEdit:
            SendItem(pi::kLimiterRatio);
            break;
        default:
            break;
    }
}

// The type and slope lists of a filter make one code, so either one sends the same item.
void OutputPage::OnListChanged(int list) {
    switch (list) {
        case kHighPassTypeList:
        case kHighPassSlopeList:
        case kLowPassTypeList:
        case kLowPassSlopeList: {
            const bool lowPass = list == kLowPassTypeList || list == kLowPassSlopeList;
            const std::optional<int> code = CrossoverCode(lowPass);
            if (!code) return;
            graph_->SetCrossoverCode(*code);
            SendItem(lowPass ? pi::kLowPassKind : pi::kHighPassKind);
            break;
        }
        case kAttackList:
            SendItem(pi::kLimiterAttack);
            break;
        default:
            break;
    }
}

}  // namespace qv
