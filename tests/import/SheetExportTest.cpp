#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/CodeNames.h"
#include "format/DataFile.h"
#include "format/DueDateEntry.h"
#include "format/ExtensionRecord.h"
#include "import/SheetExport.h"

namespace {

std::unique_ptr<Entry> cash(int day, double amount, const char* text, uint8_t code) {
    auto e = std::make_unique<CashEntry>();
    e->setDate(Date(static_cast<uint8_t>(day), 12, 2003));
    e->setAmount(amount);
    e->setDescription(text);
    e->setCode(code);
    return e;
}

// The postings' second lines, in order: the account each entry is booked against.
std::vector<std::string> counterAccounts(const std::string& journal) {
    std::vector<std::string> accounts;
    size_t at = 0;
    while ((at = journal.find("\n    ", at)) != std::string::npos) {
        at += 5;
        const size_t end = journal.find('\n', at);
        const std::string line = journal.substr(at, end - at);
        if (line.rfind("Income:", 0) == 0 || line.rfind("Expenses:", 0) == 0) {
            accounts.push_back(line);
        }
    }
    return accounts;
}

// A named code books its entries under an account of its name, on the side its kind says
// (a refund of an expense stays an expense); a code without a name, and the bank's cheque
// numbers, stay under Unknown by the amount's sign.
TEST(SheetExport, LedgerBooksNamedCodesUnderTheirOwnAccounts) {
    DataFile file;
    auto& entries = file.sheet(DataFile::Kind::Cash).entries;
    entries.push_back(cash(1, 2500, "Pay", 3));
    entries.push_back(cash(2, -40, "Market", 5));
    entries.push_back(cash(3, 12, "Refund", 5));
    entries.push_back(cash(4, -7, "Bus", 7));
    entries.push_back(cash(5, 9, "Found", 0));
    file.sheet(DataFile::Kind::Card).entries.push_back(cash(6, -20, "Books", 9));
    auto bank = std::make_unique<BankEntry>();
    bank->setDate(Date(7, 12, 2003));
    bank->setAmount(-450);
    bank->setDescription("Rent");
    bank->setNumber(3);
    file.sheet(DataFile::Kind::Bank).entries.push_back(std::move(bank));

    const std::vector<DataFile::Kind> kinds = {DataFile::Kind::Bank, DataFile::Kind::Cash,
                                               DataFile::Kind::Card};
    const std::vector<std::string> unnamed = {
        "Expenses:Unknown", "Income:Unknown", "Expenses:Unknown", "Income:Unknown",
        "Expenses:Unknown", "Income:Unknown", "Expenses:Unknown"};
    EXPECT_EQ(counterAccounts(SheetExport::ledger(file, kinds, 437)), unnamed);

    CodeNames names;
    names.set(3, "Salary", CodeNames::Kind::Income);
    names.set(5, "Food  and\t(drinks)", CodeNames::Kind::Expense);
    names.set(9, "Books: fiction", CodeNames::Kind::Expense);
    ASSERT_TRUE(names.write(file.extensions()));
    const std::vector<std::string> named = {"Expenses:Unknown",  // the bank's number 3 is no code
                                            "Income:Salary",
                                            "Expenses:Food and -drinks-",
                                            "Expenses:Food and -drinks-",
                                            "Expenses:Unknown",
                                            "Income:Unknown",
                                            "Expenses:Books: fiction"};
    EXPECT_EQ(counterAccounts(SheetExport::ledger(file, kinds, 437)), named);
}

// The payee line of a transaction: one line, single blanks, no zero byte, and an empty code
// before a payee that ledger would read as a code, a cleared mark or a comment.
TEST(SheetExport, LedgerPayeeLines) {
    struct Case {
        std::string text;
        uint8_t code;
        const char* line;
    };
    const Case cases[] = {
        {"  Rent   December  ", 0, "2003/12/01 Rent December"},
        {"(paren", 0, "2003/12/01 () (paren"},
        {"*star", 5, "2003/12/01 (5) *star"},
        {"!bang", 0, "2003/12/01 () !bang"},
        {" ;semi", 0, "2003/12/01 () ;semi"},
        {"", 7, "2003/12/01 (7)"},
        {"   ", 0, "2003/12/01"},
        {std::string("a\0b", 3), 0, "2003/12/01 ab"},
        {std::string("\0 x", 3), 0, "2003/12/01 x"},
        {"Caf\x82  \x01", 0, "2003/12/01 Caf\u00e9 \u263a"},
    };
    for (const Case& c : cases) {
        // A zero byte is written into the record's bytes, as a damaged file holds it: the text
        // is made with 0x1F in its place and read back.
        std::string typed = c.text;
        std::replace(typed.begin(), typed.end(), '\0', '\x1f');
        DataFile built;
        built.sheet(DataFile::Kind::Cash).entries.push_back(cash(1, -1, typed.c_str(), c.code));
        std::string bytes;
        ASSERT_EQ(built.build(bytes), 1);
        if (!typed.empty()) {
            const size_t at = bytes.find(typed);
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, typed.size(), c.text);
        }
        DataFile file;
        ASSERT_EQ(file.load(bytes), 1);
        const std::string journal = SheetExport::ledger(file, {DataFile::Kind::Cash}, 437);
        const std::string header = "; cash sheet (ID 102)\n\n";
        ASSERT_EQ(journal.rfind(header, 0), 0u);
        const size_t end = journal.find('\n', header.size());
        EXPECT_EQ(journal.substr(header.size(), end - header.size()), c.line) << c.text;
    }
}

