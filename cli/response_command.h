#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace qv {

struct CliContext;

namespace curves {
class ColumnTable;
}

inline constexpr int kDefaultResponsePoints = 512;

struct ResponseOptions {
    std::string preset;
    int output = 1;  // 1 or 2
    int points = kDefaultResponsePoints;
};

// Enough for any plot; keeps a mistyped count from asking for gigabytes.
inline constexpr int kMaxResponsePoints = 1 << 20;

// The summed level in dB of one output group's high-pass filter, low-pass filter and 15 bands at
// the table's frequencies, from the group's slot values as stored (values is indexed by slot;
// slots it does not hold count as 0). A crossover code the filter does not know and a band whose
// values give no finite response count as flat; each is reported in one line on warnings.
std::vector<double> OutputResponse(std::span<const std::int32_t> values, int group,
                                   const curves::ColumnTable& table, std::ostream& warnings);

// `response --preset FILE --output 1|2 [--points N]`: prints "freq_hz,db" and one line per
// frequency. Returns 0 or the preset result code (2, 4, 6).
int RunResponse(const ResponseOptions& options, CliContext& context);

// Adds the `response` command; it leaves its exit status in context.status.
void AddResponseCommand(CLI::App& app, CliContext& context);

}  // namespace qv
