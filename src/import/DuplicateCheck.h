#pragma once

#include <memory>
#include <string>
#include <vector>

#include "format/Entry.h"
#include "import/Statement.h"

// Which rows of a statement a sheet already has. A row with the bank's reference is a
// duplicate when an entry of the sheet (or an earlier row of the statement) has the same
// reference. A row without one is a duplicate when an entry of the sheet has the same amount
// and text and a date at most `toleranceDays` away; each entry stands for one row only, so two
// equal rows of one day against one such entry give one duplicate and one new row.
class DuplicateCheck {
public:
    enum class Verdict { New, Duplicate };

    // `references` are the bank references the sheet's entries were imported with (in any
    // order; empty ones do not count).
    static std::vector<Verdict> classify(const std::vector<std::unique_ptr<Entry>>& sheet,
                                         const std::vector<std::string>& references,
                                         const std::vector<Statement::Row>& rows,
                                         int toleranceDays);
};
