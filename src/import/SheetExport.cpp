#include "import/SheetExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include "format/AddressBook.h"
#include "format/AtomicFile.h"
#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/CodeNames.h"
#include "format/DueDateEntry.h"
#include "format/ExtensionRecord.h"
#include "format/JsonText.h"
#include "format/RepeatRule.h"
#include "foundation/CodePage.h"
#include "import/CsvImport.h"
#include "import/CsvTable.h"
#include "import/FieldText.h"

namespace {

// The exports write one text of up to several megabytes (or its pieces one after the other):
// every part of it is appended in place, with no string of its own per field.

void appendNumber(std::string& out, long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Writes `text` at `at` and returns the end.
char* put(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

char* putNumber(char* at, long value) {
    return std::to_chars(at, at + 24, value).ptr;
}

// A description in the code page as a JSON string of its UTF-8 text: the conversion and the
// escapes in one pass, into jsonStringRoom of its length (a character of the page takes at
// most three bytes). Only byte 0 gives a control character; the other low bytes show symbols.
char* putJsonDescription(char* at, std::string_view bytes, int page) {
    *at++ = '"';
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            *at++ = b;
        } else if (c == 0 || c == '"' || c == '\\') {
            at = putJsonEscape(at, c);
        } else {
            at = put(at, CodePage::utf8Of(page, c));
        }
    }
    *at++ = '"';
    return at;
}

std::string_view bytesOf(const Entry& entry) {
    const String& text = entry.getDescription();
    return {text.data(), static_cast<size_t>(text.length())};
}

// The description for the text formats: a zero byte (which only a damaged or crafted file
// holds) would end the text for many readers there, or be taken as binary, so it goes.
std::string describeText(const Entry& entry, int page) {
    std::string text;
    CodePage::appendUtf8(text, page, bytesOf(entry));
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// The room an entry's JSON object takes at most: the keys and numbers, and the texts.
size_t jsonEntryRoom(const Entry& entry, const std::string* reference) {
    return 512 + jsonStringRoom(bytesOf(entry).size()) +
           (reference ? jsonStringRoom(reference->size()) : 0);
}

char* putJsonEntry(char* at, const Entry& entry, DataFile::Kind kind, int page,
                   const std::string* reference) {
    at = put(at, "{\"date\": \"");
    at = FieldText::putIsoDate(at, entry.getDate());
    at = put(at, "\", \"weekday\": ");
    at = putNumber(at, entry.getDate().getWeekday());
    at = put(at, ", \"amount\": ");
    // JSON has no number for what is not finite (a damaged record; its problem is listed).
    const double amount = entry.getAmount();
    at = std::isfinite(amount) ? FieldText::putAmount(at, amount) : put(at, "null");
    at = put(at, ", \"description\": ");
    at = putJsonDescription(at, bytesOf(entry), page);
    switch (kind) {
        case DataFile::Kind::Bank:
            at = put(at, ", \"number\": ");
            at = putNumber(at, static_cast<const BankEntry&>(entry).getNumber());
            break;
        case DataFile::Kind::Due:
            at = put(at, ", \"due\": \"");
            at = FieldText::putIsoDate(at, static_cast<const DueDateEntry&>(entry).getDueDate());
            *at++ = '"';
            break;
        default:
            at = put(at, ", \"code\": ");
            at = putNumber(at, static_cast<const CashEntry&>(entry).getCode());
            break;
    }
    // The bank's id the entry was imported with, as the data file keeps it.
    if (reference) {
        at = put(at, ", \"reference\": ");
        at = putJsonString(at, *reference);
    }
    // The marks the data file keeps for single entries: a cleared bank booking (reconciled
    // ones too) and how a due entry repeats.
    if (kind == DataFile::Kind::Bank && static_cast<const BankEntry&>(entry).isCleared()) {
        at = put(at, ", \"cleared\": true");
    }
    if (kind == DataFile::Kind::Due) {
        const RepeatRule& rule = static_cast<const DueDateEntry&>(entry).getRepeat();
        if (rule.repeats()) {
            at = put(at, ", \"repeat\": {\"every\": ");
            at = putNumber(at, rule.every);
            at = put(at, ", \"unit\": \"");
            at = put(at, RepeatRule::unitName(rule.unit));
            *at++ = '"';
            if (rule.hasUntil()) {
                at = put(at, ", \"until\": \"");
                at = FieldText::putIsoDate(at, rule.until);
                *at++ = '"';
            }
            *at++ = '}';
        }
    }
    *at++ = '}';
    return at;
}

// Ledger reads a payee line as date, state, code, payee and a note after two blanks: the
// description is kept on one line with single blanks so that nothing in it changes its role.
// Of the page's bytes only the blank is a blank in UTF-8 (the other low bytes show symbols);
// a zero byte goes, as in the other text formats.
char* putLedgerPayee(char* at, std::string_view bytes, int page) {
    bool blank = false;
    bool written = false;
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c == 0 || c == ' ') {
            blank = blank || (c == ' ' && written);
            continue;
        }
        if (blank) *at++ = ' ';
        blank = false;
        written = true;
        if (c > 0x20 && c < 0x7F) {
            *at++ = b;
        } else {
            at = put(at, CodePage::utf8Of(page, c));
        }
    }
    return at;
}

