#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "SheetTestSupport.h"
#include "format/AddressBook.h"
#include "format/CodeNames.h"
#include "format/DataFile.h"
#include "format/ExtensionRecord.h"
#include "format/RepeatRule.h"
#include "foundation/CodePage.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DocumentJournal.h"
#include "sheets/DueDate.h"
#include "sheets/DuePayment.h"
#include "sheets/SheetBook.h"
#include "sheets/UndoHistory.h"

namespace {

namespace fs = std::filesystem;
using K = NavigateSheet::Key;

void openFile(SheetBook& book, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_EQ(DataFile::checkIdentifier(in), 1);
    book.read(in);
}

uint32_t crcOf(const std::string& bytes) {
    return static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0),
                                         reinterpret_cast<const Bytef*>(bytes.data()),
                                         static_cast<uInt>(bytes.size())));
}

template <typename T>
void putLE(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
}

// A journal as the first version of the program wrote it: a header of version 1 and stores
// that hold the bare entry record.
std::string firstVersionJournal(const RecoveryJournal::Identity& id, uint16_t sheet,
                                const std::vector<std::string>& appendedEntries) {
    std::string header = "VCJRNL\r\n";
    putLE<uint16_t>(header, 1);
    putLE<uint64_t>(header, id.size);
    putLE<int64_t>(header, id.mtimeSeconds);
    putLE<uint32_t>(header, id.mtimeNanoseconds);
    putLE<uint64_t>(header, id.inode);
    putLE<uint64_t>(header, id.device);
    putLE<int64_t>(header, 1070000000);
    putLE<uint32_t>(header, crcOf(header));
    std::string out = header;
    int32_t index = 30;  // the cashbook's entries of the fixture
    for (const std::string& entry : appendedEntries) {
        std::string payload;
        putLE<int64_t>(payload, 1070000100);
        putLE<uint8_t>(payload, DocumentJournal::Appended);
        putLE<uint16_t>(payload, sheet);
        putLE<int32_t>(payload, index++);
        payload += entry;
        putLE<uint32_t>(out, static_cast<uint32_t>(payload.size()));
        putLE<uint32_t>(out, crcOf(payload));
        out += payload;
    }
    return out;
}

std::string recordOf(const Entry& entry) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    entry.write(out);
    return out.str();
}

class DocumentJournalTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("vc_docjournal_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        dataFile = (dir / "HOME.vcd").string();
        DataFile file = smallHouseholdFile();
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
        const std::string wanted = savedBytes(book);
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
        EXPECT_EQ(savedBytes(restored), wanted);

        // The restored journal goes on: a second crash still finds every change.
        SheetBook twice;
        ASSERT_EQ(twice.create(), 0);
        openFile(twice, dataFile);
        DocumentJournal third(twice);
        ASSERT_GT(third.restore(dataFile), 0);
        EXPECT_EQ(savedBytes(twice), wanted);
        third.end(true);
        EXPECT_FALSE(DocumentJournal::find(dataFile).found);
    }
}

