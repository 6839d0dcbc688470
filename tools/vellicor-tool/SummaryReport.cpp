/*
 * Gathers the entries of the chosen sheets into one pointer list per sheet and hands them, with
 * the period and the optional ends, to CodeSummary; the code names come from the same file's
 * extension record.
 */
#include "SummaryReport.h"

#include <vector>

#include "format/CashEntry.h"

CodeSummary::Result SummaryReport::compute(const DataFile& file, Sheets sheets,
                                           CodeSummary::Period period,
                                           const std::optional<Date>& from,
                                           const std::optional<Date>& to) {
    std::vector<std::vector<const CashEntry*>> lists;
    auto take = [&](DataFile::Kind kind) {
        std::vector<const CashEntry*> list;
        // Cashbook and credit card records hold cash entries only.
        for (const Entry* e : file.entryPointers(kind)) {
            list.push_back(static_cast<const CashEntry*>(e));
        }
        lists.push_back(std::move(list));
    };
    // Both tests pass for both sheets, giving two lists with the cashbook first; a single sheet
    // gives one list.
    if (sheets != Sheets::Card) take(DataFile::Kind::Cash);
    if (sheets != Sheets::Cash) take(DataFile::Kind::Card);
    return CodeSummary::compute(lists, period, from, to);
}

CodeNames SummaryReport::names(const DataFile& file) {
    CodeNames names;
    names.read(file.extensions());
    return names;
}