// The first character of the payee as putLedgerPayee writes it; 0 when it is empty.
char payeeStart(std::string_view bytes) {
    for (char c : bytes) {
        if (c != '\0' && c != ' ') return c;
    }
    return 0;
}

// The stored fields as year/month/day; only for comments, which ledger does not read.
char* putLedgerDate(char* at, const Date& date) {
    return FieldText::putDate(at, date.getYear(), date.getMonth(), date.getDay(), '/');
}

// The date of a transaction: ledger refuses the whole journal for one date that is not on the
// calendar, but the sheets keep 31.2.2003 as day 31 of February, and a damaged file may hold
// any day, month and year. Each field is brought into what ledger reads (years 1400..9999,
// months 1..12, days up to the month's last), so 31.2.2003 is written as 2003/02/28 and stays
// in its month and year. Answers whether the stored date differs.
bool putLedgerTransactionDate(char*& at, const Date& date) {
    const int year = std::clamp<int>(date.getYear(), 1400, 9999);
    const int month = std::clamp<int>(date.getMonth(), 1, 12);
    const int day = std::clamp<int>(date.getDay(), 1, Date::daysInMonth(year, month));
    at = FieldText::putDate(at, year, month, day, '/');
    return year != date.getYear() || month != date.getMonth() || day != date.getDay();
}

// The room a ledger entry takes at most: dates, amounts and words, its payee (a character
// of the page is at most three bytes of UTF-8) and `more` for the account.
size_t ledgerEntryRoom(std::string_view bytes, size_t more) {
    return 512 + FieldText::moneyRoom + 3 * bytes.size() + more;
}

}  // namespace

SheetExport::Source SheetExport::of(const DataFile& file) {
    Source source;
    for (const auto& info : DataFile::sheetInfos) {
        const DataFile::Sheet& from = file.sheet(info.kind);
        Sheet& to = source.sheet(info.kind);
        to.found = from.found;
        to.version = from.version;
        to.entries = file.entryPointers(info.kind);
    }
    source.extensions = &file.extensions();
    source.problems = file.getProblems();
    return source;
}

bool SheetExport::isDataFileOutput(const std::string& output, const std::string& input) {
    const std::string target = AtomicFile::targetOf(output);
    for (const std::string& name : {output, target}) {
        if (FieldText::endsWithNoCase(name, ".vcd") || FieldText::endsWithNoCase(name, ".vcd~")) {
            return true;
        }
    }
    struct stat out {
    }, in{};
    if (::stat(target.c_str(), &out) != 0) return false;
    if (!input.empty() && ::stat(input.c_str(), &in) == 0 && out.st_dev == in.st_dev &&
        out.st_ino == in.st_ino) {
        return true;
    }
    if (!S_ISREG(out.st_mode)) return false;
    std::ifstream existing(target, std::ios::in | std::ios::binary);
    return existing.is_open() && DataFile::checkIdentifier(existing) == 1;
}

