#pragma once

#include <string>
#include <vector>

#include "format/DataFile.h"

// The exports of a loaded data file: JSON (all sheets or one, with the check's problems),
// CSV (one sheet, the columns the import reads) and a ledger journal.
class SheetExport {
public:
    // The CSV header of a sheet kind ("date,number,text,withdrawal,deposit" for the bank).
    static std::vector<std::string> csvColumns(DataFile::Kind kind);

    // `kinds` chooses the sheets and their order; descriptions are decoded from `page`.
    static std::string json(const DataFile& file, const std::vector<DataFile::Kind>& kinds,
                            int page);
    static std::string csv(const DataFile& file, DataFile::Kind kind, int page);
    // A date that is not on the calendar (31.2.2003) is booked on the nearest date ledger reads
    // (2003/02/28) with the stored date as the transaction's tag "; recorded: 31.2.2003".
    static std::string ledger(const DataFile& file, const std::vector<DataFile::Kind>& kinds,
                              int page);

    // The ledger account of a sheet's postings ("Assets:Bank", "Assets:Cash",
    // "Liabilities:CreditCard"); the due-date sheet has none.
    static const char* ledgerAccount(DataFile::Kind kind);
};
