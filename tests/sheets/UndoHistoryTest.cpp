#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SheetTestSupport.h"
#include "format/DataFile.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DocumentJournal.h"
#include "sheets/DueDate.h"
#include "sheets/SheetBook.h"
#include "sheets/UndoHistory.h"

namespace {

namespace fs = std::filesystem;
using K = NavigateSheet::Key;

// A book read from a file with a few entries in the cashbook, the bank account and the due
// dates, as the program holds it after Open.
class UndoHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        DataFile file = smallHouseholdFile();
        path = (fs::path(testing::TempDir()) / ("vc_undo_" + std::to_string(::getpid()) + ".vcd"))
                   .string();
        ASSERT_EQ(file.save(path), 0);
        std::ifstream in(path, std::ios::binary);
        start.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_EQ(book.create(), 0);
        openBook(book, start);
    }
    void TearDown() override { fs::remove(path); }

    // One change of a random kind, as the user makes it, within a group as the program's
    // event handling opens one.
    void randomChange(std::mt19937& random) {
        UndoHistory::Group event(book.history());
        Cashbook& cash = *book.cashbook();
        const int count = cash.entryCount();
        switch (random() % 6) {
            case 0:
                if (count > 0) {
                    // A date typed over an existing one: the entry moves.
                    cash.selectIndex(static_cast<int16_t>(random() % count));
                    cash.showFrom(cash.getTopIndex());
                    press(cash, 8, 12);
                    typeText(
                        cash,
                        makeDate(1 + random() % 28, 1 + random() % 12, 2003).toShortText().data());
                    press(cash, cash.getCurrentRow() > 0 ? K::keyUp : K::keyDown);
                    break;
                }
                [[fallthrough]];
            case 1:
                if (count > 0) {
                    cash.selectIndex(static_cast<int16_t>(random() % count));
                    cash.deleteCurrentEntry();
                    break;
                }
                [[fallthrough]];
            case 2: {
                const auto e = cashEntry(makeDate(1 + random() % 28, 3, 2003), 7.25, "pasted", 9);
                cash.pasteEntry(e.get());
                break;
            }
            case 3: {
                const auto due = dueEntry(makeDate(1 + random() % 28, 6, 2004),
                                          makeDate(2, 1, 2004), -12.5, "Insurance");
                book.dueDate()->pasteEntry(due.get());
                break;
            }
            case 4: {
                // A new row typed into the cashbook's grid, booked by Tab past its last cell.
                cash.selectIndex(cash.entryCount());
                cash.showFrom(cash.getTopIndex());
                typeText(cash,
                         makeDate(1 + random() % 28, 1 + random() % 2, 2003).toShortText().data());
                press(cash, K::keyTab);
                typeText(cash, "5");
                press(cash, K::keyTab);
                typeText(cash, "12.50");
                press(cash, K::keyTab, 2);
                typeText(cash, "typed");
                press(cash, K::keyTab);
                break;
            }
            default: {
                String texts[6] = {String("33"),    String("7.7.2003"), String("Shop"),
                                   String("20.00"), String(""),         String("")};
                BankAccount& bank = *book.bankAccount();
                bank.setEntryAt(static_cast<int16_t>(random() % (bank.entryCount() + 1)), texts);
                break;
            }
        }
    }

    // What a program that crashed saves after it restored the journal beside `path` onto the
    // file's bytes; the journal is removed afterwards.
    std::string restoredFromJournal(const std::string& fileBytes) {
        SheetBook restored;
        EXPECT_EQ(restored.create(), 0);
        openBook(restored, fileBytes);
        DocumentJournal again(restored);
        EXPECT_GT(again.restore(path), 0);
        const std::string saved = savedBytes(restored);
        again.end(true);
        return saved;
    }

    std::string path;
    std::string start;
    SheetBook book;
    ErrorCapture errors;
};

