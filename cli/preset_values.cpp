/*
 * Carries a preset's values between its file and a fixed-length vector indexed by slot. The
 * PresetFile that ReadPresetValues fills must be the one given to WritePresetValues, because the
 * new bytes are built from it.
 */
#include "cli/preset_values.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_context.h"
#include "cli/preset_commands.h"
#include "presets/file_io.h"

namespace qv {

int ReadPresetValues(const std::string& name, PresetFile& data, std::vector<std::int32_t>& values,
                     CliContext& context) {
    const PresetResult result = data.ReadPresetFile(name);
    if (result != PresetResult::kOk) {
        return ReportPresetResult(result, AddPresetExtension(name), context.err);
    }
    values = PresetValuesOf(data);
    return 0;
}

std::vector<std::int32_t> PresetValuesOf(const PresetFile& data) {
    // The count in the header is limited before copying: a negative one becomes 0, and a large one
    // is cut to the values held and to kPresetValueCount. A count of 100 fills slots 0 to 99 and
    // leaves the rest at 0.
    const auto count = std::min<std::size_t>(
        {data.Values().size(), static_cast<std::size_t>(std::max(data.Header().valueCount, 0)),
         kPresetValueCount});
    std::vector<std::int32_t> values(kPresetValueCount, 0);
    std::copy_n(data.Values().begin(), count, values.begin());
    return values;
}

int WritePresetValues(const std::string& name, const PresetFile& data,
                      const std::vector<std::int32_t>& values, CliContext& context) {
    const std::string path = AddPresetExtension(name);
    // The span takes kPresetValueCount elements whatever the vector's size, so values must hold at
    // least that many.
    const std::vector<std::uint8_t> bytes =
        data.BuildPresetFileBytes(PresetFile::ValueSpan(values.data(), kPresetValueCount));
    if (!ReplaceFileAtomically(path, bytes)) {
        return ReportPresetResult(PresetResult::kCannotCreate, path, context.err);
    }
    return 0;
}

std::string NowText() {
    const PresetDateTime t = LocalPresetDateTime();
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{t.year},
                  unsigned{t.month}, unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute},
                  unsigned{t.second});
    return text;
}

}  // namespace qv