// What a sheet keeps with its entries -- the bank's cleared marks, the due entries' repeat
// rules, the references of imported entries -- and the names of the codes, changed at random
// and taken back and made again by Undo and Redo: the file plus the journal still gives
// exactly the document the user would have saved.
TEST_F(DocumentJournalTest, TheJournalKeepsMarksReferencesAndCodeNames) {
    std::mt19937 random(11);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openFile(book, dataFile);
        DocumentJournal journal(book);
        journal.begin(dataFile);
        BankAccount& bank = *book.bankAccount();
        DueDate& due = *book.dueDate();
        CodeNames names;
        int imports = 0;
        for (int step = 0; step < 60; ++step) {
            const int what = static_cast<int>(random() % 8);
            // Each change is a step of its own, as each command of the program is.
            UndoHistory::Group command(book.history());
            if (what == 0 && bank.entryCount() > 0) {
                const auto index = static_cast<int16_t>(random() % bank.entryCount());
                ASSERT_TRUE(bank.setCleared(index, random() % 2 ? BankEntry::Cleared::cleared
                                                                : BankEntry::Cleared::reconciled));
            } else if (what == 1 && bank.entryCount() > 0) {
                ASSERT_TRUE(bank.toggleCleared(static_cast<int16_t>(random() % bank.entryCount())));
            } else if (what == 2 && due.entryCount() > 0) {
                const auto index = static_cast<int16_t>(random() % due.entryCount());
                const auto* entry = dynamic_cast<const DueDateEntry*>(due.entryAt(index));
                ASSERT_NE(entry, nullptr);
                RepeatRule rule = RepeatRule::repeating(
                    entry->getDueDate(), static_cast<int16_t>(1 + random() % 3),
                    random() % 2 ? RepeatRule::Unit::month : RepeatRule::Unit::week);
                rule.payInto = RepeatRule::PayInto::bank;
                ASSERT_TRUE(DuePayment::setRule(due, index, rule));
            } else if (what == 3) {
                std::vector<std::unique_ptr<Entry>> imported;
                imported.push_back(bankEntry(makeDate(1 + random() % 28, 2, 2004), -5, "Fee", 0));
                imported.push_back(bankEntry(makeDate(1 + random() % 28, 2, 2004), 9, "Pay", 0));
                ++imports;
                ASSERT_EQ(
                    bank.bookImported(std::move(imported), {"R-" + std::to_string(imports) + "a",
                                                            "R-" + std::to_string(imports) + "b"}),
                    2);
            } else if (what == 4 && bank.entryCount() > 1) {
                ASSERT_TRUE(bank.removeEntry(static_cast<int32_t>(random() % bank.entryCount())));
            } else if (what == 5) {
                names.set(static_cast<int>(1 + random() % 20), "name" + std::to_string(step),
                          random() % 2 ? CodeNames::Kind::Income : CodeNames::Kind::Expense);
                ASSERT_TRUE(names.write(book.extensions()));
                journal.sectionChanged(ExtensionRecord::codeNames);
            } else if (what == 6) {
                book.history().undo();
            } else {
                book.history().redo();
            }
        }
        // An imported entry deleted and brought back by Undo has its reference again, and
        // Undo and Redo of an import bring the references back with the entries.
        {
            std::vector<std::unique_ptr<Entry>> imported;
            imported.push_back(bankEntry(makeDate(3, 3, 2004), -1, "Last", 0));
            UndoHistory::Group group(book.history());
            ASSERT_EQ(bank.bookImported(std::move(imported), {"R-last"}), 1);
        }
        book.history().undo();
        book.history().redo();
        int16_t referenced = -1;
        for (int16_t i = 0; i < bank.entryCount(); ++i) {
            if (bank.referenceAt(i) == "R-last") referenced = i;
        }
        ASSERT_GE(referenced, 0);
        const size_t references = bank.references().size();
        {
            UndoHistory::Group group(book.history());
            ASSERT_TRUE(bank.removeEntry(referenced));
        }
        book.history().undo();
        ASSERT_EQ(bank.references().size(), references);
        ASSERT_EQ(journal.sync(), 0);
        ASSERT_TRUE(journal.isWatching());
        const std::string wanted = savedBytes(book);
        journal.end(false);

        SheetBook restored;
        ASSERT_EQ(restored.create(), 0);
        openFile(restored, dataFile);
        DocumentJournal again(restored);
        ASSERT_GT(again.restore(dataFile), 0);
        EXPECT_EQ(savedBytes(restored), wanted);
        EXPECT_EQ(restored.cashbook()->getCodeNames().size(), names.size());
        again.end(true);
    }
}

