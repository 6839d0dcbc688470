/*
 * Checks the bytes each sheet writes and reads, and what a sheet does once it is full. Expected
 * files come from a helper that takes the entries directly, so a sheet's output is compared with
 * something it did not write itself. The five bytes at the start of a file belong to no sheet:
 * they are cut off before comparing a saved record and put back before reading one. The limit
 * tests fill a sheet to its last entry and then try to add more by paste and by typing.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"

namespace {

std::vector<std::unique_ptr<Entry>> sampleEntries(int16_t sheetId) {
    std::vector<std::unique_ptr<Entry>> list;
    const Date d1 = makeDate(5, 12, 2003), d2 = makeDate(1, 2, 1999);
    // Deliberately out of date order: loading keeps the file order and so must saving.
    switch (sheetId) {
        case 101:
            list.push_back(bankEntry(d1, -450.0, "Rent", 12));
            list.push_back(bankEntry(d2, 0.1, "", -3));
            break;
        case 106:
            // An amount with three decimals: a save that took it from the cell, which shows two,
            // would change the bytes.
            list.push_back(dueEntry(d1, d2, -12.345, "Tax"));
            list.push_back(dueEntry(d2, d1, 1e9, "x"));
            break;
        // Serves the cashbook as well as the credit card, which both hold cash entries.
        default:
            list.push_back(cashEntry(d1, -12.5, "abc", 3));
            list.push_back(cashEntry(d2, 1234567.89, "Gehalt", 255));
    }
    return list;
}

// Takes the entries through load, save, read and save again. Comparing only the two saves would
// miss an error made the same way in both directions, so the first save is also held against the
// helper's file.
template <class Sheet>
void roundTrip(int16_t id) {
    const auto list = sampleEntries(id);
    const std::string file = fileWith(id, list);
    Sheet first;
    EXPECT_EQ(first.getSheetId(), id);
    ASSERT_EQ(load(first, list), 0);
    EXPECT_EQ(first.entryCount(), 2);
    const std::string record = saved(first);
    EXPECT_EQ(record, file.substr(5)) << id;

    std::istringstream in("VCRDX" + record, std::ios::binary);
    Sheet second;
    ErrorCapture err;
    EXPECT_EQ(second.read(in), 0);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(saved(second), record) << id;
    // Reading into a new sheet does not count as a change by the user.
    EXPECT_EQ(second.isModified(), 0);
}

}  // namespace

TEST(SheetRecords, RoundTripOfEverySheet) {
    roundTrip<BankAccount>(101);
    roundTrip<Cashbook>(102);
    roundTrip<CreditCard>(105);
    roundTrip<DueDate>(106);
}

TEST(SheetRecords, EmptySheetsWriteTenBytes) {
    Cashbook cash;
    // The length is given because the record contains zero bytes. It begins with the sheet ID, low
    // byte first: 0x66 is 102, and 0x6A below is 106.
    EXPECT_EQ(saved(cash), std::string("\x66\x00\x04\x00\x00\x00\x01\x00\x00\x00", 10));
    DueDate due;
    EXPECT_EQ(saved(due), std::string("\x6A\x00\x04\x00\x00\x00\x01\x00\x00\x00", 10));
}

TEST(SheetRecords, SaveClearsModifiedAndReadKeepsIt) {
    Cashbook sheet;
    auto e = cashEntry(makeDate(1, 1, 2003), 5.0, "x");
    sheet.pasteEntry(e.get());
    EXPECT_EQ(sheet.isModified(), 1);
    const std::string record = saved(sheet);
    EXPECT_EQ(sheet.isModified(), 0);
    // Sets the flag again and adds a second entry, so the read below shows two things: it replaces
    // the entries instead of adding to them, and it leaves the flag as it was.
    sheet.pasteEntry(e.get());
    std::istringstream in("VCRDX" + record, std::ios::binary);
    EXPECT_EQ(sheet.read(in), 0);
    EXPECT_EQ(sheet.isModified(), 1);
    EXPECT_EQ(sheet.entryCount(), 1);
}

TEST(SheetRecords, ReadOfOtherSheetsRecordsFindsItsOwn) {
    // Records of other IDs, also unknown ones, are skipped by their size.
    std::string file = fileWith(103, sampleEntries(102));
    // The second file loses its five leading bytes, since they stand only once, before the first
    // record.
    file += fileWith(102, sampleEntries(102)).substr(5);
    std::istringstream in(file, std::ios::binary);
    Cashbook sheet;
    EXPECT_EQ(sheet.read(in), 0);
    EXPECT_EQ(sheet.entryCount(), 2);
    // The cursor is on the empty row after the two entries.
    EXPECT_EQ(sheet.getCurrentRow(), 2);
    EXPECT_EQ(cell(sheet, 1, 5), "Gehalt");
}

TEST(SheetRecords, CutRecordKeepsTheEntriesBeforeTheCut) {
    const std::string file = fileWith(102, sampleEntries(102));
    // The missing three bytes belong to the second entry. The read still returns 0 and keeps the
    // first, so only the message tells of the loss.
    std::istringstream in(file.substr(0, file.size() - 3), std::ios::binary);
    Cashbook sheet;
    ErrorCapture err;
    EXPECT_EQ(sheet.read(in), 0);
    EXPECT_EQ(sheet.entryCount(), 1);
    EXPECT_NE(err.text().find("Cashbook::read(): Error! mismatch in bytesize and read amount. "
                              "Values are: bytesize="),
              std::string::npos);
}

TEST(SheetLimits, NoEntryBeyondTheLast) {
    // A full sheet refuses a paste and a new row, and says so; the stored entries stay, and the
    // refused row stays on screen for the user to see.
    std::vector<std::unique_ptr<Entry>> list;
    for (int i = 0; i < NavigateSheet::maxEntries; ++i) {
        list.push_back(cashEntry(makeDate(1, 1, 2003), 0.01, ""));
    }
    Cashbook sheet;
    ASSERT_EQ(load(sheet, list), 0);
    ASSERT_EQ(sheet.entryCount(), NavigateSheet::maxEntries);
    // Index 32767 is the empty row after the last entry, which a full sheet still shows.
    EXPECT_EQ(sheet.getTopIndex() + sheet.getCurrentRow(), NavigateSheet::maxEntries);
    // The balance of the last entry, 32767 * 0.01 = 327.67, shows that the total was carried
    // through all the entries.
    EXPECT_EQ(trimmed(cell(sheet, sheet.getCurrentRow() - 1, 4)), "327.67");

    ErrorCapture err;
    auto extra = cashEntry(makeDate(2, 1, 2003), 1.0, "extra");
    sheet.pasteEntry(extra.get());
    EXPECT_EQ(sheet.entryCount(), NavigateSheet::maxEntries);
    EXPECT_EQ(sheet.isModified(), 0);
    EXPECT_NE(err.text().find("32767"), std::string::npos);

    // Down normally books the typed row and moves on. A refused row must keep the cursor, its text
    // and its editing state, so the position is noted first.
    const int16_t row = sheet.getGrid()->getCurrentRow();
    typeText(sheet, "3.1.2003");
    sheet.keyTyped(NavigateSheet::keyDown);
    EXPECT_EQ(sheet.entryCount(), NavigateSheet::maxEntries);
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), row);
    EXPECT_EQ(cell(sheet, row, 0), "3.1.2003");
    EXPECT_EQ(sheet.isEditing(), 1);
    EXPECT_EQ(sheet.isModified(), 0);
    // Escape takes the row back.
    sheet.keyTyped(NavigateSheet::keyEscape);
    EXPECT_EQ(cell(sheet, row, 0), "");
    EXPECT_EQ(sheet.isEditing(), 0);

    // A paste never replaces an entry, so over an entry it is refused as well.
    sheet.selectIndex(0);
    sheet.pasteEntry(extra.get());
    EXPECT_EQ(sheet.entryCount(), NavigateSheet::maxEntries);
    EXPECT_STREQ(sheet.entryAt(0)->getDescription().data(), "");
    EXPECT_EQ(sheet.isModified(), 0);
}

TEST(SheetLimits, RefusalsGoToTheStreamTheSheetWasGiven) {
    // The sheet's own lines go where its caller sends them, not to the error stream.
    std::vector<std::unique_ptr<Entry>> list;
    for (int i = 0; i < NavigateSheet::maxEntries; ++i) {
        list.push_back(cashEntry(makeDate(1, 1, 2003), 0.01, ""));
    }
    Cashbook sheet;
    std::ostringstream diagnostics;
    // Set before loading, so that the sheet already has its stream when the paste is refused.
    sheet.setDiagnostics(diagnostics);
    ASSERT_EQ(load(sheet, list), 0);
    ASSERT_EQ(sheet.entryCount(), NavigateSheet::maxEntries);
    ErrorCapture err;
    auto extra = cashEntry(makeDate(2, 1, 2003), 1.0, "extra");
    sheet.pasteEntry(extra.get());
    EXPECT_EQ(sheet.entryCount(), NavigateSheet::maxEntries);
    EXPECT_NE(diagnostics.str().find("Cashbook::storeEntry(): Error! The sheet already holds"),
              std::string::npos)
        << diagnostics.str();
    // The message must not appear in both places.
    EXPECT_EQ(err.text(), "");
}