// Whatever kind of change the user made, each Undo gives back the document exactly as it was
// before that change, and each Redo exactly as it was after it.
TEST_F(UndoHistoryTest, UndoAndRedoGiveBackEveryStateExactly) {
    std::mt19937 random(11);
    std::vector<std::string> states{savedBytes(book)};
    for (int i = 0; i < 60; ++i) {
        const size_t steps = book.history().undoCount();
        randomChange(random);
        const std::string now = savedBytes(book);
        if (book.history().undoCount() == steps) {
            ASSERT_EQ(now, states.back()) << "a change that made no step";
            continue;
        }
        ASSERT_EQ(book.history().undoCount(), steps + 1) << "one step per change";
        states.push_back(now);
    }
    ASSERT_GT(states.size(), 40U);
    // Every kind of change was among them.
    const auto holds = [](const NavigateSheet& sheet, const char* text) {
        for (int16_t i = 0; i < sheet.entryCount(); ++i) {
            if (std::string(sheet.entryAt(i)->getDescription().data()) == text) return true;
        }
        return false;
    };
    EXPECT_TRUE(holds(*book.cashbook(), "typed"));
    EXPECT_TRUE(holds(*book.cashbook(), "pasted"));
    EXPECT_TRUE(holds(*book.bankAccount(), "Shop"));
    EXPECT_TRUE(holds(*book.dueDate(), "Insurance"));
    EXPECT_LT(book.cashbook()->entryCount(), 30 + 60) << "entries were deleted";
    EXPECT_EQ(book.history().undoCount(), states.size() - 1);
    for (size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(book.history().canUndo());
        const UndoHistory::Place place = book.history().undo();
        ASSERT_NE(place.sheet, nullptr);
        EXPECT_EQ(book.isModified(), 1) << "an undo changes the document";
        ASSERT_EQ(savedBytes(book), states[i - 1]);
    }
    EXPECT_FALSE(book.history().canUndo());
    EXPECT_EQ(book.history().undo().sheet, nullptr) << "nothing is left to undo";
    for (size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(book.history().canRedo());
        book.history().redo();
        ASSERT_EQ(savedBytes(book), states[i]);
    }
    EXPECT_FALSE(book.history().canRedo());
}

// An undo is a change like any other for the recovery journal: a crash after it restores the
// undone document, not the one before the undo.
TEST_F(UndoHistoryTest, UndoAndRedoReachTheRecoveryJournal) {
    DocumentJournal journal(book);
    journal.begin(path);
    std::mt19937 random(5);
    for (int i = 0; i < 25; ++i) randomChange(random);
    for (int i = 0; i < 10; ++i) book.history().undo();
    for (int i = 0; i < 4; ++i) book.history().redo();
    ASSERT_EQ(journal.sync(), 0);
    const std::string wanted = savedBytes(book);
    journal.end(false);  // as a crash leaves it

    EXPECT_EQ(restoredFromJournal(start), wanted);
}

