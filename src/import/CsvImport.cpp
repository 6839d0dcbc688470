/*
 * Reads a CSV table whose header must match the sheet kind, builds one entry per row and later
 * merges the entries into a sheet. read() checks the header and the field count, then entryOf()
 * picks the fields by position, so the order given by columns() and the indexes in entryOf() must
 * change together. A row that fails is refused with its line and reason, and reading goes on with
 * the next. append() is a separate step that takes over the finished entries and sorts the sheet.
 */
#include "import/CsvImport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DueDateEntry.h"
#include "import/CodePageText.h"
#include "import/CsvTable.h"
#include "import/FieldText.h"

namespace {

// Used to compare header names. The cast to unsigned char is needed because tolower is undefined
// for negative values, which bytes above 127 can be as plain char.
std::string lower(std::string_view text) {
    std::string out(FieldText::trim(text));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool text(std::string_view field, int page, std::string& bytes, std::string& why) {
    if (!CodePageText::fromUtf8(field, page, bytes, why)) return false;
    // Measured after the conversion, so the limit counts characters of the code page: "ü" takes
    // two bytes in UTF-8 but counts as one.
    if (bytes.size() > Statement::maxText) {
        why = "the text has " + std::to_string(bytes.size()) + " characters, at most " +
              std::to_string(Statement::maxText) + " fit";
        return false;
    }
    return true;
}

// Income and expense (or deposit and withdrawal) columns: at most one of them is filled.
bool amountOf(std::string_view plus, std::string_view minus, const char* plusName,
              const char* minusName, double& amount, std::string& why) {
    // A field of blanks counts as empty. With both fields empty the amount is 0.0 and the row is
    // still accepted.
    const bool hasPlus = !FieldText::trim(plus).empty();
    const bool hasMinus = !FieldText::trim(minus).empty();
    if (hasPlus && hasMinus) {
        why = std::string("both ") + plusName + " and " + minusName + " are given";
        return false;
    }
    double value = 0.0;
    // The column gives the direction: a sign of its own would turn a withdrawal or expense
    // written with a minus (as many banks do) into a deposit or income without a word.
    const auto refuseSign = [&](const char* name, const char* other) {
        why = std::string("a negative ") + name + " is not taken: give it as a positive " + other;
        return false;
    };
    if (hasPlus) {
        if (!FieldText::parseAmount(plus, value, why)) return false;
        // The advice names the opposite column here: a deposit of -20 should be given as a
        // withdrawal of 20.
        if (value < 0.0) return refuseSign(plusName, minusName);
        amount = value;
    } else if (hasMinus) {
        if (!FieldText::parseAmount(minus, value, why)) return false;
        // Here the same column is named twice on purpose: a withdrawal of -450 most likely means a
        // withdrawal of 450.
        if (value < 0.0) return refuseSign(minusName, minusName);
        // A withdrawal of 450 becomes -450; subtracting from 0.0 keeps a zero from turning into
        // -0.0.
        amount = 0.0 - value;
    } else {
        amount = 0.0;
    }
    return true;
}

// Gives null with the reason in `why` when a field fails. The fields are indexed without a check,
// so the caller must have made sure that there are as many as columns() names for this kind.
std::unique_ptr<Entry> entryOf(const std::vector<std::string>& f, DataFile::Kind kind, int page,
                               std::string& why) {
    Date date;
    std::string description;
    double amount = 0.0;
    long number = 0;
    switch (kind) {
        case DataFile::Kind::Bank: {
            if (!FieldText::parseDate(f[0], date, why)) return nullptr;
            // The number is optional and stays 0 when empty. The limits are those of int16_t, so
            // the cast below loses nothing.
            if (!FieldText::trim(f[1]).empty() &&
                !FieldText::parseInteger(f[1], -32768, 32767, number, why)) {
                return nullptr;
            }
            if (!text(f[2], page, description, why)) return nullptr;
            // The bank sheet has withdrawal before deposit, while amountOf() takes the plus column
            // first, hence 4 before 3.
            if (!amountOf(f[4], f[3], "deposit", "withdrawal", amount, why)) return nullptr;
            auto entry = std::make_unique<BankEntry>();
            entry->setNumber(static_cast<int16_t>(number));
            entry->setDate(date);
            entry->setAmount(amount);
            Statement::setText(*entry, description);
            return entry;
        }
        case DataFile::Kind::Due: {
            Date due;
            if (!FieldText::parseDate(f[0], due, why)) return nullptr;
            if (!FieldText::parseDate(f[1], date, why)) return nullptr;
            // The due sheet has a single amount column, so a sign is kept here, unlike in
            // amountOf(). An empty field leaves 0.0.
            if (!FieldText::trim(f[2]).empty() && !FieldText::parseAmount(f[2], amount, why)) {
                return nullptr;
            }
            if (!text(f[3], page, description, why)) return nullptr;
            auto entry = std::make_unique<DueDateEntry>();
            entry->setDueDate(due);
            entry->setDate(date);
            entry->setAmount(amount);
            Statement::setText(*entry, description);
            return entry;
        }
        default: {
            if (!FieldText::parseDate(f[0], date, why)) return nullptr;
            // The code is kept in one byte, hence 0 to 255; an empty field leaves 0.
            if (!FieldText::trim(f[1]).empty() &&
                !FieldText::parseInteger(f[1], 0, 255, number, why)) {
                return nullptr;
            }
            if (!amountOf(f[2], f[3], "income", "expense", amount, why)) return nullptr;
            if (!text(f[4], page, description, why)) return nullptr;
            auto entry = std::make_unique<CashEntry>();
            entry->setCode(static_cast<uint8_t>(number));
            entry->setDate(date);
            entry->setAmount(amount);
            Statement::setText(*entry, description);
            return entry;
        }
    }
}

}  // namespace

std::vector<std::string> CsvImport::columns(DataFile::Kind kind) {
    switch (kind) {
        case DataFile::Kind::Bank:
            return {"date", "number", "text", "withdrawal", "deposit"};
        case DataFile::Kind::Due:
            return {"due", "date", "amount", "text"};
        default:
            return {"date", "code", "income", "expense", "text"};
    }
}

void CsvImport::read(std::string_view csv, Statement& statement) {
    std::vector<CsvTable::Row> rows;
    size_t errorLine = 0;
    std::string csvWhy;
    const bool whole = CsvTable::parse(csv, rows, errorLine, csvWhy);
    std::string why;
    const std::vector<std::string> names = columns(statement.getKind());
    std::string header;
    for (const std::string& c : names) header += (header.empty() ? "" : ",") + c;
    // Without rows and with a parse error, the error itself is reported at the end instead of a
    // missing header.
    if (rows.empty() && whole)
        return statement.refuse(1, "the header row is missing; it must be: " + header);
    if (!rows.empty()) {
        bool headerOk = rows[0].fields.size() == names.size();
        for (size_t i = 0; headerOk && i < names.size(); ++i) {
            // Case and surrounding blanks do not matter: " Date" matches "date". The order of the
            // columns does.
            headerOk = lower(rows[0].fields[i]) == names[i];
        }
        if (!headerOk) return statement.refuse(rows[0].line, "the header row must be: " + header);
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvTable::Row& row = rows[r];
        // Shorter and longer rows are both refused: entryOf() relies on the count, and an extra
        // field often means a separator inside an unquoted text.
        if (row.fields.size() != names.size()) {
            statement.refuse(row.line, std::to_string(row.fields.size()) + " fields, " +
                                           std::to_string(names.size()) + " expected");
            continue;
        }
        std::unique_ptr<Entry> entry =
            entryOf(row.fields, statement.getKind(), statement.getPage(), why);
        if (!entry) {
            statement.refuse(row.line, why);
            continue;
        }
        statement.addEntry(row.line, std::move(entry));
    }
    // A quote left open takes the rest of the file with it: the lines after it are not read.
    if (!whole) statement.refuse(errorLine, csvWhy);
}

void CsvImport::append(DataFile& file, DataFile::Kind kind,
                       std::vector<std::unique_ptr<Entry>> entries) {
    auto& sheetEntries = file.sheet(kind).entries;
    for (auto& entry : entries) sheetEntries.push_back(std::move(entry));
    // The keys are made once, before sorting: a key text that found no memory would be the
    // empty text and sort its entry first, so it ends the import instead.
    std::vector<std::pair<long, std::unique_ptr<Entry>>> keyed;
    keyed.reserve(sheetEntries.size());
    for (auto& entry : sheetEntries) {
        // The key text is compared as a number, so that 9 sorts before 10, which as text it would
        // not.
        const String key = entry->getFunction(0);
        if (key.length() == 0) throw std::bad_alloc();
        keyed.emplace_back(std::atol(key.data()), nullptr);
    }
    // The entries move over after the last key is made. If a key throws, the sheet still holds its
    // entries, unsorted, and not null pointers.
    for (size_t i = 0; i < keyed.size(); ++i) keyed[i].second = std::move(sheetEntries[i]);
    // The new entries were appended behind the old ones, so a stable sort keeps old before new on
    // the same date: old keys 10 and 20 with a new 10 give old 10, new 10, 20.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) sheetEntries[i] = std::move(keyed[i].second);
}
