/*
 * Checks the path of a due entry from its repeat rule to its payment: the booking goes into the
 * sheet the rule names, and the due entry either moves to its next date or is removed. The payment
 * tests mostly start from the same small book, and compare saved bytes where the state of the
 * whole book matters. Rules and cleared marks are also followed through row edits, a save and a
 * reopen. The last test covers reconciling a bank account, which works on the same cleared marks.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "SheetTestSupport.h"
#include "format/DataFile.h"
#include "format/EntryMarks.h"
#include "format/ExtensionRecord.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "sheets/DuePayment.h"
#include "sheets/SheetBook.h"
#include "sheets/UndoHistory.h"
#include "support/StreamCapture.h"

namespace {

using Unit = RepeatRule::Unit;
using PayInto = RepeatRule::PayInto;

// With Unit::none the start date and interval are ignored and a default rule is used. The target
// sheet and the booking date choice are set in both cases, since a one-time entry is paid too.
RepeatRule rule(const Date& from, int16_t every, Unit unit, PayInto into, bool onDue = false) {
    RepeatRule r = unit == Unit::none ? RepeatRule() : RepeatRule::repeating(from, every, unit);
    r.payInto = into;
    r.onDueDate = onDue;
    return r;
}

// A book with a few bookings and three due entries: rent monthly into the bank, a one-time
// fee into the cashbook on its due date, and a phone bill whose sheet is not chosen yet.
struct Book {
    SheetBook book;
    Book() {
        // EXPECT is used because the fatal ASSERT macros return from their function and cannot
        // stand in a constructor.
        EXPECT_EQ(book.create(), 0);
        book.cashbook()->addEntry(cashEntry(makeDate(1, 1, 2004), 100, "Start"));
        book.bankAccount()->addEntry(bankEntry(makeDate(2, 1, 2004), 2000, "Salary", 1));
        addDue(makeDate(31, 1, 2004), -450, "Rent", Unit::month, PayInto::bank);
        addDue(makeDate(15, 1, 2004), -20, "Fee", Unit::none, PayInto::cash, true);
        addDue(makeDate(20, 1, 2004), -35.5, "Phone", Unit::none, PayInto::notChosen);
        // Adding the entries changed the book; the flag is reset so that a test can tell whether a
        // refused payment touched anything.
        book.setModified(0);
        // As if read from a file: nothing to undo yet.
        book.history().clear();
    }
    void addDue(const Date& due, double amount, const char* text, Unit unit, PayInto into,
                bool onDue = false) {
        auto entry = dueEntry(due, makeDate(1, 1, 2004), amount, text);
        // The rule starts from the entry's own due date, which gives a monthly rule its day: 31
        // for the rent. It is set before the sheet takes over the entry.
        static_cast<DueDateEntry&>(*entry).setRepeat(rule(due, 1, unit, into, onDue));
        // A failed ASSERT leaves only this helper, not the test that built the book.
        ASSERT_GE(book.dueDate()->addEntry(std::move(entry)), 0);
    }
    // The sheet keeps its entries by due date, here Fee, Phone, Rent, and a payment can move or
    // remove one. Look an index up again after each change; -1 means that no entry has the text.
    int16_t dueIndexOf(const char* text) const {
        for (int16_t i = 0; i < book.dueDate()->entryCount(); ++i) {
            if (book.dueDate()->entryAt(i)->getDescription().equals(text)) return i;
        }
        return -1;
    }
    // The entry must exist: a missing text would pass -1 to entryAt(). The reference cast throws
    // std::bad_cast if the entry is of another type.
    const DueDateEntry& due(const char* text) const {
        return dynamic_cast<const DueDateEntry&>(*book.dueDate()->entryAt(dueIndexOf(text)));
    }
};

TEST(DuePayment, PayBooksIntoTheChosenSheetAndMovesARepeatingEntryOn) {
    Book b;
    // Later than the rent's due date of 31.1., so the booking shows which of the two dates was
    // used. Without onDueDate it is the day of payment.
    const Date today = makeDate(3, 2, 2004);
    const DuePayment::Outcome paid = DuePayment::pay(b.book, b.dueIndexOf("Rent"), today);
    ASSERT_TRUE(paid.paid);
    EXPECT_EQ(paid.sheet, b.book.bankAccount());
    ASSERT_EQ(b.book.bankAccount()->entryCount(), 2);
    const Entry* booked = b.book.bankAccount()->entryAt(static_cast<int16_t>(paid.bookedIndex));
    EXPECT_STREQ(booked->getDescription().data(), "Rent");
    EXPECT_EQ(booked->getAmount(), -450.0);
    EXPECT_EQ(booked->getDate(), today);
    // The bank sheet holds bank entries, so the payment has to be booked as one and not as a copy
    // of the due entry.
    EXPECT_NE(dynamic_cast<const BankEntry*>(booked), nullptr);
    // The entry stays, a month on, with its rule; the cashbook is untouched.
    EXPECT_EQ(b.book.dueDate()->entryCount(), 3);
    // One month after 31.1.2004 would be 31.2., so the date is cut to the last day of February,
    // the 29th in a leap year.
    EXPECT_EQ(b.due("Rent").getDueDate(), Date(29, 2, 2004));
    EXPECT_EQ(b.due("Rent").getRepeat().unit, Unit::month);
    // The outcome gives the entry's place after the move, not the one passed to pay().
    EXPECT_EQ(paid.dueIndex, b.dueIndexOf("Rent"));
    EXPECT_EQ(b.book.cashbook()->entryCount(), 1);
    EXPECT_EQ(b.book.bankAccount()->isModified(), 1);
    // Paid again it goes on to the month's end.
    ASSERT_TRUE(DuePayment::pay(b.book, b.dueIndexOf("Rent"), today).paid);
    // The rule still holds day 31. Counting on from the shortened date alone would give 29.3.
    EXPECT_EQ(b.due("Rent").getDueDate(), Date(31, 3, 2004));
}

// Undo takes the whole Pay back in one step: the booking and the due entry's move (or its
// removal); Redo makes both again.
TEST(DuePayment, OneUndoTakesThePaymentBack) {
    // The rent repeats and is moved on, the fee is one-time and is removed, so both kinds of
    // change to the due sheet are undone here.
    for (const char* text : {"Rent", "Fee"}) {
        SCOPED_TRACE(text);
        Book b;
        const std::string before = savedBytes(b.book);
        ASSERT_TRUE(DuePayment::pay(b.book, b.dueIndexOf(text), makeDate(3, 2, 2004)).paid);
        const std::string after = savedBytes(b.book);
        // Without a difference here the comparisons after undo and redo would prove nothing.
        ASSERT_NE(after, before);
        // The payment changes two sheets but must count as one step. The fixture emptied the
        // history, so its own bookings are not in this number.
        EXPECT_EQ(b.book.history().undoCount(), 1u);
        b.book.history().undo();
        EXPECT_EQ(savedBytes(b.book), before);
        EXPECT_EQ(b.book.history().undoCount(), 0u);
        b.book.history().redo();
        EXPECT_EQ(savedBytes(b.book), after);
    }
}

TEST(DuePayment, AOneTimeEntryIsRemovedAndCanBeBookedOnItsDueDate) {
    Book b;
    const DuePayment::Outcome paid =
        DuePayment::pay(b.book, b.dueIndexOf("Fee"), makeDate(3, 2, 2004));
    ASSERT_TRUE(paid.paid);
    EXPECT_EQ(paid.sheet, b.book.cashbook());
    // -1 tells the caller that the due entry is gone and there is no row left to select.
    EXPECT_EQ(paid.dueIndex, -1);
    EXPECT_EQ(b.dueIndexOf("Fee"), -1);
    EXPECT_EQ(b.book.dueDate()->entryCount(), 2);
    ASSERT_EQ(b.book.cashbook()->entryCount(), 2);
    const Entry* booked = b.book.cashbook()->entryAt(static_cast<int16_t>(paid.bookedIndex));
    EXPECT_STREQ(booked->getDescription().data(), "Fee");
    // The fee's rule has onDueDate set, so the booking takes 15.1. and not the 3.2. passed as the
    // day of payment.
    EXPECT_EQ(booked->getDate(), makeDate(15, 1, 2004));
    EXPECT_EQ(booked->getAmount(), -20.0);
}

TEST(DuePayment, NothingChangesWithoutAChosenSheetOrAnEntry) {
    Book b;
    // An entry with no sheet chosen, an index before the first entry, and one just past the last:
    // three entries have the indexes 0 to 2.
    for (int16_t index : {b.dueIndexOf("Phone"), int16_t{-1}, int16_t{3}}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(DuePayment::pay(b.book, index, makeDate(3, 2, 2004)).paid);
    }
    EXPECT_EQ(b.book.dueDate()->entryCount(), 3);
    EXPECT_EQ(b.book.cashbook()->entryCount(), 1);
    EXPECT_EQ(b.book.bankAccount()->entryCount(), 1);
    EXPECT_EQ(b.book.creditCard()->entryCount(), 0);
    EXPECT_EQ(b.book.isModified(), 0);
    // Once its sheet is chosen (the credit card) it is paid there.
    RepeatRule chosen = b.due("Phone").getRepeat();
    chosen.payInto = PayInto::card;
    ASSERT_TRUE(DuePayment::setRule(*b.book.dueDate(), b.dueIndexOf("Phone"), chosen));
    ASSERT_TRUE(DuePayment::pay(b.book, b.dueIndexOf("Phone"), makeDate(3, 2, 2004)).paid);
    EXPECT_EQ(b.book.creditCard()->entryCount(), 1);
}

TEST(DuePayment, DueUpToListsTheOverdueAndThoseWithinTheDays) {
    Book b;
    // Turns the indexes into texts, so that the expected lists show the order as well as the
    // selection.
    auto texts = [&b](int64_t until) {
        std::vector<std::string> out;
        for (int16_t i : DuePayment::dueUpTo(*b.book.dueDate(), until)) {
            out.push_back(b.book.dueDate()->entryAt(i)->getDescription().data());
        }
        return out;
    };
    // The limit is a day number and includes its own day: up to 14.1. nothing is due, up to 15.1.
    // the fee is.
    EXPECT_EQ(texts(makeDate(14, 1, 2004).dayNumber()), std::vector<std::string>{});
    EXPECT_EQ(texts(makeDate(15, 1, 2004).dayNumber()), std::vector<std::string>{"Fee"});
    EXPECT_EQ(texts(makeDate(31, 1, 2004).dayNumber()),
              (std::vector<std::string>{"Fee", "Phone", "Rent"}));
}

// Repeat rules and cleared marks are kept with their entries through a save and an open, also
// when editing or sorting moved the entries, and the file reads back byte for byte.
TEST(DuePayment, RulesAndClearedMarksAreSavedAndReopenedUnchanged) {
    Book b;
    BankAccount& bank = *b.book.bankAccount();
    // Dated a day before the salary, this booking moves it from index 0 to 1, so the mark set
    // below is saved for a place the entry did not have at first.
    bank.addEntry(bankEntry(makeDate(1, 1, 2004), -10, "Earlier", 2));
    ASSERT_STREQ(bank.entryAt(1)->getDescription().data(), "Salary");
    ASSERT_TRUE(bank.toggleCleared(1));
    const std::string bytes = savedBytes(b.book);
    EXPECT_EQ(b.book.isModified(), 0);

    SheetBook again;
    ASSERT_EQ(again.create(), 0);
    ErrorCapture errors;
    openBook(again, bytes);
    EXPECT_EQ(errors.text(), "");
    const auto* salary = dynamic_cast<const BankEntry*>(again.bankAccount()->entryAt(1));
    ASSERT_NE(salary, nullptr);
    EXPECT_EQ(salary->getCleared(), BankEntry::Cleared::cleared);
    EXPECT_FALSE(dynamic_cast<const BankEntry*>(again.bankAccount()->entryAt(0))->isCleared());
    for (int16_t i = 0; i < again.dueDate()->entryCount(); ++i) {
        const auto& read = dynamic_cast<const DueDateEntry&>(*again.dueDate()->entryAt(i));
        // Entries are matched by text, which is unique among the three due entries, so the check
        // does not rest on their order.
        const int16_t original = b.dueIndexOf(read.getDescription().data());
        ASSERT_GE(original, 0);
        EXPECT_EQ(read.getRepeat(), b.due(read.getDescription().data()).getRepeat());
    }
    EXPECT_EQ(savedBytes(again), bytes);

    // The items are keyed by the entries' places as saved.
    const ExtensionRecord::EntryData cleared =
        again.extensions().entryData(ExtensionRecord::clearedMarks);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared.begin()->first, (ExtensionRecord::EntryKey{101, 1}));
    // Two items for three entries: the phone bill neither repeats nor has a sheet chosen, so
    // nothing is saved for it.
    EXPECT_EQ(again.extensions().entryData(ExtensionRecord::repeatRules).size(), 2u);

    // Clearing the last mark and rules leaves a file without the record.
    ASSERT_TRUE(again.bankAccount()->toggleCleared(1));
    while (again.dueDate()->entryCount() > 0) again.dueDate()->removeEntry(0);
    const std::string plain = savedBytes(again);
    EXPECT_TRUE(again.extensions().empty());
    // The length of 2 is given because the bytes end in a zero, at which a plain literal would be
    // cut. Only the last ten bytes are searched, since the same pair could occur by chance in
    // earlier data.
    EXPECT_EQ(plain.find(std::string("\x78\x00", 2), plain.size() - 10), std::string::npos);
}

TEST(DuePayment, EditingADueRowKeepsItsRule) {
    DueDate sheet;
    auto entry = dueEntry(makeDate(10, 1, 2004), makeDate(1, 1, 2004), -5, "Paper");
    static_cast<DueDateEntry&>(*entry).setRepeat(
        rule(makeDate(10, 1, 2004), 2, Unit::week, PayInto::cash));
    ASSERT_EQ(sheet.addEntry(std::move(entry)), 0);
    // The amount typed anew on its row.
    sheet.selectIndex(0);
    press(sheet, NavigateSheet::keyTab, 2);
    ASSERT_EQ(sheet.getGrid()->getCurrentColumn(), 2);
    // Key 8 is Backspace. Twelve presses are more than the padded amount has characters, so the
    // cell is empty before the new amount is typed.
    press(sheet, 8, 12);
    typeText(sheet, "-7");
    // The first Tab skips the balance and reaches the text, the second leaves the row and books
    // it.
    press(sheet, NavigateSheet::keyTab, 2);
    const auto& edited = dynamic_cast<const DueDateEntry&>(*sheet.entryAt(0));
    EXPECT_EQ(edited.getAmount(), -7.0);
    // None of the row's cells shows the rule, so booking the edited row has to carry it over from
    // the entry it replaces.
    EXPECT_EQ(edited.getRepeat().unit, Unit::week);
    EXPECT_EQ(edited.getRepeat().every, 2);
}

// A due date typed anew gives the monthly rule its day: from the 31st to the 20th, the next
// payment falls on the 20th, not on the month's end.
TEST(DuePayment, ANewDueDateGivesTheRuleItsDay) {
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    DueDate& sheet = *book.dueDate();
    auto entry = dueEntry(makeDate(31, 1, 2004), makeDate(1, 1, 2004), -5, "Paper");
    static_cast<DueDateEntry&>(*entry).setRepeat(
        rule(makeDate(31, 1, 2004), 1, Unit::month, PayInto::cash));
    ASSERT_EQ(sheet.addEntry(std::move(entry)), 0);
    sheet.selectIndex(0);
    press(sheet, 8, 12);
    typeText(sheet, "20.1.2004");
    // Booking date, amount and text are passed unchanged; the fourth Tab leaves the row and books
    // it.
    press(sheet, NavigateSheet::keyTab, 4);
    const auto& edited = dynamic_cast<const DueDateEntry&>(*sheet.entryAt(0));
    ASSERT_EQ(edited.getDueDate(), Date(20, 1, 2004));
    EXPECT_EQ(edited.getRepeat().day, 20);
    ASSERT_TRUE(DuePayment::pay(book, 0, makeDate(20, 1, 2004)).paid);
    // Had the rule kept day 31, the next date would be 29.2.2004.
    EXPECT_EQ(dynamic_cast<const DueDateEntry&>(*sheet.entryAt(0)).getDueDate(), Date(20, 2, 2004));
}

TEST(BankAccount, ReconcileMarksTheClearedEntriesOnlyWhenTheyAgree) {
    BankAccount bank;
    bank.addEntry(bankEntry(makeDate(1, 1, 2004), 1000.10, "In", 1));
    bank.addEntry(bankEntry(makeDate(5, 1, 2004), -250.05, "Out", 2));
    bank.addEntry(bankEntry(makeDate(9, 1, 2004), -40, "Not on the statement", 3));
    bank.addEntry(bankEntry(makeDate(2, 2, 2004), -1, "After the closing date", 4));
    // The third entry stays open. The fourth is cleared but dated 2.2., after the closing date, so
    // it must not count for January.
    for (int16_t i : {0, 1, 3}) ASSERT_TRUE(bank.toggleCleared(i));
    const Date closing = makeDate(31, 1, 2004);

    const BankAccount::Reconciling off = bank.reconciling(closing, 700);
    // 1000.10 - 250.05 = 750.05 from two entries, and 700 - 750.05 = -50.05. The sums are doubles
    // and may be off in the last digits, so they are compared with a tolerance.
    EXPECT_NEAR(off.clearedTotal, 750.05, 1e-9);
    EXPECT_EQ(off.clearedCount, 2);
    EXPECT_NEAR(off.difference, -50.05, 1e-9);
    EXPECT_FALSE(BankAccount::agrees(off));
    // When the totals disagree, reconcile() returns -1 and marks no entry, not even those that
    // were counted.
    EXPECT_EQ(bank.reconcile(closing, 700), -1);
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_NE(dynamic_cast<const BankEntry*>(bank.entryAt(i))->getCleared(),
                  BankEntry::Cleared::reconciled);
    }

    EXPECT_TRUE(BankAccount::agrees(bank.reconciling(closing, 750.05)));
    // On agreement the return value is the number of entries marked.
    EXPECT_EQ(bank.reconcile(closing, 750.05), 2);
    const BankEntry::Cleared expected[] = {BankEntry::Cleared::reconciled,
                                           BankEntry::Cleared::reconciled, BankEntry::Cleared::no,
                                           BankEntry::Cleared::cleared};
    for (int16_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dynamic_cast<const BankEntry*>(bank.entryAt(i))->getCleared(), expected[i]);
    }
    // Reconciled entries still count as cleared for the next statement.
    EXPECT_TRUE(BankAccount::agrees(bank.reconciling(makeDate(29, 2, 2004), 749.05)));
}

}  // namespace
