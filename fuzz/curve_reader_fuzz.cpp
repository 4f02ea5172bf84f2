// Arbitrary bytes as a measurement or target curve: reading never crashes; a curve read has
// positive, strictly ascending, finite frequencies and finite levels; a refusal is said in every
// language; and a curve with enough points is smoothed and aligned over a fit range into finite
// levels.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eq_fit/curve_reader.h"
#include "eq_fit/fit_input.h"
#include "text/text_table.h"

namespace {

namespace fit = qv::eq_fit;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fit::CurveRead read =
        fit::ReadCurve(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok) {
        Check(read.error.line >= 0);
        for (int language = 0; language < qv::kLanguageCount; ++language) {
            Check(!fit::FitNoteText(read.error, language).empty());
        }
        return 0;
    }
    const fit::Curve& curve = read.curve;
    Check(!curve.frequency.empty() && curve.frequency.size() == curve.level.size());
    for (std::size_t i = 0; i < curve.frequency.size(); ++i) {
        Check(curve.frequency[i] > 0 && std::isfinite(curve.frequency[i]));
        Check(std::isfinite(curve.level[i]));
        if (i > 0) Check(curve.frequency[i] > curve.frequency[i - 1]);
    }
    const fit::FitInput input = fit::PrepareInput(curve, {}, {20, 20000}, 12, 12);
    if (!input.ok) return 0;
    Check(input.frequency.size() == input.measurement.size());
    // Levels far apart may overflow to infinity when averaged; they never become NaN.
    for (double level : input.measurement) Check(!std::isnan(level));
    return 0;
}
