/*
 * Gathers the entries of a sheet and passes them to the chart layout with an English title. The
 * sheet is chosen by name, and a name that is not recognised means the cashbook, in the title as
 * in the figures. A chart per period takes its figures from the flows, while a chart per code
 * takes them from the summary.
 */
#include "ChartReport.h"

#include "SummaryReport.h"
#include "foundation/CodePage.h"

namespace {

// The English words of the window's titles.
std::string sheetTitle(const std::string& sheet) {
    if (sheet == "bank") return "Bank account";
    if (sheet == "card") return "Credit card";
    if (sheet == "both") return "Cashbook + card";
    return "Cashbook";
}

std::string periodTitle(int16_t days) {
    // The last branch takes 365 and every other value.
    return days == 1    ? " - balance by day"
           : days == 7  ? " - balance by week"
           : days == 30 ? " - balance by month"
                        : " - balance by year";
}

}  // namespace

std::vector<PeriodFlows::Flow> ChartReport::flows(const DataFile& file, const std::string& sheet,
                                                  int16_t days) {
    if (sheet == "both") {
        // The two sheets are merged before the periods are computed, so each period's flow counts
        // both.
        const auto cash = file.entryPointers(DataFile::Kind::Cash);
        const auto card = file.entryPointers(DataFile::Kind::Card);
        return PeriodFlows::compute(PeriodFlows::merged(cash, card), days);
    }
    const DataFile::Kind kind = sheet == "bank"   ? DataFile::Kind::Bank
                                : sheet == "card" ? DataFile::Kind::Card
                                                  : DataFile::Kind::Cash;
    return PeriodFlows::compute(file.entryPointers(kind), days);
}

Chart::Picture ChartReport::picture(const DataFile& file, const std::string& sheet, int16_t days,
                                    bool byCode) {
    Chart::Words words;
    // For example "card" with 30 days gives "Credit card - balance by month", and by code "Credit
    // card - Summary".
    words.title = sheetTitle(sheet) + (byCode ? " - Summary" : periodTitle(days));
    if (byCode) {
        // The summary per code is fixed to the month period; days has no effect on this branch.
        const auto sheets = CodeSummary::sheetsNamed(sheet).value_or(CodeSummary::Sheets::Cash);
        return Chart::codes(SummaryReport::compute(file, sheets, CodeSummary::Period::Month),
                            SummaryReport::names(file), CodePage::kUs, words, Chart::screenWidth,
                            Chart::screenHeight);
    }
    return Chart::periods(flows(file, sheet, days), days, words, Chart::screenWidth,
                          Chart::screenHeight);
}