std::optional<SheetExport::Format> SheetExport::formatNamed(std::string_view text) {
    if (text == "json") return Format::Json;
    if (text == "csv") return Format::Csv;
    if (text == "ledger") return Format::Ledger;
    return std::nullopt;
}

const char* SheetExport::name(Format format) {
    switch (format) {
        case Format::Csv:
            return "csv";
        case Format::Ledger:
            return "ledger";
        default:
            return "json";
    }
}

char* SheetExport::Text::room(size_t size) {
    if (scratch.size() < size) scratch.resize(std::max(size, scratch.size() * 2));
    return scratch.data();
}

bool SheetExport::Text::pieceDone() {
    if (to && out.size() >= pieceSize) pass();
    return !stopped;
}

bool SheetExport::Text::finish() {
    if (to && !out.empty()) pass();
    return !stopped;
}

void SheetExport::Text::pass() {
    stopped = stopped || !(*to)(std::string_view(out));
    out.clear();
}

void SheetExport::writeFormat(Text& text, Format format, const Source& source,
                              const std::vector<DataFile::Kind>& kinds, int page) {
    switch (format) {
        case Format::Csv:
            if (!kinds.empty()) writeCsv(text, source, kinds[0], page);
            break;
        case Format::Ledger:
            writeLedger(text, source, kinds, page);
            break;
        default:
            writeJson(text, source, kinds, page);
            break;
    }
}

std::string SheetExport::write(Format format, const Source& source,
                               const std::vector<DataFile::Kind>& kinds, int page) {
    Text text;
    // Room for the whole text at once, so that it is not copied as it grows.
    size_t entries = 0;
    for (DataFile::Kind kind : kinds) {
        entries += source.sheet(kind).entries.size();
        if (format == Format::Csv) break;  // one sheet
    }
    const size_t perEntry = format == Format::Json ? 128 : format == Format::Ledger ? 100 : 64;
    text.out.reserve(64 + entries * perEntry);
    writeFormat(text, format, source, kinds, page);
    return std::move(text.out);
}

bool SheetExport::write(Format format, const Source& source,
                        const std::vector<DataFile::Kind>& kinds, int page, const Pieces& to) {
    Text text;
    text.to = &to;
    // One piece's room, taken once and written over again for each piece: the pages of a
    // text of many megabytes are never all touched.
    text.out.reserve(pieceSize + pieceSize / 4);
    writeFormat(text, format, source, kinds, page);
    return text.finish();
}

std::string SheetExport::json(const Source& source, const std::vector<DataFile::Kind>& kinds,
                              int page) {
    return write(Format::Json, source, kinds, page);
}

std::string SheetExport::csv(const Source& source, DataFile::Kind kind, int page) {
    return write(Format::Csv, source, {kind}, page);
}

std::string SheetExport::ledger(const Source& source, const std::vector<DataFile::Kind>& kinds,
                                int page) {
    return write(Format::Ledger, source, kinds, page);
}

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

std::string SheetExport::codeAccount(std::string_view name) {
    std::string account;
    for (char c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') {
            if (!account.empty() && account.back() != ' ') account += ' ';
        } else if (c == '(' || c == ')' || c == '[' || c == ']') {
            account += '-';
        } else {
            account += c;
        }
    }
    while (!account.empty() && account.back() == ' ') account.pop_back();
    return account.empty() ? "Unknown" : account;
}

