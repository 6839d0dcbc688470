#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "SheetTestSupport.h"
#include "format/DataFile.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DocumentJournal.h"
#include "sheets/DueDate.h"
#include "sheets/SheetBook.h"

namespace {

namespace fs = std::filesystem;
using K = NavigateSheet::Key;

std::string saveOf(SheetBook& book) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    DataFile::writeIdentifier(out);
    EXPECT_EQ(book.save(out), 1);
    return out.str();
}

void openFile(SheetBook& book, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_EQ(DataFile::checkIdentifier(in), 1);
    book.read(in);
}

class DocumentJournalTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("vc_docjournal_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        dataFile = (dir / "HOME.vcd").string();
        DataFile file;
        for (int i = 0; i < 30; ++i) {
            file.sheet(DataFile::Kind::Cash)
                .entries.push_back(cashEntry(makeDate(1 + i % 28, 1 + i / 28, 2003), i - 10.5,
                                             ("c" + std::to_string(i)).c_str(), 3));
        }
        file.sheet(DataFile::Kind::Bank)
            .entries.push_back(bankEntry(makeDate(5, 12, 2003), -450, "Rent", 12));
        file.sheet(DataFile::Kind::Due)
            .entries.push_back(
                dueEntry(makeDate(10, 12, 2003), makeDate(1, 12, 2003), -99.99, "Phone"));
        ASSERT_EQ(file.save(dataFile), 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string dataFile;
    ErrorCapture errors;
};

// Whatever the user did since the file was read -- rows typed in and edited so that they move,
// entries deleted and pasted in every sheet, the bank account's rows -- the file plus the
// journal gives exactly the document the user would have saved.
TEST_F(DocumentJournalTest, TheFilePlusTheJournalIsTheDocument) {
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openFile(book, dataFile);
        DocumentJournal journal(book);
        journal.begin(dataFile);

        Cashbook& cash = *book.cashbook();
        for (int step = 0; step < 40; ++step) {
            const int what = static_cast<int>(random() % 5);
            const int count = cash.entryCount();
            if (what == 0 && count > 0) {
                // A date typed over an existing one: the entry moves.
                cash.selectIndex(static_cast<int16_t>(random() % count));
                cash.showFrom(cash.getTopIndex());
                press(cash, 8, 12);
                typeText(cash,
                         makeDate(1 + random() % 28, 1 + random() % 12, 2003).toShortText().data());
                press(cash, cash.getCurrentRow() > 0 ? K::keyUp : K::keyDown);
            } else if (what == 1 && count > 0) {
                cash.selectIndex(static_cast<int16_t>(random() % count));
                cash.deleteCurrentEntry();
            } else if (what == 2) {
                const auto e = cashEntry(makeDate(1 + random() % 28, 3, 2003), 7.25, "pasted", 9);
                cash.pasteEntry(e.get());
                book.creditCard()->pasteEntry(e.get());
            } else if (what == 3) {
                const auto due = dueEntry(makeDate(1 + random() % 28, 6, 2004),
                                          makeDate(2, 1, 2004), -12.5, "Insurance");
                book.dueDate()->pasteEntry(due.get());
            } else {
                // Number, date, description, withdrawal, deposit.
                String texts[6] = {String("33"),    String("7.7.2003"), String("Shop"),
                                   String("20.00"), String(""),         String("")};
                BankAccount& bank = *book.bankAccount();
                const int16_t before = bank.entryCount();
                bank.setEntryAt(before, texts);
                ASSERT_EQ(bank.entryCount(), before + 1) << "the bank row was booked";
            }
        }
        ASSERT_EQ(journal.sync(), 0);
        EXPECT_GT(journal.recordCount(), 0);
        const std::string wanted = saveOf(book);
        journal.end(false);  // as a crash leaves it

        SheetBook restored;
        ASSERT_EQ(restored.create(), 0);
        openFile(restored, dataFile);
        DocumentJournal again(restored);
        const DocumentJournal::Offer offer = DocumentJournal::find(dataFile);
        ASSERT_TRUE(offer.found);
        EXPECT_TRUE(offer.belongs);
        ASSERT_GT(again.restore(dataFile), 0);
        EXPECT_EQ(restored.isModified(), 1);
        EXPECT_EQ(saveOf(restored), wanted);

        // The restored journal goes on: a second crash still finds every change.
        SheetBook twice;
        ASSERT_EQ(twice.create(), 0);
        openFile(twice, dataFile);
        DocumentJournal third(twice);
        ASSERT_GT(third.restore(dataFile), 0);
        EXPECT_EQ(saveOf(twice), wanted);
        third.end(true);
        EXPECT_FALSE(DocumentJournal::find(dataFile).found);
    }
}

TEST_F(DocumentJournalTest, AJournalOfAnotherVersionOfTheFileIsNeverApplied) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    openFile(book, dataFile);
    DocumentJournal journal(book);
    journal.begin(dataFile);
    const auto e = cashEntry(makeDate(1, 3, 2003), 1, "x");
    book.cashbook()->pasteEntry(e.get());
    ASSERT_EQ(journal.sync(), 0);
    journal.end(false);

    // Another program changed the file since.
    std::ofstream(dataFile, std::ios::binary | std::ios::app) << "x";
    const DocumentJournal::Offer offer = DocumentJournal::find(dataFile);
    ASSERT_TRUE(offer.found);
    EXPECT_FALSE(offer.belongs);
    SheetBook other;
    ASSERT_EQ(other.create(), 0);
    openFile(other, dataFile);
    const std::string before = saveOf(other);
    DocumentJournal again(other);
    EXPECT_EQ(again.restore(dataFile), -1);
    EXPECT_EQ(saveOf(other), before);
    EXPECT_TRUE(DocumentJournal::find(dataFile).found) << "the journal is left alone";

    DocumentJournal::keepAsCopy(dataFile);
    EXPECT_FALSE(DocumentJournal::find(dataFile).found);
    EXPECT_TRUE(fs::exists(DocumentJournal::copyPathFor(dataFile)));
    DocumentJournal::removeCopy(dataFile);
    EXPECT_FALSE(fs::exists(DocumentJournal::copyPathFor(dataFile)));
}

TEST_F(DocumentJournalTest, NothingIsWrittenWhileNothingChanges) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    openFile(book, dataFile);
    DocumentJournal journal(book);
    journal.begin(dataFile);
    book.cashbook()->showFrom(0);
    press(*book.cashbook(), K::keyPgDn);
    press(*book.cashbook(), K::keyPgUp);
    EXPECT_FALSE(journal.hasUnsynced());
    EXPECT_FALSE(DocumentJournal::find(dataFile).found);
}

}  // namespace
