// The output page's items as the processor encodes them: read from the controls for the main
// window, shown on the controls when the processor's values arrive, and the page's texts.
#include "controls/band/band_strip.h"
#include "controls/graph/response_graph.h"
#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "pages/eq_exchange_menu.h"
#include "pages/output_page.h"
#include "pages/output_page_layout.h"
#include "params/crossover_code.h"
#include "params/encodings.h"
#include "params/page_items.h"
#include "platform/ui/ui_text.h"

namespace qv {

namespace {

using namespace output_layout;
namespace pi = page_item;

// The one item whose text refresh sets every text of the page.
constexpr int kTextItem = 106;

// Which group of 15 band items `item` falls in, and the band.
struct BandItem {
    int first;  // pi::kBandShapeFirst, kBandFreqFirst, kBandQFirst or kBandGainFirst
    int band;
};
std::optional<BandItem> BandItemOf(int item) {
    for (const int first :
         {pi::kBandShapeFirst, pi::kBandFreqFirst, pi::kBandQFirst, pi::kBandGainFirst}) {
        if (item >= first && item < first + OutputPage::kBands)
            return BandItem{first, item - first};
    }
    return std::nullopt;
}

}  // namespace

std::int32_t OutputPage::GetItemValue(int item) {
    if (!IsBuilt()) return 0;
    if (const std::optional<BandItem> band = BandItemOf(item)) {
        const BandStrip* strip = strips_[static_cast<std::size_t>(band->band)];
        switch (band->first) {
            case pi::kBandShapeFirst:
                return strip->Type();
            case pi::kBandFreqFirst:
                return EncodeFrequency(strip->GetField(BandStrip::kChangeFrequency, 0));
            case pi::kBandQFirst:
                return EncodeQ(strip->GetField(BandStrip::kChangeQ, 0));
            default:
                return EncodeOffsetTenths(strip->GetField(BandStrip::kChangeGain, 0));
        }
    }
    switch (item) {
        case pi::kEqOn:
            return graph_->IsEqOn() ? 1 : 0;
        case pi::kMute:
            return buttons_[kMute]->ToggleState() == kToggleOn ? 1 : 0;
        case pi::kHighPassFreq:
            return EncodeFrequency(edits_[kHighPassFreqEdit]->GetValue());
        case pi::kLowPassFreq:
            return EncodeFrequency(edits_[kLowPassFreqEdit]->GetValue());
        case pi::kHighPassKind:
            return CrossoverCode(false).value_or(graph_->HighPassCode());
        case pi::kLowPassKind:
            return CrossoverCode(true).value_or(graph_->LowPassCode());
        case pi::kLimiterThreshold:
            return EncodeOffsetTenths(edits_[kThresholdEdit]->GetValue());
        case pi::kLimiterRelease:
            return EncodeTenths(edits_[kReleaseEdit]->GetValue());
        case pi::kLimiterAttack:
            return AttackFromIndex(lists_[kAttackList]->CurSel());
        case pi::kLimiterRatio:
            return EncodeTenths(edits_[kRatioEdit]->GetValue());
        default:
            return 0;
    }
}

// The controls show what arrived, each within its own range or ladder; nothing is reported.
void OutputPage::SetItemValue(int item, std::int32_t value) {
    if (!IsBuilt()) return;
    ShowItemValue(item, value);
    // A band's gain brings its strip into focus, but not out of a field the user is in: leaving
    // it commits the field, and a value still waiting for its own refresh would be written back
    // over the processor's.
    const std::optional<BandItem> band = BandItemOf(item);
    if (band && band->first == pi::kBandGainFirst && !FieldHasFocus()) FocusStrip(band->band);
}

void OutputPage::ShowItemValue(int item, std::int32_t value) {
    if (const std::optional<BandItem> band = BandItemOf(item)) {
        const int b = band->band;
        BandStrip* strip = strips_[static_cast<std::size_t>(b)];
        switch (band->first) {
            case pi::kBandShapeFirst:
                // Kept as it came; the graph draws anything but a shelf as peaking.
                graph_->SetBandShape(b, value);
                strip->SetType(value);
                break;
            case pi::kBandFreqFirst: {
                const double hz = DecodeFrequency(value);
                graph_->SetBandFrequency(b, hz);
                strip->SetField(BandStrip::kChangeFrequency,
                                strip->StepField(BandStrip::kChangeFrequency, 0, hz));
                break;
            }
            case pi::kBandQFirst: {
                const double q = DecodeQ(value);
                graph_->SetBandQ(b, q);
                strip->SetField(BandStrip::kChangeQ, strip->StepField(BandStrip::kChangeQ, 0, q));
                break;
            }
            default: {
                const double db = DecodeOffsetTenths(value);
                graph_->SetBandGain(b, db);
                strip->SetField(BandStrip::kChangeGain,
                                strip->StepField(BandStrip::kChangeGain, 0, db));
                break;
            }
        }
        return;
    }
    switch (item) {
        case pi::kEqOn:
            ShowEqOn(value != 0);
            break;
        case pi::kHighPassFreq:
        case pi::kLowPassFreq: {
            const int k = item == pi::kHighPassFreq ? 0 : 1;
            const double hz = DecodeFrequency(value);
            graph_->SetCrossoverFrequency(k, hz);
            edits_[k == 0 ? kHighPassFreqEdit : kLowPassFreqEdit]->SetValue(hz);
            break;
        }
        case pi::kHighPassKind:
            ShowCrossoverCode(value, false);
            break;
        case pi::kLowPassKind:
            ShowCrossoverCode(value, true);
            break;
        case pi::kLimiterThreshold:
            edits_[kThresholdEdit]->SetValue(DecodeOffsetTenths(value));
            break;
        case pi::kLimiterRelease:
            edits_[kReleaseEdit]->SetValue(DecodeTenths(value));
            break;
        case pi::kLimiterAttack:
            lists_[kAttackList]->SetSelection(AttackIndexFromValue(value));
            break;
        case pi::kLimiterRatio:
            edits_[kRatioEdit]->SetValue(DecodeTenths(value));
            break;
        default:
            break;
    }
}

std::optional<int> OutputPage::CrossoverCode(bool lowPass) const {
    const SkinComboBox* type = lists_[lowPass ? kLowPassTypeList : kHighPassTypeList];
    const SkinComboBox* slope = lists_[lowPass ? kLowPassSlopeList : kHighPassSlopeList];
    return EncodeCrossover({type->CurSel(), slope->CurSel()}, lowPass);
}

// A code of the other filter, or no code at all, leaves this filter's curve and lists alone:
// the high-pass slot must not change the low-pass curve.
void OutputPage::ShowCrossoverCode(int code, bool lowPass) {
    const std::optional<CrossoverChoice> choice = DecodeCrossover(code, lowPass);
    if (!choice) return;
    graph_->SetCrossoverCode(code);
    lists_[lowPass ? kLowPassTypeList : kHighPassTypeList]->SetSelection(choice->type);
    lists_[lowPass ? kLowPassSlopeList : kHighPassSlopeList]->SetSelection(choice->slope);
}

void OutputPage::ApplyItemText(int item) {
    if (item == kTextItem && IsBuilt()) ApplyTexts();
}

void OutputPage::ApplyTexts() {
    for (std::size_t i = 0; i < rowLabels_.size(); ++i) {
        rowLabels_[i]->SetText(UiText(kRowLabelTexts[i]));
    }
    SkinButton* geq = buttons_[kGeqPeq];
    geq->SetText(UiText(geq->ToggleState() == kToggleOff ? Txt::Geq : Txt::Peq));
    buttons_[kReset]->SetText(UiText(Txt::Reset));
    buttons_[kBypass]->SetText(UiText(Txt::Bypass));
    for (std::size_t i = 0; i < sectionLabels_.size(); ++i) {
        sectionLabels_[i]->SetText(UiText(kSectionLabels[i].text));
    }
    // The slope and attack lists read the same in every language.
    FillTypeList(lists_[kHighPassTypeList]);
    FillTypeList(lists_[kLowPassTypeList]);
    if (eqMenu_ != nullptr) eqMenu_->ApplyTexts();
}

// The three filter types in the current language; the list keeps the entry it showed.
void OutputPage::FillTypeList(SkinComboBox* list) {
    const int shown = list->count() > 0 ? list->CurSel() : 0;
    list->clear();
    for (const Txt text : kCrossoverTypeTexts) list->addItem(UiText(text));
    list->SetSelection(shown);
}

}  // namespace qv