void SheetExport::writeJson(Text& text, const Source& source,
                            const std::vector<DataFile::Kind>& kinds, int page) {
    std::string& out = text.out;
    out += "{\"sheets\": [";
    const ExtensionRecord::EntryData references =
        source.extensions ? source.extensions->entryData(ExtensionRecord::bankReferences)
                          : ExtensionRecord::EntryData{};
    bool firstSheet = true;
    for (DataFile::Kind kind : kinds) {
        const DataFile::SheetInfo& info = DataFile::info(kind);
        const Sheet& sheet = source.sheet(kind);
        out += firstSheet ? "\n  " : ",\n  ";
        firstSheet = false;
        out += "{\"sheet\": \"";
        out += info.name;
        out += "\", \"id\": ";
        appendNumber(out, info.id);
        out += ", \"found\": ";
        out += sheet.found ? "true" : "false";
        if (sheet.found) {
            out += ", \"version\": ";
            appendNumber(out, sheet.version);
        }
        out += ", \"entries\": [";
        // The references are few beside the entries: walked in step with them.
        auto reference = references.lower_bound({info.id, 0});
        for (size_t i = 0; i < sheet.entries.size(); ++i) {
            out += i == 0 ? "\n     " : ",\n     ";
            const ExtensionRecord::EntryKey key{info.id, static_cast<int16_t>(i)};
            while (reference != references.end() && reference->first < key) ++reference;
            const bool has = reference != references.end() && reference->first == key;
            // Each entry is written in one run into room taken for it, then appended whole.
            const Entry& entry = *sheet.entries[i];
            const std::string* id = has ? &reference->second : nullptr;
            char* const begin = text.room(jsonEntryRoom(entry, id));
            out.append(begin, putJsonEntry(begin, entry, kind, page, id));
            if (!text.pieceDone()) return;
        }
        out += "]}";
    }
    out += "]";
    if (const int recorded = source.extensions ? source.extensions->recordedCodePage() : 0) {
        out += ",\n \"codepage\": " + std::to_string(recorded);
    }
    if (source.extensions && source.extensions->section(ExtensionRecord::codeNames)) {
        CodeNames names;
        names.read(*source.extensions);
        out += ",\n \"codes\": [";
        const std::vector<CodeNames::Code> codes = names.list();
        for (size_t i = 0; i < codes.size(); ++i) {
            out += i == 0 ? "\n  " : ",\n  ";
            out += "{\"code\": ";
            appendNumber(out, codes[i].code);
            out += ", \"name\": ";
            appendJsonString(out, codes[i].name);
            out += ", \"kind\": \"";
            out += codes[i].kind == CodeNames::Kind::Income ? "income" : "expense";
            out += "\"}";
        }
        out += "]";
    }
    const std::string* bytes =
        source.extensions ? source.extensions->section(ExtensionRecord::addressBook) : nullptr;
    if (bytes) {
        std::vector<AddressBook::Address> addresses;
        AddressBook::unpack(*bytes, addresses);
        out += ",\n \"addresses\": [";
        for (size_t i = 0; i < addresses.size(); ++i) {
            out += i == 0 ? "\n  {" : ",\n  {";
            for (size_t k = 0; k < AddressBook::fieldCount; ++k) {
                if (k > 0) out += ", ";
                appendJsonString(out, AddressBook::fieldNames[k]);
                out += ": ";
                appendJsonString(out, AddressBook::field(addresses[i], k));
            }
            out += "}";
        }
        out += "]";
    }
    out += ",\n \"problems\": [";
    for (size_t i = 0; i < source.problems.size(); ++i) {
        if (i > 0) out += ", ";
        appendJsonString(out, source.problems[i]);
    }
    out += "]}\n";
}

void SheetExport::writeCsv(Text& text, const Source& source, DataFile::Kind kind, int page) {
    std::string& out = text.out;
    out += CsvTable::record(csvColumns(kind));
    const Sheet& sheet = source.sheet(kind);
    std::vector<std::string> cells;
    for (const Entry* entry : sheet.entries) {
        const double amount = entry->getAmount();
        const std::string date = FieldText::isoDate(entry->getDate());
        // A description such as =cmd|' /C calc'!A0 stays text in a spreadsheet.
        std::string description = CsvTable::textCell(describeText(*entry, page));
        switch (kind) {
            case DataFile::Kind::Bank: {
                std::string number =
                    std::to_string(static_cast<const BankEntry&>(*entry).getNumber());
                // Like the bank window: a negative amount is a withdrawal, anything else a
                // deposit.
                if (amount < 0) {
                    cells = {date, number, description, FieldText::amount(0.0 - amount), ""};
                } else {
                    cells = {date, number, description, "", FieldText::amount(amount)};
                }
                break;
            }
            case DataFile::Kind::Due:
                cells = {FieldText::isoDate(static_cast<const DueDateEntry&>(*entry).getDueDate()),
                         date, FieldText::amount(amount), description};
                break;
            default: {
                std::string code = std::to_string(static_cast<const CashEntry&>(*entry).getCode());
                // Like the cashbook: a positive amount is income, anything else an expense.
                if (amount > 0) {
                    cells = {date, code, FieldText::amount(amount), "", description};
                } else {
                    cells = {date, code, "", FieldText::amount(0.0 - amount), description};
                }
                break;
            }
        }
        out += CsvTable::record(cells);
        if (!text.pieceDone()) return;
    }
}

