#pragma once

// The fidelity report of an import as plain text: per filter what was requested and what is
// applied, with the largest difference of its response; what was not applied and why; the
// largest difference of the whole set.

#include <string>

#include "eq_exchange/eq_import.h"
#include "text/text_table.h"

namespace qv::eq_exchange {

// `output` is the output group's number as the user sees it (1 or 2); `language` the program's
// language index (English, which the client prints, unless told otherwise).
std::string FormatImportReport(const ImportPlan& plan, int output, int language = kEnglish);

// The pieces of the report, for other presentations of it.
std::string DescribeRequested(const RequestedFilter& filter);  // "PK 105 Hz -5.2 dB Q 0.7"
std::string DescribeBand(const Band& band);                    // "PK 105 Hz -5.2 dB Q 0.71"
std::string ShapeName(int shape);                              // "PK", "LS", "HS"

}  // namespace qv::eq_exchange
