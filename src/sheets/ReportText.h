#pragma once

#include <cstddef>
#include <string>

// Pieces of the printed sheet reports, which lay out their columns in fixed widths.
namespace ReportText {

// A header label centred in a column of `width` characters (kept whole when longer).
std::string centred(const char* label, std::size_t width);
// The label of the totals line ("Total" in the shown language) in a column of `width`.
std::string totalLabel(std::size_t width);

}  // namespace ReportText
