#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/Entry.h"
#include "import/DuplicateCheck.h"
#include "import/Statement.h"
#include "import/StatementReader.h"

class ImportRules;

// What importing a statement into a sheet would do, before anything is booked: the statement
// read, and each of its rows judged new or a duplicate of an entry the sheet has, beside the
// rows the reader refused. The tool's dry run lists it and its import books the new rows; the
// program shows it before the user lets the new rows be booked.
class ImportPreview {
public:
    enum class Status { New, Duplicate, Refused };
    // One line of the statement as the preview lists it, in the order of the file: a row
    // (its index in statement.rows) or a refused one (its index in statement.refused).
    struct Item {
        size_t line = 0;
        Status status = Status::New;
        size_t index = 0;
    };

    // `rules` may be null (and must outlive the preview).
    ImportPreview(DataFile::Kind kind, int page, const ImportRules* rules);

    // Reads the statement and judges its rows against the sheet's entries and the bank
    // references they were imported with. Out of memory throws std::bad_alloc.
    void run(std::string_view bytes, StatementReader::Format format,
             const std::vector<std::unique_ptr<Entry>>& sheet,
             const std::vector<std::string>& references);

    Statement statement;
    std::vector<DuplicateCheck::Verdict> verdicts;

    // The file as a whole could not be read as its format (statement.problem says why).
    bool unreadable() const { return !statement.problem.empty(); }
    size_t newRows() const;
    size_t duplicates() const { return verdicts.size() - newRows(); }
    size_t refused() const { return statement.refused.size(); }
    // The tool's own CSV columns (no rules) come from an export or are written by hand: a bad
    // row there is a mistake to mend before anything is booked.
    bool refusesAll() const;
    // Every row and refused line in the order of the file.
    std::vector<Item> items() const;
    // Takes the entries of the new rows out of the statement, with their references in step.
    void takeNew(std::vector<std::unique_ptr<Entry>>& entries,
                 std::vector<std::string>& references);

    // "2003-12-05 -450 \"Rent\" (reference R1)": a row as the tool's dry run lists it.
    static std::string rowText(const Statement::Row& row, int page);

private:
    StatementReader::Format format = StatementReader::Format::Csv;
};
