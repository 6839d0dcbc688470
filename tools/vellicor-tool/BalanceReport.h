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

    // The balances of the cashbook and the bank account on a day to come with the payments
    // the due dates hold up to it (ProjectedBalance), one line each ("cash" and "bank", or
    // only the one of `only` when that is the cashbook or the bank account):
    //   Balance on 2004-03-31 with 5 due payments
    //   cash  1234.50
    //   bank  -12.00
    static std::string projected(const DataFile& file, const Date& until,
                                 const DataFile::Kind* only = nullptr);
};
