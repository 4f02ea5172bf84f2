/*
 * Builds the fader captions from a translated word and a formatted number, after removing the
 * toggle offset.
 */
#include "shell/fader_captions.h"

#include "controls/number_format.h"
#include "platform/ui/ui_text.h"

namespace qv {

namespace {

constexpr int kToggleOffset = 500;
constexpr int kDecibelsPerGainStep = 3;

}  // namespace

QString MasterVolumeCaption(int value) {
    // 537 and 37 both show as ":37".
    return UiText(Txt::MainVol) +
           FormatNumber(QStringLiteral(":%0.0f"), static_cast<double>(value % kToggleOffset));
}

QString GainCaption(int value) {
    // A value of 5 gives 5 * 3 = 15, shown as "15db".
    const double decibels = static_cast<double>(value % kToggleOffset) * kDecibelsPerGainStep;
    return UiText(Txt::Gain) + FormatNumber(QStringLiteral("%0.0fdb"), decibels);
}

}  // namespace qv
