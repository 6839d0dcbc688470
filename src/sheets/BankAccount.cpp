/*
 * Keeps the bookings of a bank account and turns them into row texts, a printed report and a check
 * against a statement. A typed row goes from setEntryAt through entryFromTexts, which gives a new
 * entry or a refusal, to storeEntryAt and sortAll; getEntryAt then refills the same texts. Cleared
 * marks go through storeEntryAt too, on a copy of the entry. A withdrawal is a negative amount in
 * the entry and loses its sign in its own column. An entry that is not a BankEntry shows number 0
 * and takes no part in reconciling.
 */
#include "sheets/BankAccount.h"

#include <cstdint>
#include <iostream>
#include <new>

#include "format/EntryMarks.h"
#include "format/SheetKinds.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/ReportText.h"
#include "sheets/TypedRow.h"

BankAccount::BankAccount() {
    sheetId = SheetKinds::info(SheetKind::Bank).id;
    version = SheetKinds::version;
    columnCount = columns;
    keyColumn = 1;
    // Bit n stands for column n, so this is 8 | 16 = 24; the bits must move with the columns if
    // their order changes.
    amountColumns = (1U << 3) | (1U << 4);  // withdrawal, deposit
    editing = 0;
    if (!setColumnTypes({1, 0, 2, 1, 1, 1})) {
        std::cerr << "BankAccount::BankAccount(): Error! Not enough memory to continue."
                  << std::endl;
    }
}

BankAccount::~BankAccount() {
    destroyEntries();
}

// The balance, text 5, depends on the entries before this one and is added by getEntryAt. An
// amount of -12.5 gives 12.5 under withdrawal and an empty deposit, while 0 counts as a deposit.
// entryFromTexts calls this too, to learn what the row showed before typing.
void BankAccount::entryTexts(const Entry& entry, String* texts) const {
    const BankEntry* bank = dynamic_cast<const BankEntry*>(&entry);
    texts[0] = intToText(bank ? bank->getNumber() : 0, 6);
    texts[1] = entry.getDate().format("dd.mm.yyyy");
    texts[2] = shownText(entry.getDescription());
    const double amount = entry.getAmount();
    if (amount < 0.0) {
        texts[3] = floatToText(-amount, 10);
        texts[4] = String("");
    } else {
        texts[3] = String("");
        texts[4] = floatToText(amount, 10);
    }
}

void BankAccount::getEntryAt(int16_t index, String* texts) {
    if (!texts) return;
    if (index < 0 || index >= entryCount()) {
        std::cerr << "BankAccount::getEntryAt(): Error! Referencing element beyond array size."
                  << std::endl;
        return;
    }
    entryTexts(*entries[static_cast<size_t>(index)], texts);
    // The balance is summed afresh for the row asked for, and the member runningBalance is left
    // holding it.
    runningBalance = sumAmounts(index);
    texts[5] = floatToText(runningBalance, 11);
}

std::string BankAccount::reportText() {
    using ReportText::centred;
    std::string text;
    text += "|" + centred(languageText(TextSlot::kNumberColumn), 6);
    text += "|" + centred(languageText(TextSlot::kDateColumn), 10);
    text += "|" + centred(languageText(TextSlot::kWithdrawalColumn), 12);
    text += "|" + centred(languageText(TextSlot::kDepositColumn), 12);
    text += "|" + centred(languageText(TextSlot::kBalanceColumn), 12);
    text += "|      ";
    text += languageText(TextSlot::kTextColumn);
    text += "\n";
    const std::string rule =
        "+------+----------+------------+------------+------------+------------------------\n";
    text += rule;
    // Bookings of 100 and -30 leave deposits at 100, withdrawals at -30 and running at 70;
    // withdrawals keeps its sign here and is negated when the totals are printed.
    double running = 0.0, deposits = 0.0, withdrawals = 0.0;
    for (const auto& e : entries) {
        const BankEntry* bank = dynamic_cast<const BankEntry*>(e.get());
        const double amount = e->getAmount();
        running += amount;
        (amount < 0.0 ? withdrawals : deposits) += amount;
        text += "|";
        text += intToText(bank ? bank->getNumber() : 0, 5).data();
        text += " |";
        text += e->getDate().toReportText().data();
        text += " | ";
        text += amount < 0.0 ? floatToText(-amount, 10).data() : std::string(10, ' ');
        text += " | ";
        text += amount < 0.0 ? std::string(10, ' ') : floatToText(amount, 10).data();
        text += " | ";
        text += floatToText(running, 10).data();
        text += " | ";
        text += shownText(e->getDescription()).data();
        text += "\n";
    }
    text += rule;
    text += "|      |" + ReportText::totalLabel(10) + "| ";
    text += floatToText(-withdrawals, 10).data();
    text += " | ";
    text += floatToText(deposits, 10).data();
    text += " | ";
    text += floatToText(running, 10).data();
    text += " |\n";
    return text;
}

