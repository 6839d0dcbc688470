#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/Chart.h"
#include "format/DataFile.h"
#include "format/PeriodFlows.h"

// The charts of a data file as the statistics window draws them in English: the balance
// history of a sheet ("bank", "cash", "card" or "both", the cashbook and the credit card
// together) per period, or the summary per code.
class ChartReport {
public:
    static std::vector<PeriodFlows::Flow> flows(const DataFile& file, const std::string& sheet,
                                                int16_t days);
    static Chart::Picture picture(const DataFile& file, const std::string& sheet, int16_t days,
                                  bool byCode);
};
