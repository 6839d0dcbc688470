/*
 * Turns a bank's CSV into statement entries by the layout in the rules. The lines to skip are cut
 * off first, CsvTable splits the rest into rows, and each row is converted to UTF-8 before its
 * date, amount, text, reference and number are picked out. Column numbers in the rules count from
 * 1 and 0 means that the column is not given. Problems with the rules stop the reading, whereas a
 * bad row is refused and the next one is read.
 */
#include "import/CsvStatement.h"

#include <cmath>

#include "import/CsvTable.h"
#include "import/FieldText.h"
#include "import/TextEncoding.h"

namespace {

// The debit and credit columns give the direction, so their own sign does not count (banks
// write debits both as 450,00 and as -450,00); a zero is as good as an empty field.
bool sideAmount(const ImportRules& rules, const std::string& field, double& value,
                std::string& why) {
    // An empty field succeeds with 0.0, so the caller sees no difference between empty and zero.
    value = 0.0;
    if (FieldText::trim(field).empty()) return true;
    if (!rules.parseAmount(field, value, why)) return false;
    value = std::fabs(value);
    return true;
}

}  // namespace

void CsvStatement::read(std::string_view bytes, Statement& statement) {
    const ImportRules* rules = statement.getRules();
    if (!rules) {
        statement.problem = "a bank's CSV statement needs its rules file (--rules)";
        return;
    }
    // Checked before any column is read, because the code below takes the layout as complete.
    if (std::string problem = rules->layoutProblem(); !problem.empty()) {
        statement.problem = problem;
        return;
    }
    size_t at = 0;
    // Skipped as raw lines before the CSV parsing, so a stray quote in a bank's preamble does no
    // harm. Skipping more lines than there are leaves an empty body.
    for (size_t i = 0; i < rules->skip && at < bytes.size(); ++i) {
        const size_t end = bytes.find('\n', at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    const std::string_view body = bytes.substr(at);
    CsvTable::Dialect dialect;
    dialect.separator = rules->separator;
    dialect.quote = rules->quote;
    dialect.firstLine = rules->skip + 1;
    std::vector<CsvTable::Row> rows;
    size_t errorLine = 0;
    std::string csvWhy;
    const bool whole = CsvTable::parse(body, dialect, rows, errorLine, csvWhy);
    std::string why;

    // An encoding named in the rules goes before the guess. The guess looks at the whole body, so
    // the rows share one encoding.
    TextEncoding encoding(rules->encoding.empty() ? TextEncoding::guess(body) : rules->encoding);
    const size_t last = rules->lastColumn();
    std::vector<std::string> fields;
    for (const CsvTable::Row& row : rows) {
        // Rows may be longer than needed but not shorter; this check is what allows the fields to
        // be indexed below.
        if (row.fields.size() < last) {
            statement.refuse(row.line, std::to_string(row.fields.size()) + " field" +
                                           (row.fields.size() == 1 ? "" : "s") + ", at least " +
                                           std::to_string(last) + " expected");
            continue;
        }
        // The same vector serves row after row to save allocations. source.columns points to it,
        // so that pointer holds good just until the next row is converted.
        fields.resize(row.fields.size());
        bool converted = true;
        for (size_t i = 0; converted && i < row.fields.size(); ++i) {
            converted = encoding.toUtf8(row.fields[i], fields[i], why);
            if (!converted) why = "column " + std::to_string(i + 1) + ": " + why;
        }
        if (!converted) {
            statement.refuse(row.line, why);
            continue;
        }
        Statement::Source source;
        source.line = row.line;
        source.columns = &fields;
        if (!rules->parseDate(fields[rules->dateColumn - 1], source.date, why)) {
            statement.refuse(row.line, "date: " + why);
            continue;
        }
        // With an amount column its sign counts as parsed, and the debit and credit columns are
        // not looked at.
        if (rules->amountColumn != 0) {
            if (!rules->parseAmount(fields[rules->amountColumn - 1], source.amount, why)) {
                statement.refuse(row.line, "amount: " + why);
                continue;
            }
        } else {
            double debit = 0.0, credit = 0.0;
            if (rules->debitColumn != 0 &&
                !sideAmount(*rules, fields[rules->debitColumn - 1], debit, why)) {
                statement.refuse(row.line, "debit: " + why);
                continue;
            }
            if (rules->creditColumn != 0 &&
                !sideAmount(*rules, fields[rules->creditColumn - 1], credit, why)) {
                statement.refuse(row.line, "credit: " + why);
                continue;
            }
            // Compared with zero, since some banks fill the unused column with 0,00: debit 450,00
            // and credit 0,00 is a plain debit.
            if (debit != 0.0 && credit != 0.0) {
                statement.refuse(row.line, "both a debit and a credit are given");
                continue;
            }
            // A credit of 20 gives 20, a debit of 450 gives -450, and two zeros give 0.0.
            source.amount = credit != 0.0 ? credit : 0.0 - debit;
        }
        for (size_t c : rules->textColumns) {
            const std::string_view part = FieldText::trim(fields[c - 1]);
            if (part.empty()) continue;
            if (!source.text.empty()) source.text += ' ';
            source.text += part;
        }
        if (rules->referenceColumn != 0) {
            source.reference = std::string(FieldText::trim(fields[rules->referenceColumn - 1]));
        }
        // An empty number field leaves the default of the source; a filled one must fit int16_t or
        // the row is refused.
        if (rules->numberColumn != 0 && !FieldText::trim(fields[rules->numberColumn - 1]).empty()) {
            long number = 0;
            if (!FieldText::parseInteger(fields[rules->numberColumn - 1], -32768, 32767, number,
                                         why)) {
                statement.refuse(row.line, "number: " + why);
                continue;
            }
            source.number = static_cast<int16_t>(number);
        }
        statement.add(std::move(source));
    }
    // Reported last, after the rows before the error have been taken.
    if (!whole) statement.refuse(errorLine, csvWhy + "; the lines after it are not read");
}
