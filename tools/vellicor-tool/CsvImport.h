#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/DataFile.h"

// Turns the rows of a CSV file (the columns SheetExport::csv writes) into entries of a sheet.
class CsvImport {
public:
    struct Problem {
        size_t line;
        std::string why;
    };

    // The longest description a sheet keeps in memory.
    static constexpr size_t maxText = 32766;

    // Parses every row; returns false, with one problem per bad row, when any row is bad
    // (then `entries` is left empty). Out of memory throws std::bad_alloc rather than keep
    // a row without its text.
    static bool parse(std::string_view csv, DataFile::Kind kind, int page,
                      std::vector<std::unique_ptr<Entry>>& entries, std::vector<Problem>& problems);

    // Appends the entries to the sheet and puts the sheet in date order (its sort key),
    // keeping the order of entries of the same date, as the program sorts after a new row.
    // Out of memory throws std::bad_alloc; the sheet is then no longer to be saved.
    static void append(DataFile& file, DataFile::Kind kind,
                       std::vector<std::unique_ptr<Entry>> entries);
};
