#include "sheets/BankAccount.h"

#include <cstdlib>
#include <iostream>
#include <new>

#include "format/SheetKinds.h"
#include "services/SystemServices.h"

BankAccount::BankAccount() {
    sheetId = SheetKinds::info(SheetKind::Bank).id;
    version = SheetKinds::version;
    columnCount = columns;
    keyColumn = 1;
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

void BankAccount::getEntryAt(int16_t index, String* texts) {
    if (!texts) return;
    if (index < 0 || index >= entryCount()) {
        std::cerr << "BankAccount::getEntryAt(): Error! Referencing element beyond array size."
                  << std::endl;
        return;
    }
    const Entry& entry = *entries[static_cast<size_t>(index)];
    const BankEntry* bank = dynamic_cast<const BankEntry*>(&entry);
    texts[0] = intToText(bank ? bank->getNumber() : 0, 6);
    texts[1] = entry.getDate().format("dd.mm.yyyy");
    texts[2] = entry.getDescription();
    const double amount = entry.getAmount();
    if (amount < 0.0) {
        texts[3] = floatToText(-amount, 10);
        texts[4] = String("");
    } else {
        texts[3] = String("");
        texts[4] = floatToText(amount, 10);
    }
    runningBalance = sumAmounts(index);
    texts[5] = floatToText(runningBalance, 11);
}

void BankAccount::setEntryAt(int16_t index, String* texts) {
    if (!texts || index < 0) return;
    std::unique_ptr<BankEntry> entry(new (std::nothrow) BankEntry());
    if (!entry) {
        std::cerr << "BankAccount::setEntryAt(): Error! Not enough memory to store the entry."
                  << std::endl;
        return;
    }
    entry->setNumber(stringToInt(texts[0]));
    entry->setDate(texts[1]);
    entry->setDescription(texts[2]);
    double amount = -std::strtod(texts[3].data(), nullptr);
    const double deposit = std::strtod(texts[4].data(), nullptr);
    if (deposit != 0.0) amount = deposit;
    // A row with neither a withdrawal nor a deposit books a plain 0, not -0.
    if (amount == 0.0) amount = 0.0;
    entry->setAmount(amount);

    currentRow = index;
    const int32_t at = storeEntryAt(index, std::move(entry));
    if (at < 0) return;
    lastEditedIndex = sortAll(static_cast<int16_t>(at));
    modified = 1;
    getEntryAt(index, texts);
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
    return readRecord(in, SheetKinds::info(SheetKind::Bank).makeEntry, messages);
}
