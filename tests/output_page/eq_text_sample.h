#pragma once

// An EQ text the output page tests import, and the clipboard they import it from.

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <string>

namespace qv::test {

// Three bands (the shelves stay shelves) and a Butterworth 12 dB/Oct high pass, all on the
// processor's ladders.
inline constexpr const char* kThreeBands =
    "Filter 1: ON LSC Fc 48.5 Hz Gain 4.5 dB Q 0.71\n"
    "Filter 2: ON PK Fc 990 Hz Gain -5.3 dB Q 1.40\n"
    "Filter 3: ON HSC Fc 10225 Hz Gain -6.0 dB Q 1.00\n"
    "Filter 16: ON HPQ Fc 80.2 Hz Q 0.7071\n";

inline void SetClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace qv::test