// A journal the program wrote before it kept the marks is restored as it always was.
TEST_F(DocumentJournalTest, AJournalOfTheFirstVersionIsStillRestored) {
    const auto first = cashEntry(makeDate(2, 3, 2003), -7.5, "Old journal", 4);
    const auto second = cashEntry(makeDate(9, 9, 2003), 12, "Second", 5);
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    openFile(book, dataFile);
    const auto sheet = static_cast<uint16_t>(book.cashbook()->getSheetId());
    {
        std::ofstream out(RecoveryJournal::pathFor(dataFile), std::ios::binary);
        out << firstVersionJournal(RecoveryJournal::identityOf(dataFile), sheet,
                                   {recordOf(*first), recordOf(*second)});
    }
    const DocumentJournal::Offer offer = DocumentJournal::find(dataFile);
    ASSERT_TRUE(offer.found);
    EXPECT_TRUE(offer.belongs);
    EXPECT_EQ(offer.changes, 2);

    SheetBook wanted;
    ASSERT_EQ(wanted.create(), 0);
    openFile(wanted, dataFile);
    ASSERT_TRUE(wanted.cashbook()->replayStore(
        30, true, cashEntry(makeDate(2, 3, 2003), -7.5, "Old journal", 4)));
    ASSERT_TRUE(
        wanted.cashbook()->replayStore(31, true, cashEntry(makeDate(9, 9, 2003), 12, "Second", 5)));

    DocumentJournal journal(book);
    ASSERT_EQ(journal.restore(dataFile), 2);
    EXPECT_EQ(savedBytes(book), savedBytes(wanted));
    // Written again in the current form, it still restores the same document.
    SheetBook twice;
    ASSERT_EQ(twice.create(), 0);
    openFile(twice, dataFile);
    DocumentJournal again(twice);
    ASSERT_EQ(again.restore(dataFile), 2);
    EXPECT_EQ(savedBytes(twice), savedBytes(wanted));
}