void SheetExport::writeLedger(Text& text, const Source& source,
                              const std::vector<DataFile::Kind>& kinds, int page) {
    std::string& out = text.out;
    CodeNames names;
    if (source.extensions) names.read(*source.extensions);
    for (DataFile::Kind kind : kinds) {
        const Sheet& sheet = source.sheet(kind);
        const DataFile::SheetInfo& info = DataFile::info(kind);
        out += "; ";
        out += info.name;
        out += " sheet (ID ";
        appendNumber(out, info.id);
        out += ")\n\n";
        const bool coded = kind == DataFile::Kind::Cash || kind == DataFile::Kind::Card;
        // The code's own account where it has a name; the sign of the amount says Income or
        // Expenses for the codes without one.
        for (const Entry* entry : sheet.entries) {
            const std::string_view bytes = bytesOf(*entry);
            const char start = payeeStart(bytes);
            const double amount = entry->getAmount();
            if (kind == DataFile::Kind::Due) {
                // Due dates are reminders, not movements: comments only.
                const auto& due = static_cast<const DueDateEntry&>(*entry);
                char* const begin = text.room(ledgerEntryRoom(bytes, 0));
                char* at = put(begin, "; due ");
                at = putLedgerDate(at, due.getDueDate());
                at = put(at, "  ");
                at = FieldText::putMoney(at, amount);
                at = put(at, "  ");
                at = putLedgerPayee(at, bytes, page);
                at = put(at, "  (booked ");
                at = putLedgerDate(at, due.getDate());
                at = put(at, ")\n");
                out.append(begin, at);
                if (!text.pieceDone()) return;
                continue;
            }
            long code = 0;
            if (kind == DataFile::Kind::Bank) {
                code = static_cast<const BankEntry&>(*entry).getNumber();
            } else {
                code = static_cast<const CashEntry&>(*entry).getCode();
            }
            std::string_view side;
            std::string named;
            std::string_view account = amount > 0 ? "Income:Unknown" : "Expenses:Unknown";
            if (coded && names.has(static_cast<int>(code))) {
                side = names.isIncome(static_cast<int>(code)) ? "Income:" : "Expenses:";
                named = codeAccount(names.name(static_cast<int>(code)));
                account = named;
            }
            char* const begin = text.room(ledgerEntryRoom(bytes, side.size() + account.size()));
            char* at = begin;
            const bool moved = putLedgerTransactionDate(at, entry->getDate());
            // An empty code keeps a payee that starts with "(", "*" or "!" from being read
            // as a code or a cleared mark.
            const bool guard = start == '(' || start == '*' || start == '!' || start == ';';
            if (code != 0 || guard) {
                at = put(at, " (");
                if (code != 0) at = putNumber(at, code);
                *at++ = ')';
            }
            if (start != 0) {
                *at++ = ' ';
                at = putLedgerPayee(at, bytes, page);
            }
            // The stored date as the sheet shows it, kept with the transaction as a tag.
            if (moved) {
                at = put(at, "\n    ; recorded: ");
                at = put(at, entry->getDate().toShortText().data());
            }
            at = put(at, "\n    ");
            at = put(at, ledgerAccount(kind));
            at = put(at, "    ");
            at = FieldText::putMoney(at, amount);
            at = put(at, "\n    ");
            at = put(at, side);
            at = put(at, account);
            at = put(at, "\n\n");
            out.append(begin, at);
            if (!text.pieceDone()) return;
        }
        if (kind == DataFile::Kind::Due && !sheet.entries.empty()) out += "\n";
    }
}