// Four sheets of `count` entries each, with texts that need escapes and code-page letters, a
// few bank references and a stored 31.2.: enough for an export of several pieces.
void fillSheets(DataFile& file, int count) {
    ExtensionRecord::EntryData references;
    for (int i = 0; i < count; ++i) {
        const std::string text = "Entry " + std::to_string(i) + (i % 7 == 0 ? " \"q\" \\" : "") +
                                 (i % 5 == 0 ? " Caf\x82" : "") + (i % 3 == 0 ? "  (x)" : "");
        const auto day = static_cast<uint8_t>(1 + i % 31);
        const auto month = static_cast<int16_t>(1 + i / 31 % 12);
        const auto year = static_cast<int16_t>(1990 + i / 372);
        const double amount = (i % 2 ? -1 : 1) * (i * 1.37 + (i % 11 == 0 ? 0.001 : 0));
        for (DataFile::Kind kind : {DataFile::Kind::Cash, DataFile::Kind::Card}) {
            auto e = cash(1, amount, text.c_str(), static_cast<uint8_t>(i % 256));
            e->setDate(Date(day, month, year));
            file.sheet(kind).entries.push_back(std::move(e));
        }
        auto bank = std::make_unique<BankEntry>();
        bank->setDate(Date(i % 97 == 0 ? 31 : day, i % 97 == 0 ? 2 : month, year));
        bank->setAmount(amount);
        bank->setDescription(text.c_str());
        bank->setNumber(static_cast<int16_t>(i));
        file.sheet(DataFile::Kind::Bank).entries.push_back(std::move(bank));
        if (i % 50 == 0) references[{101, static_cast<int16_t>(i)}] = "REF-" + std::to_string(i);
        auto due = std::make_unique<DueDateEntry>();
        due->setDate(Date(day, month, year));
        due->setDueDate(Date(day, month, static_cast<int16_t>(year + 1)));
        due->setAmount(-amount);
        due->setDescription(text.c_str());
        file.sheet(DataFile::Kind::Due).entries.push_back(std::move(due));
    }
    ASSERT_TRUE(file.extensions().setEntryData(ExtensionRecord::bankReferences, references));
}

