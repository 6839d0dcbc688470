#pragma once

#include <string>

#include "format/DataFile.h"

// The balance history of a sheet as plain text: one line per period with the period's first
// date, its total and the change from the previous period in percent, laid out like the
// balance history window.
class BalanceReport {
public:
    // `days`: 1 day, 7 week, 30 month, 365 year.
    static std::string text(const DataFile& file, DataFile::Kind kind, int days);
};