// Null has two meanings, which the caller tells apart through `refused`: filled for a text that is
// not valid, untouched when memory ran out.
std::unique_ptr<BankEntry> BankAccount::entryFromTexts(const String* texts, const Entry* shown,
                                                       InputRefusal& refused) const {
    std::unique_ptr<BankEntry> entry(new (std::nothrow) BankEntry());
    if (!entry) {
        std::cerr << "BankAccount::setEntryAt(): Error! Not enough memory to store the entry."
                  << std::endl;
        return nullptr;
    }
    // The old texts must come from entryTexts, as the row's did: another format would make an
    // untouched cell look edited.
    String before[columns];
    if (shown) entryTexts(*shown, before);
    TypedRow cells(texts, shown ? before : nullptr, headerSlots, refused);
    const BankEntry* bank = dynamic_cast<const BankEntry*>(shown);
    long number = 0;
    Date date;
    double amount = 0.0;
    // A deposit wins over a withdrawal typed in the same row.
    if (!cells.wholeNumber(0, INT16_MAX, bank ? bank->getNumber() : 0, number) ||
        !cells.date(1, shown ? shown->getDate() : Date(), date) ||
        !cells.inOrOut(4, 3, TypedRow::Both::inWins, shown ? shown->getAmount() : 0.0, amount)) {
        return nullptr;
    }
    entry->setNumber(static_cast<int16_t>(number));
    entry->setDate(date);
    entry->setDescription(storedText(texts[2], shown ? &shown->getDescription() : nullptr));
    entry->setAmount(amount);
    // Correcting a booking keeps its cleared mark.
    if (bank) entry->setCleared(bank->getCleared());
    return entry;
}

// An index at or past the entry count has no entry behind it and asks for an append. The refusal
// left by an earlier call is cleared first.
void BankAccount::setEntryAt(int16_t index, String* texts) {
    refusal = InputRefusal();
    if (!texts || index < 0) return;
    const int32_t count = entryCount();
    const Entry* shown = index < count ? entries[static_cast<size_t>(index)].get() : nullptr;
    InputRefusal why;
    std::unique_ptr<BankEntry> entry = entryFromTexts(texts, shown, why);
    // The refusal is looked at before the null check, since a refused row gives a null entry too
    // and its reason would otherwise be lost.
    if (why.refused()) {
        refuse(why);
        return;
    }
    if (!entry) return;
    currentRow = index;
    const int32_t at = storeEntryAt(index, std::move(entry));
    if (at < 0) {
        // Only an append can find the sheet full, as replacing an entry needs no further place;
        // `count` was taken before the store.
        if (!shown && count >= maxEntries) refuse(TypedInput::sheetFull());
        return;
    }
    lastEditedIndex = sortAll(static_cast<int16_t>(at));
    modified = 1;
    getEntryAt(index, texts);
}

bool BankAccount::setCleared(int16_t index, BankEntry::Cleared mark) {
    if (index < 0 || index >= entryCount()) return false;
    const auto* bank = dynamic_cast<const BankEntry*>(entries[static_cast<size_t>(index)].get());
    if (!bank) return false;
    // An unchanged mark succeeds without a store, so the sheet is not flagged as modified.
    if (bank->getCleared() == mark) return true;
    // Stored as a changed entry, so that whoever watches the sheet's changes hears of it.
    std::unique_ptr<BankEntry> changed(new (std::nothrow) BankEntry(*bank));
    if (!changed) return false;
    changed->setCleared(mark);
    if (storeEntryAt(index, std::move(changed)) < 0) return false;
    modified = 1;
    return true;
}

