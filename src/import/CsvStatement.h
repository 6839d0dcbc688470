#pragma once

#include <string_view>

#include "import/ImportRules.h"
#include "import/Statement.h"

// A bank's CSV statement read by the layout its rules file gives: the lines to skip, the
// separator and quote, the character set, and the columns of the date, the text (several
// joined by a blank), the amount (or a debit and a credit column), the bank's reference and a
// cheque number.
class CsvStatement {
public:
    // The statement's rules are the layout; without rules (or with rules that give no layout)
    // the file is refused as a whole, in `statement.problem`.
    static void read(std::string_view bytes, Statement& statement);
};