// A crash while one step of several changes -- a payment, an import, the Undo or Redo of one --
// is written leaves the journal cut anywhere in it. Cut at every byte, the journal restores
// every step written whole before the cut and nothing of the step it cuts. A single change
// goes in without marks, as it always did.
TEST_F(DocumentJournalTest, AJournalCutInAStepRestoresAllOfTheStepOrNoneOfIt) {
    {
        // The due entry is paid into the cashbook every month.
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openFile(book, dataFile);
        RepeatRule rule = RepeatRule::repeating(makeDate(10, 12, 2003), 1, RepeatRule::Unit::month);
        rule.payInto = RepeatRule::PayInto::cash;
        ASSERT_TRUE(DuePayment::setRule(*book.dueDate(), 0, rule));
        std::ofstream(dataFile, std::ios::binary | std::ios::trunc) << savedBytes(book);
    }
    using Step = std::function<void(SheetBook&)>;
    const Step pay = [](SheetBook& book) {
        ASSERT_TRUE(DuePayment::pay(book, 0, makeDate(12, 12, 2003)).paid);
    };
    const Step import = [](SheetBook& book) {
        std::vector<std::unique_ptr<Entry>> rows;
        rows.push_back(bankEntry(makeDate(3, 2, 2004), -5, "Fee", 0));
        rows.push_back(bankEntry(makeDate(1, 2, 2004), 900, "Salary", 0));
        UndoHistory::Group step(book.history());
        ASSERT_EQ(book.bankAccount()->bookImported(std::move(rows), {"R-1", "R-2"}), 2);
    };
    const Step undo = [](SheetBook& book) { ASSERT_NE(book.history().undo().sheet, nullptr); };
    const Step redo = [](SheetBook& book) { ASSERT_NE(book.history().redo().sheet, nullptr); };
    const Step removeOne = [](SheetBook& book) {
        UndoHistory::Group step(book.history());
        ASSERT_TRUE(book.cashbook()->removeEntry(4));
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool marked;  // the journal holds step marks
    };
    const Case cases[] = {
        {"a payment", {pay}, true},
        {"an import", {import}, true},
        {"an import, its Undo and Redo", {import, undo, redo}, true},
        {"single changes", {removeOne, removeOne}, false},
    };
    const std::string path = RecoveryJournal::pathFor(dataFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        // The journal's length and the document after each step.
        std::vector<uintmax_t> lengths{0};
        std::vector<std::string> documents;
        {
            SheetBook book;
            ASSERT_EQ(book.create(), 0);
            openFile(book, dataFile);
            documents.push_back(savedBytes(book));
            DocumentJournal journal(book);
            journal.begin(dataFile);
            for (const Step& step : c.steps) {
                step(book);
                ASSERT_EQ(journal.sync(), 0);
                ASSERT_FALSE(journal.hasUnsynced());
                lengths.push_back(fs::file_size(path));
                documents.push_back(savedBytes(book));
                ASSERT_NE(documents.back(), documents[documents.size() - 2]);
            }
            journal.end(false);
        }
        const RecoveryJournal::Contents written = RecoveryJournal::read(path);
        const bool hasMarks = std::any_of(written.records.begin(), written.records.end(),
                                          &DocumentJournal::isStepMark);
        EXPECT_EQ(hasMarks, c.marked);
        std::ifstream in(path, std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(whole.size(), lengths.back());
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            SCOPED_TRACE(cut);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
            size_t steps = 0;
            while (steps + 1 < lengths.size() && lengths[steps + 1] <= cut) ++steps;
            SheetBook restored;
            ASSERT_EQ(restored.create(), 0);
            openFile(restored, dataFile);
            DocumentJournal journal(restored);
            journal.restore(dataFile);
            ASSERT_EQ(savedBytes(restored), documents[steps])
                << "restored " << steps << " of " << c.steps.size() << " steps";
            journal.end(false);
        }
        // The closing mark of the last step cut: the restore leaves that step out and says so.
        if (c.marked) {
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                << whole.substr(0, whole.size() - 1);
            EXPECT_TRUE(DocumentJournal::find(dataFile).cut);
            errors.clear();
            SheetBook restored;
            ASSERT_EQ(restored.create(), 0);
            openFile(restored, dataFile);
            DocumentJournal journal(restored);
            journal.restore(dataFile);
            EXPECT_EQ(savedBytes(restored), documents[documents.size() - 2]);
            EXPECT_NE(errors.text().find("not written whole"), std::string::npos);
            // The journal written afresh holds the whole steps only.
            journal.end(false);
            EXPECT_FALSE(DocumentJournal::find(dataFile).cut);
        }
    }
    fs::remove(path);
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
    const std::string before = savedBytes(other);
    DocumentJournal again(other);
    EXPECT_EQ(again.restore(dataFile), -1);
    EXPECT_EQ(savedBytes(other), before);
    EXPECT_TRUE(DocumentJournal::find(dataFile).found) << "the journal is left alone";

    DocumentJournal::keepAsCopy(dataFile);
    EXPECT_FALSE(DocumentJournal::find(dataFile).found);
    EXPECT_TRUE(fs::exists(DocumentJournal::copyPathFor(dataFile)));
    DocumentJournal::removeCopy(dataFile);
    EXPECT_FALSE(fs::exists(DocumentJournal::copyPathFor(dataFile)));
}

// The fixture's texts are plain ASCII, so opened in Czech they take Kamenicky. A Czech letter
// typed then is restored in its page when the journal is restored under English: the journal
// says the page the file does not.
TEST_F(DocumentJournalTest, TheJournalSaysThePageOfItsTextsWhereTheFileDoesNot) {
    const int screen = CodePage::current();
    {
        CodePage::setCurrent(CodePage::kKamenicky);
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openFile(book, dataFile);
        ASSERT_EQ(book.codePage(), CodePage::kKamenicky);
        DocumentJournal journal(book);
        journal.begin(dataFile);
        Cashbook& cash = *book.cashbook();
        typeText(cash, "2.2.2004");
        press(cash, K::keyTab, 4);
        typeText(cash,
                 "\xA9"
                 "eka");  // "řeka"
        press(cash, K::keyEnter);
        ASSERT_EQ(journal.sync(), 0);
    }
    CodePage::setCurrent(CodePage::kUs);
    // The page is no change of the user's.
    EXPECT_EQ(DocumentJournal::find(dataFile).changes, 1);
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    openFile(book, dataFile);
    EXPECT_EQ(book.codePage(), CodePage::kUs);
    DocumentJournal journal(book);
    EXPECT_GT(journal.restore(dataFile), 0);
    EXPECT_EQ(book.codePage(), CodePage::kKamenicky);
    Cashbook& cash = *book.cashbook();
    ASSERT_EQ(cash.entryCount(), 31);
    EXPECT_STREQ(cash.entryAt(30)->getDescription().data(),
                 "\xA9"
                 "eka");
    EXPECT_EQ(cash.shownText(cash.entryAt(30)->getDescription()).data(), std::string("?eka"));
    ExtensionRecord record;
    record.read(savedBytes(book));
    EXPECT_EQ(record.recordedCodePage(), CodePage::kKamenicky);
    CodePage::setCurrent(screen);
}