// An export handed over in pieces is the whole export's text, cut after entries: every piece
// but the last at least `pieceSize` long and none much longer, for every format and for texts
// of one piece or none.
TEST(SheetExport, PiecesMakeTheWholeText) {
    using Kind = DataFile::Kind;
    using Format = SheetExport::Format;
    DataFile full;
    fillSheets(full, 3000);
    DataFile small;
    fillSheets(small, 3);
    const DataFile empty;
    const std::vector<Kind> all = {Kind::Bank, Kind::Cash, Kind::Card, Kind::Due};
    struct Case {
        const DataFile* file;
        Format format;
        std::vector<Kind> kinds;
        size_t pieces;  // at least
    };
    const Case cases[] = {
        {&full, Format::Json, all, 3},        {&full, Format::Json, {Kind::Due, Kind::Bank}, 2},
        {&full, Format::Ledger, all, 3},      {&full, Format::Csv, {Kind::Bank}, 1},
        {&full, Format::Csv, {Kind::Due}, 1}, {&small, Format::Json, all, 1},
        {&small, Format::Ledger, all, 1},     {&empty, Format::Json, all, 1},
        {&empty, Format::Csv, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SheetExport::name(c.format)) + " of " +
                     std::to_string(c.file->sheet(Kind::Bank).entries.size()) + " entries, " +
                     std::to_string(c.kinds.size()) + " sheets");
        const SheetExport::Source source = SheetExport::of(*c.file);
        const std::string whole = SheetExport::write(c.format, source, c.kinds, 437);
        std::vector<std::string> pieces;
        const bool written =
            SheetExport::write(c.format, source, c.kinds, 437, [&](std::string_view piece) {
                pieces.emplace_back(piece);
                return true;
            });
        EXPECT_TRUE(written);
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        EXPECT_EQ(joined, whole);
        EXPECT_GE(pieces.size(), c.pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].empty()) << i;
            if (i + 1 < pieces.size()) {
                EXPECT_GE(pieces[i].size(), SheetExport::pieceSize) << i;
            }
            EXPECT_LT(pieces[i].size(), SheetExport::pieceSize + 4096) << i;
        }
    }
}

// A reader that stops taking the pieces stops the export: it is asked for nothing more, and
// the export says it was not written.
TEST(SheetExport, AStoppedReaderStopsTheExport) {
    DataFile file;
    fillSheets(file, 3000);
    const SheetExport::Source source = SheetExport::of(file);
    const std::vector<DataFile::Kind> all = {DataFile::Kind::Bank, DataFile::Kind::Cash,
                                             DataFile::Kind::Card, DataFile::Kind::Due};
    for (SheetExport::Format format : {SheetExport::Format::Json, SheetExport::Format::Ledger}) {
        SCOPED_TRACE(SheetExport::name(format));
        const std::string whole = SheetExport::write(format, source, all, 437);
        for (size_t taken : {size_t{0}, size_t{1}}) {
            std::string received;
            size_t asked = 0;
            const bool written =
                SheetExport::write(format, source, all, 437, [&](std::string_view piece) {
                    ++asked;
                    if (asked > taken) return false;
                    received += piece;
                    return true;
                });
            EXPECT_FALSE(written);
            EXPECT_EQ(asked, taken + 1);
            EXPECT_EQ(whole.rfind(received, 0), 0u) << "not the text's beginning";
        }
    }
}

// A damaged record's amount that is no finite number is written as JSON's null, so that the
// text stays JSON; finite amounts are numbers.
TEST(SheetExport, JsonAmountsThatAreNoFiniteNumberAreNull) {
    DataFile file;
    auto& entries = file.sheet(DataFile::Kind::Cash).entries;
    const double inf = std::numeric_limits<double>::infinity();
    for (double amount : {12.5, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e307}) {
        entries.push_back(cash(1, amount, "x", 1));
    }
    const std::string json = SheetExport::json(file, {DataFile::Kind::Cash}, 437);
    std::vector<std::string> amounts;
    for (size_t at = json.find("\"amount\": "); at != std::string::npos;
         at = json.find("\"amount\": ", at + 1)) {
        const size_t start = at + 10;
        amounts.push_back(json.substr(start, json.find(',', start) - start));
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"12.5", "null", "null", "null", "1e+307"}));
}

TEST(SheetExport, CodeAccountsHoldNothingThatEndsOrTurnsAPosting) {
    const std::pair<const char*, const char*> cases[] = {
        {"Food", "Food"},          {"  two  blanks  ", "two blanks"},
        {"tab\there", "tab here"}, {"[virtual]", "-virtual-"},
        {"(paren)", "-paren-"},    {"   ", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& [name, account] : cases) {
        EXPECT_EQ(SheetExport::codeAccount(name), account) << name;
    }
}

}  // namespace
