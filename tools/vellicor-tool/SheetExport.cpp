#include "SheetExport.h"

#include <algorithm>
#include <cstdio>

#include "format/AddressBook.h"
#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/CodeNames.h"
#include "format/DueDateEntry.h"
#include "format/ExtensionRecord.h"
#include "format/JsonText.h"
#include "import/CodePageText.h"
#include "import/CsvImport.h"
#include "import/CsvTable.h"
#include "import/FieldText.h"

namespace {

std::string describe(const Entry& entry, int page) {
    const String& text = entry.getDescription();
    return CodePageText::toUtf8(std::string_view(text.data(), text.length()), page);
}

// The description for the text formats: a zero byte (which only a damaged or crafted file
// holds) would end the text for many readers there, or be taken as binary, so it goes.
std::string describeText(const Entry& entry, int page) {
    std::string text = describe(entry, page);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

std::string jsonEntry(const Entry& entry, DataFile::Kind kind, int page,
                      const std::string* reference) {
    std::string out = "{\"date\": \"" + FieldText::isoDate(entry.getDate()) +
                      "\", \"weekday\": " + std::to_string(entry.getDate().getWeekday()) +
                      ", \"amount\": " + FieldText::amount(entry.getAmount()) +
                      ", \"description\": " + jsonString(describe(entry, page));
    switch (kind) {
        case DataFile::Kind::Bank:
            out +=
                ", \"number\": " + std::to_string(static_cast<const BankEntry&>(entry).getNumber());
            break;
        case DataFile::Kind::Due:
            out += ", \"due\": \"" +
                   FieldText::isoDate(static_cast<const DueDateEntry&>(entry).getDueDate()) + "\"";
            break;
        default:
            out += ", \"code\": " + std::to_string(static_cast<const CashEntry&>(entry).getCode());
            break;
    }
    // The bank's id the entry was imported with, as the data file keeps it.
    if (reference) out += ", \"reference\": " + jsonString(*reference);
    return out + "}";
}

// Ledger reads a payee line as date, state, code, payee and a note after two blanks: the
// description is kept on one line with single blanks so that nothing in it changes its role.
std::string ledgerPayee(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Year, month and day as ledger writes a date.
std::string ledgerDateText(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", year, month, day);
    return buffer;
}

// The stored fields as year/month/day; only for comments, which ledger does not read.
std::string ledgerDate(const Date& date) {
    return ledgerDateText(date.getYear(), date.getMonth(), date.getDay());
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The date of a transaction: ledger refuses the whole journal for one date that is not on the
// calendar, but the sheets keep 31.2.2003 as day 31 of February, and a damaged file may hold
// any day, month and year. Each field is brought into what ledger reads (years 1400..9999,
// months 1..12, days up to the month's last), so 31.2.2003 is written as 2003/02/28 and stays
// in its month and year. `moved` tells that the stored date differs.
std::string ledgerTransactionDate(const Date& date, bool& moved) {
    const int year = std::clamp<int>(date.getYear(), 1400, 9999);
    const int month = std::clamp<int>(date.getMonth(), 1, 12);
    const int day = std::clamp<int>(date.getDay(), 1, daysInMonth(year, month));
    moved = year != date.getYear() || month != date.getMonth() || day != date.getDay();
    return ledgerDateText(year, month, day);
}

}  // namespace

std::vector<std::string> SheetExport::csvColumns(DataFile::Kind kind) {
    return CsvImport::columns(kind);
}

const char* SheetExport::ledgerAccount(DataFile::Kind kind) {
    switch (kind) {
        case DataFile::Kind::Bank:
            return "Assets:Bank";
        case DataFile::Kind::Cash:
            return "Assets:Cash";
        case DataFile::Kind::Card:
            return "Liabilities:CreditCard";
        default:
            return nullptr;
    }
}

std::string SheetExport::json(const DataFile& file, const std::vector<DataFile::Kind>& kinds,
                              int page) {
    std::string out = "{\"sheets\": [";
    const ExtensionRecord::EntryData references =
        file.extensions().entryData(ExtensionRecord::bankReferences);
    bool firstSheet = true;
    for (DataFile::Kind kind : kinds) {
        const DataFile::SheetInfo& info = DataFile::info(kind);
        const DataFile::Sheet& sheet = file.sheet(kind);
        out += firstSheet ? "\n  " : ",\n  ";
        firstSheet = false;
        out += "{\"sheet\": \"" + std::string(info.name) +
               "\", \"id\": " + std::to_string(info.id) +
               ", \"found\": " + (sheet.found ? "true" : "false");
        if (sheet.found) out += ", \"version\": " + std::to_string(sheet.version);
        out += ", \"entries\": [";
        for (size_t i = 0; i < sheet.entries.size(); ++i) {
            out += i == 0 ? "\n     " : ",\n     ";
            const auto reference = references.find({info.id, static_cast<int16_t>(i)});
            out += jsonEntry(*sheet.entries[i], kind, page,
                             reference == references.end() ? nullptr : &reference->second);
        }
        out += "]}";
    }
    out += "]";
    if (const int recorded = file.extensions().recordedCodePage()) {
        out += ",\n \"codepage\": " + std::to_string(recorded);
    }
    if (file.extensions().section(ExtensionRecord::codeNames)) {
        CodeNames names;
        names.read(file.extensions());
        out += ",\n \"codes\": [";
        const std::vector<CodeNames::Code> codes = names.list();
        for (size_t i = 0; i < codes.size(); ++i) {
            out += i == 0 ? "\n  " : ",\n  ";
            out += "{\"code\": " + std::to_string(codes[i].code) +
                   ", \"name\": " + jsonString(codes[i].name) + ", \"kind\": \"" +
                   (codes[i].kind == CodeNames::Kind::Income ? "income" : "expense") + "\"}";
        }
        out += "]";
    }
    if (const std::string* bytes = file.extensions().section(ExtensionRecord::addressBook)) {
        std::vector<AddressBook::Address> addresses;
        AddressBook::unpack(*bytes, addresses);
        out += ",\n \"addresses\": [";
        for (size_t i = 0; i < addresses.size(); ++i) {
            out += i == 0 ? "\n  {" : ",\n  {";
            for (size_t k = 0; k < AddressBook::fieldCount; ++k) {
                if (k > 0) out += ", ";
                out += jsonString(AddressBook::fieldNames[k]) + ": " +
                       jsonString(AddressBook::field(addresses[i], k));
            }
            out += "}";
        }
        out += "]";
    }
    out += ",\n \"problems\": [";
    const auto& problems = file.getProblems();
    for (size_t i = 0; i < problems.size(); ++i) {
        if (i > 0) out += ", ";
        out += jsonString(problems[i]);
    }
    return out + "]}\n";
}

std::string SheetExport::csv(const DataFile& file, DataFile::Kind kind, int page) {
    std::string out = CsvTable::record(csvColumns(kind));
    for (const auto& entry : file.sheet(kind).entries) {
        const double amount = entry->getAmount();
        const std::string date = FieldText::isoDate(entry->getDate());
        // A description such as =cmd|' /C calc'!A0 stays text in a spreadsheet.
        const std::string text = CsvTable::textCell(describeText(*entry, page));
        switch (kind) {
            case DataFile::Kind::Bank: {
                const std::string number =
                    std::to_string(static_cast<const BankEntry&>(*entry).getNumber());
                // Like the bank window: a negative amount is a withdrawal, anything else a
                // deposit.
                if (amount < 0) {
                    out +=
                        CsvTable::record({date, number, text, FieldText::amount(0.0 - amount), ""});
                } else {
                    out += CsvTable::record({date, number, text, "", FieldText::amount(amount)});
                }
                break;
            }
            case DataFile::Kind::Due:
                out += CsvTable::record(
                    {FieldText::isoDate(static_cast<const DueDateEntry&>(*entry).getDueDate()),
                     date, FieldText::amount(amount), text});
                break;
            default: {
                const std::string code =
                    std::to_string(static_cast<const CashEntry&>(*entry).getCode());
                // Like the cashbook: a positive amount is income, anything else an expense.
                if (amount > 0) {
                    out += CsvTable::record({date, code, FieldText::amount(amount), "", text});
                } else {
                    out +=
                        CsvTable::record({date, code, "", FieldText::amount(0.0 - amount), text});
                }
                break;
            }
        }
    }
    return out;
}

std::string SheetExport::ledger(const DataFile& file, const std::vector<DataFile::Kind>& kinds,
                                int page) {
    std::string out;
    for (DataFile::Kind kind : kinds) {
        const DataFile::Sheet& sheet = file.sheet(kind);
        const DataFile::SheetInfo& info = DataFile::info(kind);
        out += "; " + std::string(info.name) + " sheet (ID " + std::to_string(info.id) + ")\n\n";
        for (const auto& entry : sheet.entries) {
            const std::string payee = ledgerPayee(describeText(*entry, page));
            const double amount = entry->getAmount();
            if (kind == DataFile::Kind::Due) {
                // Due dates are reminders, not movements: comments only.
                const auto& due = static_cast<const DueDateEntry&>(*entry);
                out += "; due " + ledgerDate(due.getDueDate()) + "  " + FieldText::money(amount) +
                       "  " + payee + "  (booked " + ledgerDate(due.getDate()) + ")\n";
                continue;
            }
            std::string code;
            if (kind == DataFile::Kind::Bank) {
                const int16_t number = static_cast<const BankEntry&>(*entry).getNumber();
                if (number != 0) code = std::to_string(number);
            } else {
                const uint8_t c = static_cast<const CashEntry&>(*entry).getCode();
                if (c != 0) code = std::to_string(c);
            }
            bool moved = false;
            out += ledgerTransactionDate(entry->getDate(), moved);
            // An empty code keeps a payee that starts with "(", "*" or "!" from being read
            // as a code or a cleared mark.
            const bool guard = !payee.empty() && (payee[0] == '(' || payee[0] == '*' ||
                                                  payee[0] == '!' || payee[0] == ';');
            if (!code.empty() || guard) out += " (" + code + ")";
            if (!payee.empty()) out += " " + payee;
            // The stored date as the sheet shows it, kept with the transaction as a tag.
            if (moved)
                out += std::string("\n    ; recorded: ") + entry->getDate().toShortText().data();
            out += "\n    " + std::string(ledgerAccount(kind)) + "    " + FieldText::money(amount) +
                   "\n    " + (amount > 0 ? "Income:Unknown" : "Expenses:Unknown") + "\n\n";
        }
        if (kind == DataFile::Kind::Due && !sheet.entries.empty()) out += "\n";
    }
    return out;
}