// The address book goes into the journal whole with every change, as the window hands it over:
// addresses added, one changed, one removed, the last one removed (the section goes). The
// journal restores the book of every change; cut short inside a change's record (its payload
// or its head), it restores the book of the change before.
TEST_F(DocumentJournalTest, TheAddressBookComesBackAsItWasAtEachChange) {
    using Address = AddressBook::Address;
    const Address novak{"Novak", "", "Praha", "", "123", "", ""};
    const Address svoboda{"Svoboda", "Dlouha 5", "Brno", "CZ", "", "s@example.com", "friend"};
    Address moved = novak;
    moved.phone = "0114";
    moved.city = "Plzen";
    const std::vector<std::vector<Address>> books = {
        {novak}, {novak, svoboda}, {moved, svoboda}, {moved}, {}};

    struct Step {
        std::vector<Address> book;
        std::uintmax_t from = 0, to = 0;  // where its record lies in the journal
    };
    std::vector<Step> steps;
    const std::string path = RecoveryJournal::pathFor(dataFile);
    {
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openFile(book, dataFile);
        DocumentJournal journal(book);
        journal.begin(dataFile);
        for (const std::vector<Address>& all : books) {
            const std::uintmax_t from = journal.isOpen() ? fs::file_size(path) : 0;
            if (all.empty()) {
                book.extensions().removeSection(ExtensionRecord::addressBook);
            } else {
                ASSERT_TRUE(book.extensions().setSection(ExtensionRecord::addressBook,
                                                         AddressBook::pack(all)));
            }
            journal.sectionChanged(ExtensionRecord::addressBook);
            ASSERT_EQ(journal.sync(), 0);
            steps.push_back({all, from, fs::file_size(path)});
        }
        journal.end(false);
    }
    std::string whole;
    {
        std::ifstream in(path, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(whole.size(), steps.back().to);
    EXPECT_EQ(DocumentJournal::find(dataFile).changes, static_cast<int32_t>(books.size()));

    auto restoredBook = [&](std::uintmax_t length, const std::string* wanted) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << whole.substr(0, length);
        }
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openFile(book, dataFile);
        DocumentJournal journal(book);
        ASSERT_GE(journal.restore(dataFile), 0);
        const std::string* section = book.extensions().section(ExtensionRecord::addressBook);
        ASSERT_EQ(section != nullptr, wanted != nullptr);
        if (wanted) {
            EXPECT_EQ(*section, *wanted);
            std::vector<Address> read;
            EXPECT_TRUE(AddressBook::unpack(*section, read));
        }
        journal.end(false);
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const std::string packed = AddressBook::pack(steps[k].book);
        restoredBook(steps[k].to, steps[k].book.empty() ? nullptr : &packed);
        // The first change made the file: where its record starts is not measured.
        if (k == 0) continue;
        const std::string before = AddressBook::pack(steps[k - 1].book);
        for (const std::uintmax_t cut : {steps[k].to - 1, steps[k].from + 5, steps[k].from + 12}) {
            SCOPED_TRACE(cut);
            restoredBook(cut, steps[k - 1].book.empty() ? nullptr : &before);
        }
    }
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
