#include "shell/fader_captions.h"

#include "controls/number_format.h"
#include "text/text_table.h"

namespace qv {

namespace {

constexpr int kToggleOffset = 500;
constexpr int kDecibelsPerGainStep = 3;

QString Text(Txt id) {
    const std::string_view text = GetText(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString MasterVolumeCaption(int value) {
    return Text(Txt::MainVol) +
           FormatNumber(QStringLiteral(":%0.0f"), static_cast<double>(value % kToggleOffset));
}

QString GainCaption(int value, bool withUnit) {
    const double decibels = static_cast<double>(value % kToggleOffset) * kDecibelsPerGainStep;
    return Text(Txt::Gain) +
           FormatNumber(withUnit ? QStringLiteral("%0.0fdb") : QStringLiteral("%0.0f"), decibels);
}

}  // namespace qv
