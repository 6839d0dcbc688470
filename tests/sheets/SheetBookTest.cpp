#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "SheetTestSupport.h"
#include "format/DataFile.h"
#include "format/ExtensionRecord.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "sheets/SheetBook.h"

namespace {

std::string sampleFile(bool withExtension) {
    DataFile file;
    file.sheet(DataFile::Kind::Bank)
        .entries.push_back(bankEntry(makeDate(5, 12, 2003), -450, "Rent", 12));
    file.sheet(DataFile::Kind::Cash)
        .entries.push_back(cashEntry(makeDate(6, 12, 2003), 10, "In", 2));
    file.sheet(DataFile::Kind::Cash).entries.push_back(cashEntry(makeDate(7, 12, 2003), -3, "Out"));
    file.sheet(DataFile::Kind::Due)
        .entries.push_back(
            dueEntry(makeDate(10, 12, 2003), makeDate(1, 12, 2003), -99.99, "Phone"));
    file.sheet(DataFile::Kind::Card)
        .entries.push_back(cashEntry(makeDate(8, 12, 2003), -20, "Books"));
    if (withExtension) {
        file.extensions().setSection(0x7F01, std::string("\x00\x01\xFF", 3));
        file.extensions().setEntryData(ExtensionRecord::bankReferences, {{{101, 0}, "REF"}});
    }
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

TEST(SheetBook, HoldsOneSheetOfEachKindInFileOrder) {
    SheetBook book;
    EXPECT_FALSE(book.complete());
    ASSERT_EQ(book.create(), 0);
    ASSERT_TRUE(book.complete());
    for (size_t i = 0; i < SheetBook::count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(book.sheetAt(i)->getSheetId(), SheetKinds::table[i].id);
        EXPECT_EQ(book.sheet(SheetKinds::table[i].kind), book.sheetAt(i));
    }
    EXPECT_EQ(book.bankAccount(), dynamic_cast<BankAccount*>(book.sheet(SheetKind::Bank)));
    EXPECT_EQ(book.cashbook(), dynamic_cast<Cashbook*>(book.sheet(SheetKind::Cash)));
    EXPECT_EQ(book.dueDate(), dynamic_cast<DueDate*>(book.sheet(SheetKind::Due)));
    EXPECT_EQ(book.creditCard(), dynamic_cast<CreditCard*>(book.sheet(SheetKind::Card)));
    book.destroy();
    EXPECT_EQ(book.sheet(SheetKind::Cash), nullptr);
}

// The program's open and save keep what the file holds beyond the sheets, byte for byte, and a
// file without it is saved as the tool builds it: no extension record.
TEST(SheetBook, OpenAndSaveKeepTheExtensionRecordAndAddNoneWithout) {
    for (bool withExtension : {false, true}) {
        SCOPED_TRACE(withExtension);
        const std::string bytes = sampleFile(withExtension);
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        ErrorCapture errors;
        openBook(book, bytes);
        EXPECT_EQ(book.extensions().empty(), !withExtension);
        EXPECT_EQ(book.cashbook()->entryCount(), 2);
        EXPECT_EQ(savedBytes(book), bytes);
        // Making the sheets afresh (a new document) forgets it.
        ASSERT_EQ(book.create(), 0);
        EXPECT_TRUE(book.extensions().empty());
        EXPECT_EQ(savedBytes(book).size(), 45u);
        EXPECT_EQ(errors.text().find("SheetBook"), std::string::npos) << errors.text();
    }
}

TEST(SheetBook, ADamagedExtensionRecordIsSaidInTheLog) {
    // One byte more at the end of the record, too few for a section of its own.
    std::string bytes = sampleFile(true) + "\x01";
    const size_t recordAt = sampleFile(false).size();
    ASSERT_EQ(static_cast<unsigned char>(bytes[recordAt]), 120);
    bytes[recordAt + 2] = static_cast<char>(bytes[recordAt + 2] + 1);
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    ErrorCapture errors;
    openBook(book, bytes);
    EXPECT_NE(errors.text().find("SheetBook::read(): extension record at offset"),
              std::string::npos)
        << errors.text();
    EXPECT_EQ(savedBytes(book), bytes);
}

TEST(SheetBook, ModifiedIsAskedOfEverySheetAndSetOnAll) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    EXPECT_EQ(book.isModified(), 0);
    for (size_t i = 0; i < SheetBook::count; ++i) {
        SCOPED_TRACE(i);
        book.sheetAt(i)->setModified(1);
        EXPECT_EQ(book.isModified(), 1);
        book.sheetAt(i)->setModified(0);
        EXPECT_EQ(book.isModified(), 0);
    }
    book.setModified(1);
    for (size_t i = 0; i < SheetBook::count; ++i) EXPECT_EQ(book.sheetAt(i)->isModified(), 1);
    savedBytes(book);
    EXPECT_EQ(book.isModified(), 0);
}

// A row typed but not left is booked in every grid sheet, shown or not; a sheet whose row was
// left alone books nothing.
TEST(SheetBook, BookPendingRowsBooksEachTypedRow) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    EXPECT_FALSE(book.bookPendingRows());
    typeText(*book.cashbook(), "5.12.2003");
    typeText(*book.dueDate(), "6.12.2003");
    book.dueDate()->keyTyped(NavigateSheet::keyTab);
    typeText(*book.dueDate(), "1.12.2003");
    EXPECT_TRUE(book.bookPendingRows());
    EXPECT_EQ(book.refusedSheet(), nullptr);
    EXPECT_EQ(book.cashbook()->entryCount(), 1);
    EXPECT_EQ(book.dueDate()->entryCount(), 1);
    EXPECT_EQ(book.creditCard()->entryCount(), 0);
    EXPECT_EQ(book.isModified(), 1);
    EXPECT_FALSE(book.bookPendingRows());
    EXPECT_EQ(book.cashbook()->entryCount(), 1);
    // A row that cannot be booked stops the booking and names its sheet; it stays typed.
    typeText(*book.creditCard(), "31.1.26");
    EXPECT_FALSE(book.bookPendingRows());
    EXPECT_EQ(book.refusedSheet(), book.creditCard());
    EXPECT_EQ(book.creditCard()->entryCount(), 0);
    EXPECT_EQ(book.creditCard()->isEditing(), 1);
}

}  // namespace
