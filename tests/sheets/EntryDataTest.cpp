#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "SheetTestSupport.h"
#include "format/DataFile.h"
#include "format/EntryMarks.h"
#include "format/ExtensionRecord.h"
#include "format/RepeatRule.h"
#include "sheets/Cashbook.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetObserver.h"
#include "sheets/UndoHistory.h"

namespace {

// The cashbook holds three entries, the second and third imported with a reference and the
// third with a cleared mark; the bank sheet has a reference of its own.
std::string fileWithReferences() {
    DataFile file;
    auto& cash = file.sheet(DataFile::Kind::Cash).entries;
    cash.push_back(cashEntry(makeDate(6, 12, 2003), 10, "Typed", 2));
    cash.push_back(cashEntry(makeDate(8, 12, 2003), -3, "Coffee"));
    cash.push_back(cashEntry(makeDate(9, 12, 2003), -30, "Books"));
    file.sheet(DataFile::Kind::Bank)
        .entries.push_back(bankEntry(makeDate(5, 12, 2003), -450, "Rent", 12));
    file.extensions().setEntryData(ExtensionRecord::bankReferences,
                                   {{{102, 1}, "C-1"}, {{102, 2}, "C-2"}, {{101, 0}, "B-0"}});
    file.extensions().setEntryData(ExtensionRecord::clearedMarks, {{{102, 2}, "x"}});
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

// What the saved file says of each entry: its text, its reference and its mark.
std::vector<std::string> describeSaved(const std::string& bytes) {
    DataFile file;
    EXPECT_EQ(file.load(bytes), 1);
    const auto references = file.extensions().entryData(ExtensionRecord::bankReferences);
    const auto marks = file.extensions().entryData(ExtensionRecord::clearedMarks);
    std::vector<std::string> lines;
    for (const auto& info : DataFile::sheetInfos) {
        const auto& entries = file.sheet(info.kind).entries;
        for (size_t i = 0; i < entries.size(); ++i) {
            const ExtensionRecord::EntryKey key{info.id, static_cast<int16_t>(i)};
            std::string line = std::to_string(info.id) + " " + entries[i]->getDescription().data();
            if (references.count(key)) line += " ref " + references.at(key);
            if (marks.count(key)) line += " mark " + marks.at(key);
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(EntryData, AnUntouchedFileIsSavedByteForByte) {
    const std::string bytes = fileWithReferences();
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    ErrorCapture errors;
    openBook(book, bytes);
    EXPECT_EQ(book.cashbook()->referenceAt(1), "C-1");
    EXPECT_EQ(book.cashbook()->referenceAt(0), "");
    EXPECT_EQ(savedBytes(book), bytes);
}

// Entries booked before the imported ones, and one deleted, move the others' places: each
// keeps its own reference and mark, and the deleted one's go with it.
TEST(EntryData, ReferencesAndMarksStayWithTheirEntries) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    ErrorCapture errors;
    openBook(book, fileWithReferences());
    Cashbook& cash = *book.cashbook();

    std::vector<std::unique_ptr<Entry>> imported;
    imported.push_back(cashEntry(makeDate(1, 12, 2003), -5, "Early"));
    imported.push_back(cashEntry(makeDate(8, 12, 2003), -4, "Same day"));
    ASSERT_EQ(cash.bookImported(std::move(imported), {"N-1", ""}), 2);
    // Early, Typed, Coffee, Same day (after the entry of its day), Books.
    ASSERT_EQ(cash.entryCount(), 5);
    EXPECT_STREQ(cash.entryAt(0)->getDescription().data(), "Early");
    EXPECT_STREQ(cash.entryAt(3)->getDescription().data(), "Same day");
    EXPECT_EQ(cash.isModified(), 1);

    // The first entry goes: the cursor on it, deleted.
    cash.selectIndex(1);
    cash.deleteCurrentEntry();
    ASSERT_EQ(cash.entryCount(), 4);

    const std::vector<std::string> expected = {
        "101 Rent ref B-0", "102 Early ref N-1",        "102 Coffee ref C-1",
        "102 Same day",     "102 Books ref C-2 mark x",
    };
    EXPECT_EQ(describeSaved(savedBytes(book)), expected);
    EXPECT_EQ(cash.references().size(), 3u);
}

// An import is one step: Undo takes all its rows back, Redo books them again with their
// references; an imported entry deleted and brought back by Undo has its reference again.
TEST(EntryData, UndoAndRedoOfAnImportKeepTheReferences) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    ErrorCapture errors;
    openBook(book, fileWithReferences());
    Cashbook& cash = *book.cashbook();
    const std::string before = savedBytes(book);
    std::vector<std::unique_ptr<Entry>> imported;
    imported.push_back(cashEntry(makeDate(1, 12, 2003), -5, "Early"));
    imported.push_back(cashEntry(makeDate(10, 12, 2003), -4, "Late"));
    {
        UndoHistory::Group step(book.history());
        ASSERT_EQ(cash.bookImported(std::move(imported), {"N-1", "N-2"}), 2);
    }
    const std::string after = savedBytes(book);
    ASSERT_EQ(book.history().undoCount(), 1u);

    book.history().undo();
    EXPECT_EQ(cash.entryCount(), 3);
    EXPECT_EQ(savedBytes(book), before);
    book.history().redo();
    EXPECT_EQ(savedBytes(book), after);

    // Coffee (C-1) deleted, then brought back.
    cash.selectIndex(2);
    ASSERT_STREQ(cash.entryAt(2)->getDescription().data(), "Coffee");
    cash.deleteCurrentEntry();
    EXPECT_EQ(cash.references().size(), 3u);
    book.history().undo();
    EXPECT_EQ(savedBytes(book), after);
}

// A statement larger than the room left books nothing; the sheet stays as it was.
TEST(EntryData, AnImportTheSheetHasNoRoomForBooksNothing) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    ErrorCapture errors;
    openBook(book, fileWithReferences());
    Cashbook& cash = *book.cashbook();
    const int16_t before = cash.entryCount();
    std::vector<std::unique_ptr<Entry>> imported;
    for (int32_t i = 0; i + before <= NavigateSheet::maxEntries; ++i) {
        imported.push_back(cashEntry(makeDate(1, 1, 2004), -1, "Row"));
    }
    EXPECT_EQ(cash.bookImported(std::move(imported), {}), -1);
    EXPECT_EQ(cash.entryCount(), before);
    EXPECT_EQ(cash.isModified(), 0);
}

// The marks a sheet owns that do not read are counted, each alone: those a save of the sheet
// would drop. Marks of entries past the sheet's end and of sheets that own no such section
// are not the sheet's to drop.
TEST(EntryData, MarksThatDoNotReadAreCountedForTheSheetThatOwnsThem) {
    const int16_t bank = DataFile::info(DataFile::Kind::Bank).id;
    const int16_t due = DataFile::info(DataFile::Kind::Due).id;
    const int16_t cash = DataFile::info(DataFile::Kind::Cash).id;
    RepeatRule monthly;
    monthly.every = 1;
    monthly.unit = RepeatRule::Unit::month;
    struct Case {
        const char* what;
        uint16_t tag;
        int16_t sheet;
        int16_t index;
        std::string bytes;
        int bankUnread;
        int dueUnread;
    };
    const Case cases[] = {
        {"cleared", ExtensionRecord::clearedMarks, bank, 0, "\x01", 0, 0},
        {"reconciled", ExtensionRecord::clearedMarks, bank, 1, "\x02", 0, 0},
        {"cleared byte 0xF6", ExtensionRecord::clearedMarks, bank, 1, "\xF6", 1, 0},
        {"cleared mark of two bytes", ExtensionRecord::clearedMarks, bank, 0, "\x01\x01", 1, 0},
        {"cleared mark past the last entry", ExtensionRecord::clearedMarks, bank, 2, "\xF6", 0, 0},
        {"cleared mark of the cashbook", ExtensionRecord::clearedMarks, cash, 0, "\xF6", 0, 0},
        {"repeat rule", ExtensionRecord::repeatRules, due, 0, monthly.pack(), 0, 0},
        {"repeat rule cut short", ExtensionRecord::repeatRules, due, 1, monthly.pack().substr(0, 2),
         0, 1},
        {"repeat rule given to the bank sheet", ExtensionRecord::repeatRules, bank, 0, "zz", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtensionRecord record;
        ASSERT_TRUE(record.setEntryData(c.tag, {{{c.sheet, c.index}, c.bytes}}));
        EXPECT_EQ(EntryMarks::unreadable(record, bank, 2), c.bankUnread);
        EXPECT_EQ(EntryMarks::unreadable(record, due, 2), c.dueUnread);
        EXPECT_EQ(EntryMarks::unreadable(record, cash, 2), 0);
    }
}

}  // namespace
