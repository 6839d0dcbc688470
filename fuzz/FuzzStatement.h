#pragma once

#include <algorithm>
#include <string_view>

#include "FuzzSupport.h"
#include "import/DuplicateCheck.h"
#include "import/ImportRules.h"
#include "import/Statement.h"
#include "import/StatementReader.h"

// What every statement reader promises, whatever the bytes: each row and each refusal names a
// line of the file, the entries are ones a sheet can keep, and checking the rows against the
// sheet they came from finds every row without a repeated reference a duplicate.
// `storedDates`: the tool's own CSV, which keeps a day past its month's end as its export
// wrote it; every bank statement gives days the month has.
inline void checkStatement(std::string_view bytes, const Statement& statement,
                           bool storedDates = false) {
    // Lines end in LF, CRLF or a CR alone (the readers count each as a line break).
    size_t lines = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++lines;
        }
    }
    FUZZ_EXPECT(statement.problem.empty() || (statement.rows.empty()));
    for (const Statement::Row& row : statement.rows) {
        FUZZ_EXPECT(row.line >= 1 && row.line <= lines);
        FUZZ_EXPECT(row.entry != nullptr);
        FUZZ_EXPECT(static_cast<size_t>(row.entry->getDescription().length()) <=
                    Statement::maxText);
        FUZZ_EXPECT(row.reference.size() <= Statement::maxReference);
        const Date& date = row.entry->getDate();
        FUZZ_EXPECT(date.getYear() >= 1970 && date.getYear() <= 9999);
        FUZZ_EXPECT(storedDates ||
                    date.getDay() <= Date::daysInMonth(date.getYear(), date.getMonth()));
        FUZZ_EXPECT(Entry::amountFits(row.entry->getAmount()));
    }
    for (const Statement::Refused& refused : statement.refused) {
        FUZZ_EXPECT(refused.line <= lines);
        FUZZ_EXPECT(!refused.why.empty());
    }
    std::vector<std::unique_ptr<Entry>> sheet;
    for (const Statement::Row& row : statement.rows) sheet.push_back(row.entry->clone());
    const auto verdicts = DuplicateCheck::classify(sheet, {}, statement.rows, 0);
    FUZZ_EXPECT(verdicts.size() == statement.rows.size());
    for (size_t i = 0; i < verdicts.size(); ++i) {
        if (statement.rows[i].reference.empty()) {
            FUZZ_EXPECT(verdicts[i] == DuplicateCheck::Verdict::Duplicate);
        }
    }
}

// A harness of one format: the bytes read without rules and with rules that change the date
// format, the decimal mark and the codes.
inline int fuzzStatement(const uint8_t* data, size_t size, StatementReader::Format format,
                         DataFile::Kind kind) {
    static const ImportRules rules = [] {
        ImportRules r;
        size_t line = 0;
        std::string why;
        FUZZ_EXPECT(
            ImportRules::parse("date-format = DD/MM/YYYY\ndecimal = ,\nthousands = .\n"
                               "[rule]\ncolumn = text\nmatch = *e*\ncode = 2\n",
                               r, line, why));
        return r;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const ImportRules* r : {static_cast<const ImportRules*>(nullptr), &rules}) {
        Statement statement(kind, 437, r);
        StatementReader::read(bytes, format, statement);
        checkStatement(bytes, statement);
    }
    return 0;
}
