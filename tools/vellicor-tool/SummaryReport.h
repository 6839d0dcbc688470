#pragma once

#include <optional>
#include <string>

#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "format/DataFile.h"

// The per-code summary of a data file's cashbook, credit card or both, as the summary window
// computes it from the same entries.
class SummaryReport {
public:
    using Sheets = CodeSummary::Sheets;

    static CodeSummary::Result compute(const DataFile& file, Sheets sheets,
                                       CodeSummary::Period period,
                                       const std::optional<Date>& from = std::nullopt,
                                       const std::optional<Date>& to = std::nullopt);
    // The file's code names (those read before a fault in a damaged table).
    static CodeNames names(const DataFile& file);
};
