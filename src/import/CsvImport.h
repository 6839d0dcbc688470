#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/DataFile.h"
#include "import/Statement.h"

// Turns the rows of a CSV file with the columns the tool exports (a header row of exactly
// these names, UTF-8 texts) into entries of a sheet.
class CsvImport {
public:
    // The header of a sheet kind ("date,number,text,withdrawal,deposit" for the bank).
    static std::vector<std::string> columns(DataFile::Kind kind);

    // Reads every row into the statement: the good ones as entries, the others refused with
    // their line and reason. Out of memory throws std::bad_alloc rather than keep a row
    // without its text.
    static void read(std::string_view csv, Statement& statement);

    // Appends the entries to the sheet and puts the sheet in date order (its sort key),
    // keeping the order of entries of the same date, as the program sorts after a new row.
    // Out of memory throws std::bad_alloc; the sheet is then no longer to be saved.
    static void append(DataFile& file, DataFile::Kind kind,
                       std::vector<std::unique_ptr<Entry>> entries);
};
