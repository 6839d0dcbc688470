#pragma once

#include <string_view>

#include "import/Statement.h"

// A Quicken interchange file (QIF): the transactions of its bank, cash, credit card and other
// asset or liability sections. Each record (ended by ^) gives an entry: D the date, T (else U)
// the amount, P the payee and M the memo as its text, N a numeric cheque number. QIF has no
// bank's reference. Dates are month/day/year as Quicken writes them (12/5/03, 12/ 5'03,
// 12/05/2003), day.month.year with dots, or year-month-day; the statement's rules may give
// another date format, the decimal mark and the character set.
class QifStatement {
public:
    static void read(std::string_view bytes, Statement& statement);
};