bool BankAccount::toggleCleared(int16_t index) {
    const auto* bank =
        index >= 0 && index < entryCount()
            ? dynamic_cast<const BankEntry*>(entries[static_cast<size_t>(index)].get())
            : nullptr;
    if (!bank) return false;
    return setCleared(index,
                      bank->isCleared() ? BankEntry::Cleared::no : BankEntry::Cleared::cleared);
}

// Cleared bookings of 100.00 and -30.25 total 69.75; against a statement balance of 70.00 the
// difference is 0.25, so agrees() says no. A booking dated on the closing day itself still counts.
// A positive difference means that the statement shows more than the register.
BankAccount::Reconciling BankAccount::reconciling(const Date& closing,
                                                  double statementBalance) const {
    Reconciling result;
    const int64_t last = closing.dayNumber();
    for (const auto& e : entries) {
        const auto* bank = dynamic_cast<const BankEntry*>(e.get());
        if (!bank || !bank->isCleared() || bank->getDate().dayNumber() > last) continue;
        result.clearedTotal += bank->getAmount();
        ++result.clearedCount;
    }
    result.difference = statementBalance - result.clearedTotal;
    return result;
}

bool BankAccount::agrees(const Reconciling& figures) {
    // The figures are sums of cents kept as doubles: agreeing is being within half a cent.
    return figures.difference < 0.005 && figures.difference > -0.005;
}

// Entries already reconciled count towards the total but are not marked again, so a second call
// with the same figures answers 0. A mark that could not be stored is left out of the count, and
// the loop goes on.
int BankAccount::reconcile(const Date& closing, double statementBalance) {
    if (!agrees(reconciling(closing, statementBalance))) return -1;
    int marked = 0;
    const int64_t last = closing.dayNumber();
    for (int16_t i = 0; i < entryCount(); ++i) {
        // The entry is fetched anew on each turn, because setCleared puts a changed copy in its
        // place.
        const auto* bank = dynamic_cast<const BankEntry*>(entries[static_cast<size_t>(i)].get());
        if (!bank || bank->getCleared() != BankEntry::Cleared::cleared ||
            bank->getDate().dayNumber() > last) {
            continue;
        }
        if (setCleared(i, BankEntry::Cleared::reconciled)) ++marked;
    }
    return marked;
}

void BankAccount::saveExtensions(ExtensionRecord& record) {
    EntryMarks::collect(record, sheetId, entries);
}

void BankAccount::readExtensions(const ExtensionRecord& record) {
    if (EntryMarks::apply(record, sheetId, entries) > 0) {
        *diagnostics << "BankAccount::read(): a cleared mark of the file does not read; its entry "
                        "is taken as not cleared"
                     << std::endl;
    }
}

int16_t BankAccount::save(std::ostream& out) {
    return saveRecord(out,
                      "BankAccount::save(): Error! mismatch in bytesize and saved amount. Values "
                      "are: bytesize=");
}

int16_t BankAccount::freeMemory() {
    // The register has no grid to destroy.
    destroyEntries();
    if (!entries.empty()) {
        std::cerr << "BankAccount::freeMemory(): Error! did not remove all the entry elements";
        return -1;
    }
    return 0;
}

// The old entries go before the record is read, so a read that fails does not leave them in the
// sheet. The row positions are reset with them, as they could lie past the end of a shorter list.
int16_t BankAccount::read(std::istream& in) {
    freeMemory();
    editing = 0;
    topIndex = 0;
    currentRow = 0;
    SheetRecord::Messages messages;
    messages.notFound = "BankAccount::read(): Did not find any work sheet to load!\n";
    messages.version = "BankAccount::read(): Error! Mismatch in version number.\n";
    messages.count = "BankAccount()::read(): Unable to read entry size\n";
    messages.byteCount =
        "BankAccount::read(): Error! mismatch in bytesize and read amount. Values are: "
        "bytesize=";
    messages.outOfMemory = "BankAccount::read(): Out of memory!\n";
    return readRecord(in, SheetKinds::info(SheetKind::Bank), messages);
}