// A file whose entries are out of date order is sorted whole by the first row booked; the
// undo puts back the order the file had, the redo the sorted one.
TEST_F(UndoHistoryTest, TheWholeSortOfAnUnorderedFileIsUndoneToItsOrder) {
    DataFile file;
    const int days[] = {9, 3, 7, 1, 8, 2, 5};
    for (int day : days) {
        file.sheet(DataFile::Kind::Cash)
            .entries.push_back(cashEntry(makeDate(day, 1, 2004), day, "e"));
    }
    ASSERT_EQ(file.save(path), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string unordered((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    openBook(book, unordered);
    const std::string before = savedBytes(book);
    DocumentJournal journal(book);
    journal.begin(path);
    {
        UndoHistory::Group event(book.history());
        const auto e = cashEntry(makeDate(4, 1, 2004), 4, "pasted");
        book.cashbook()->pasteEntry(e.get());
    }
    const std::string after = savedBytes(book);
    ASSERT_NE(before, after);
    const Cashbook& cash = *book.cashbook();
    for (int i = 1; i < cash.entryCount(); ++i) {
        EXPECT_LE(cash.entryAt(static_cast<int16_t>(i - 1))->getDate().getDay(),
                  cash.entryAt(static_cast<int16_t>(i))->getDate().getDay());
    }
    ASSERT_EQ(book.history().undoCount(), 1U);
    book.history().undo();
    EXPECT_EQ(savedBytes(book), before);
    book.history().redo();
    EXPECT_EQ(savedBytes(book), after);

    // The journal keeps the orders: undone once more, the file and the journal give the order
    // of the file again.
    book.history().undo();
    ASSERT_EQ(journal.sync(), 0);
    journal.end(false);
    EXPECT_EQ(restoredFromJournal(unordered), before);
}

TEST_F(UndoHistoryTest, StepsAreWhatGroupsMakeThem) {
    UndoHistory& history = book.history();
    Cashbook& cash = *book.cashbook();
    const auto e = cashEntry(makeDate(15, 1, 2003), 1, "x");

    // Outside a group: each change a step, the sort with the change that caused it.
    cash.pasteEntry(e.get());
    cash.pasteEntry(e.get());
    EXPECT_EQ(history.undoCount(), 2U);

    // One group over several sheets and kinds of change, nested groups inside it.
    const std::string beforeGroup = savedBytes(book);
    {
        UndoHistory::Group outer(history);
        cash.pasteEntry(e.get());
        {
            UndoHistory::Group inner(history);
            book.creditCard()->pasteEntry(e.get());
        }
        cash.selectIndex(0);
        cash.deleteCurrentEntry();
        history.beginGroup();
        book.dueDate()->pasteEntry(
            dueEntry(makeDate(1, 2, 2004), makeDate(1, 1, 2004), -5, "due").get());
        history.endGroup();
    }
    const std::string afterGroup = savedBytes(book);
    EXPECT_EQ(history.undoCount(), 3U);

    // A group that changed nothing makes no step.
    { UndoHistory::Group idle(history); }
    EXPECT_EQ(history.undoCount(), 3U);

    history.undo();
    EXPECT_EQ(savedBytes(book), beforeGroup);
    EXPECT_EQ(history.undoCount(), 2U);
    history.redo();
    EXPECT_EQ(savedBytes(book), afterGroup);

    // An undo within a group first ends what the group changed so far as a step.
    {
        UndoHistory::Group event(history);
        cash.pasteEntry(e.get());
        history.undo();
        EXPECT_EQ(savedBytes(book), afterGroup);
    }
    EXPECT_TRUE(history.canRedo());
}

// The step listener (the recovery journal) hears where each step's changes begin and end: at
// the outermost group only, and around an Undo or Redo also outside a group.
TEST_F(UndoHistoryTest, TheStepListenerHearsTheOutermostGroupAndEachUndoOrRedo) {
    struct Listener : UndoHistory::StepListener {
        std::string heard;
        void stepBegins() override { heard += '('; }
        void stepEnds() override { heard += ')'; }
    } listener;
    UndoHistory& history = book.history();
    history.setStepListener(&listener);
    const auto e = cashEntry(makeDate(15, 1, 2003), 1, "x");
    {
        UndoHistory::Group outer(history);
        book.cashbook()->pasteEntry(e.get());
        {
            UndoHistory::Group inner(history);
            book.creditCard()->pasteEntry(e.get());
        }
        EXPECT_EQ(listener.heard, "(");
    }
    EXPECT_EQ(listener.heard, "()");
    history.undo();
    history.redo();
    EXPECT_EQ(listener.heard, "()()()");
    {
        UndoHistory::Group event(history);
        history.undo();
    }
    EXPECT_EQ(listener.heard, "()()()()") << "an Undo within a group is part of its step";
    history.undo();  // nothing left to undo
    history.redo();
    history.redo();  // nothing left to redo
    EXPECT_EQ(listener.heard, "()()()()()");
    history.setStepListener(nullptr);
    { UndoHistory::Group event(history); }
    EXPECT_EQ(listener.heard, "()()()()()");
}

TEST_F(UndoHistoryTest, ANewChangeDropsWhatCouldBeRedone) {
    UndoHistory& history = book.history();
    const auto e = cashEntry(makeDate(15, 1, 2003), 1, "x");
    book.cashbook()->pasteEntry(e.get());
    book.cashbook()->pasteEntry(e.get());
    history.undo();
    ASSERT_TRUE(history.canRedo());
    const size_t held = history.bytesHeld();
    book.creditCard()->pasteEntry(e.get());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.redo().sheet, nullptr);
    EXPECT_EQ(history.undoCount(), 2U);
    EXPECT_LE(history.bytesHeld(), held) << "the dropped step's entries are let go";
}

// The place an undo or redo shows is the entry it restored: an edit that moved the entry to
// an earlier date is undone with the cursor where it stood, redone where it moved to.
TEST_F(UndoHistoryTest, ThePlaceIsTheEntryRestored) {
    Cashbook& cash = *book.cashbook();
    const int16_t last = static_cast<int16_t>(cash.entryCount() - 1);
    const std::string text = cash.entryAt(last)->getDescription().data();
    {
        UndoHistory::Group event(book.history());
        cash.selectIndex(last);
        cash.showFrom(cash.getTopIndex());
        press(cash, 8, 12);
        typeText(cash, "31.12.2002");
        press(cash, K::keyUp);
    }
    ASSERT_EQ(std::string(cash.entryAt(0)->getDescription().data()), text);
    UndoHistory::Place place = book.history().undo();
    EXPECT_EQ(place.sheet, &cash);
    EXPECT_EQ(place.index, last);
    EXPECT_EQ(std::string(cash.entryAt(last)->getDescription().data()), text);
    place = book.history().redo();
    EXPECT_EQ(place.sheet, &cash);
    EXPECT_EQ(place.index, 0);

    // A deletion is undone with the entry back in its place, an added entry's undo shows
    // where it stood.
    cash.selectIndex(5);
    const std::string fifth = cash.entryAt(5)->getDescription().data();
    cash.deleteCurrentEntry();
    place = book.history().undo();
    EXPECT_EQ(place.index, 5);
    EXPECT_EQ(std::string(cash.entryAt(5)->getDescription().data()), fifth);
    book.dueDate()->pasteEntry(
        dueEntry(makeDate(1, 2, 2000), makeDate(1, 1, 2000), -5, "first").get());
    place = book.history().undo();
    EXPECT_EQ(place.sheet, book.dueDate());
    EXPECT_EQ(place.index, 0);
}

TEST_F(UndoHistoryTest, TheHistoryIsBounded) {
    UndoHistory& history = book.history();
    const auto e = cashEntry(makeDate(15, 1, 2003), 1, "x");
    // The limits of the program keep far more than a thousand ordinary steps.
    for (int i = 0; i < 1500; ++i) book.creditCard()->pasteEntry(e.get());
    EXPECT_EQ(history.undoCount(), 1500U);
    EXPECT_GE(history.stepLimit(), 1000U);
    EXPECT_LE(history.bytesHeld(), history.byteLimit());

    // Fewer steps or bytes allowed: the oldest go, the newest are still undone exactly.
    history.setLimits(100, 1U << 30);
    EXPECT_EQ(history.undoCount(), 100U);
    for (int i = 0; i < 100; ++i) history.undo();
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(book.creditCard()->entryCount(), 1400);
    for (int i = 0; i < 100; ++i) history.redo();
    const size_t perStep = history.bytesHeld() / 100;
    history.setLimits(1000, perStep * 10);
    EXPECT_LE(history.undoCount(), 10U);
    EXPECT_GE(history.undoCount(), 9U);
    EXPECT_LE(history.bytesHeld(), perStep * 10);

    // A single step bigger than the bytes allowed is still kept: the newest always is.
    history.setLimits(1000, 1);
    EXPECT_EQ(history.undoCount(), 1U);
    history.undo();
    EXPECT_EQ(book.creditCard()->entryCount(), 1499);
}

TEST_F(UndoHistoryTest, NewAndOpenForgetTheHistory) {
    const auto e = cashEntry(makeDate(15, 1, 2003), 1, "x");
    book.cashbook()->pasteEntry(e.get());
    book.history().undo();
    book.cashbook()->pasteEntry(e.get());
    ASSERT_TRUE(book.history().canUndo());
    openBook(book, start);
    EXPECT_FALSE(book.history().canUndo());
    EXPECT_FALSE(book.history().canRedo());
    EXPECT_EQ(book.history().bytesHeld(), 0U);
    // The sheets of a read document are watched still.
    book.cashbook()->pasteEntry(e.get());
    EXPECT_TRUE(book.history().canUndo());

    ASSERT_EQ(book.create(), 0);
    EXPECT_FALSE(book.history().canUndo());
    book.cashbook()->pasteEntry(e.get());
    EXPECT_EQ(book.history().undoCount(), 1U) << "the new sheets are watched";
}

// Changes of another kind join the steps: undone and redone in order with the entries.
TEST_F(UndoHistoryTest, OtherChangesJoinTheSteps) {
    struct Setting : UndoHistory::Action {
        Setting(std::string& value, std::string before, std::string after)
            : value(value), before(std::move(before)), after(std::move(after)) {}
        void undo() override { value = before; }
        void redo() override { value = after; }
        std::string& value;
        std::string before, after;
    };
    std::string setting = "old";
    UndoHistory& history = book.history();
    {
        UndoHistory::Group event(history);
        setting = "new";
        history.add(std::make_unique<Setting>(setting, "old", "new"));
        book.cashbook()->pasteEntry(cashEntry(makeDate(15, 1, 2003), 1, "x").get());
    }
    setting = "newer";
    history.add(std::make_unique<Setting>(setting, "new", "newer"));
    ASSERT_EQ(history.undoCount(), 2U);
    const int count = book.cashbook()->entryCount();
    EXPECT_EQ(history.undo().sheet, nullptr) << "a step that changed no entry has no place";
    EXPECT_EQ(setting, "new");
    EXPECT_EQ(book.cashbook()->entryCount(), count);
    history.undo();
    EXPECT_EQ(setting, "old");
    EXPECT_EQ(book.cashbook()->entryCount(), count - 1);
    history.redo();
    history.redo();
    EXPECT_EQ(setting, "newer");
    EXPECT_EQ(book.cashbook()->entryCount(), count);
}

}  // namespace
