#pragma once

#include <string>
#include <vector>

#include "format/DataFile.h"
#include "import/DuplicateCheck.h"
#include "import/Statement.h"

// Books the new rows of a statement into a sheet of a data file: the entries go in by date (as
// the program sorts a new row in), each one's bank reference is kept in the file's extension
// record, and the data kept there for the sheet's other entries (their references, cleared
// marks, repeat rules, all keyed by the entry's place in the sheet) move with their entries.
class StatementBooking {
public:
    // The bank references the sheet's entries were imported with, for DuplicateCheck.
    static std::vector<std::string> references(const DataFile& file, DataFile::Kind kind);

    // Takes the entries of the rows judged new out of the statement and books them; returns
    // how many. `referencesKept` is false when the file's extension record is of another
    // version, which is kept as it stands and so cannot take the new references. Out of
    // memory throws std::bad_alloc (the file is then not to be saved).
    static size_t book(DataFile& file, DataFile::Kind kind, Statement& statement,
                       const std::vector<DuplicateCheck::Verdict>& verdicts, bool& referencesKept);
};
