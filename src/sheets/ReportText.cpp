/*
 * Pads report labels with spaces to a column width, one centred and one left-aligned; longer
 * labels stay whole.
 */
#include "sheets/ReportText.h"

#include <cstring>

#include "services/LanguageTable.h"

namespace ReportText {

std::string centred(const char* label, std::size_t width) {
    const std::size_t length = std::strlen(label);
    if (length >= width) return label;
    // An odd spare space goes to the right: "Date" in width 9 gets 2 before and 3 after.
    const std::size_t left = (width - length) / 2;
    return std::string(left, ' ') + label + std::string(width - length - left, ' ');
}

std::string totalLabel(std::size_t width) {
    // The balance history's word for a period's total.
    const char* shown = languageText(TextSlot::kTotalColumn);
    // The null test comes first because neither the dereference nor std::string accepts a null
    // pointer.
    std::string label = shown && *shown ? shown : "Total";
    if (label.size() < width) label.append(width - label.size(), ' ');
    return label;
}

}  // namespace ReportText
