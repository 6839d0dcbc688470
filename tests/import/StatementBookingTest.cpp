#include "ImportTestSupport.h"
#include "import/StatementBooking.h"

namespace {

using Verdict = DuplicateCheck::Verdict;

std::unique_ptr<Entry> bankEntry(int day, const char* text) {
    auto entry = DataFile::makeEntry(DataFile::Kind::Bank, text);
    entry->setDate(Date(static_cast<uint8_t>(day), 12, 2003));
    entry->setAmount(-static_cast<double>(day));
    return entry;
}

std::vector<std::string> texts(const DataFile& file) {
    std::vector<std::string> out;
    for (const auto& e : file.sheet(DataFile::Kind::Bank).entries) {
        out.emplace_back(e->getDescription().data());
    }
    return out;
}

// New rows go in by date with their references; the data kept for the entries already there
// (a reference, a cleared mark) follow their entries to their new places; other sheets' data
// and items of places the sheet does not have are left alone; duplicates are not booked.
TEST(StatementBookingTest, NewRowsGoInByDateAndEntryDataMovesWithItsEntry) {
    DataFile file;
    auto& entries = file.sheet(DataFile::Kind::Bank).entries;
    entries.push_back(bankEntry(2, "old A"));
    entries.push_back(bankEntry(9, "old B"));
    ExtensionRecord::EntryData references{
        {{101, 0}, "REF-A"}, {{101, 1}, "REF-B"}, {{102, 0}, "CASH-0"}, {{101, 7}, "NO-ENTRY"}};
    ASSERT_TRUE(file.extensions().setEntryData(ExtensionRecord::bankReferences, references));
    ASSERT_TRUE(file.extensions().setEntryData(ExtensionRecord::clearedMarks,
                                               {{{101, 1}, std::string(1, '\1')}}));
    EXPECT_EQ(StatementBooking::references(file, DataFile::Kind::Bank),
              (std::vector<std::string>{"REF-A", "REF-B", "NO-ENTRY"}));

    Statement statement(DataFile::Kind::Bank, 437);
    statement.addEntry(1, bankEntry(1, "new first"), "REF-1");
    statement.addEntry(2, bankEntry(5, "duplicate"), "REF-A");
    statement.addEntry(3, bankEntry(5, "new middle"));
    statement.addEntry(4, bankEntry(12, "new last"), "REF-4");
    bool kept = false;
    EXPECT_EQ(StatementBooking::book(file, DataFile::Kind::Bank, statement,
                                     {Verdict::New, Verdict::Duplicate, Verdict::New, Verdict::New},
                                     kept),
              3u);
    EXPECT_TRUE(kept);
    EXPECT_EQ(texts(file),
              (std::vector<std::string>{"new first", "old A", "new middle", "old B", "new last"}));
    EXPECT_EQ(file.extensions().entryData(ExtensionRecord::bankReferences),
              (ExtensionRecord::EntryData{{{101, 0}, "REF-1"},
                                          {{101, 1}, "REF-A"},
                                          {{101, 3}, "REF-B"},
                                          {{101, 4}, "REF-4"},
                                          {{101, 7}, "NO-ENTRY"},
                                          {{102, 0}, "CASH-0"}}));
    EXPECT_EQ(file.extensions().entryData(ExtensionRecord::clearedMarks),
              (ExtensionRecord::EntryData{{{101, 3}, std::string(1, '\1')}}));
    EXPECT_EQ(file.extensions().section(ExtensionRecord::repeatRules), nullptr);
}

// A file that keeps nothing beyond its sheets gets no extension record from rows without
// references.
TEST(StatementBookingTest, RowsWithoutReferencesAddNoRecord) {
    DataFile file;
    Statement statement(DataFile::Kind::Bank, 437);
    statement.addEntry(1, bankEntry(3, "cash machine"));
    bool kept = false;
    EXPECT_EQ(StatementBooking::book(file, DataFile::Kind::Bank, statement, {Verdict::New}, kept),
              1u);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(file.extensions().empty());
}

}  // namespace
