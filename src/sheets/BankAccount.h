#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "TextSlots.h"
#include "format/BankEntry.h"
#include "sheets/NavigateSheet.h"

// The bank account register: numbered bookings with a date, a text and a withdrawal or a
// deposit, and the balance after each. It has no grid of its own; the sheet window shows it
// and converts rows through getEntryAt and setEntryAt, six texts per row:
//   0 number, 1 date, 2 text, 3 withdrawal, 4 deposit, 5 balance.
class BankAccount : public NavigateSheet {
public:
    static constexpr int16_t columns = 6;
    // Language texts of the column headers.
    static constexpr int16_t headerSlots[columns] = {
        TextSlot::kNumberColumn,     TextSlot::kDateColumn,    TextSlot::kBankTextColumn,
        TextSlot::kWithdrawalColumn, TextSlot::kDepositColumn, TextSlot::kBalanceColumn};

    BankAccount();
    ~BankAccount() override;

    // Sets the six texts from entry `index`; leaves them alone (with a message) for an index
    // not below the entry count.
    void getEntryAt(int16_t index, String* texts) override;
    // The printed report: number, date, withdrawal, deposit, balance and text of each entry,
    // then the totals.
    std::string reportText() override;
    // Builds an entry from the six texts of row `index`, stores it there (appending beyond the
    // last entry), sorts, and sets the texts to whatever entry stands at `index` afterwards.
    // A text that is no valid value of its column (or a full sheet) books nothing: the texts
    // stay, and lastRefusal says why.
    void setEntryAt(int16_t index, String* texts) override;
    int16_t save(std::ostream& out) override;
    int16_t read(std::istream& in) override;
    int16_t freeMemory() override;
    void saveExtensions(ExtensionRecord& record) override;
    void readExtensions(const ExtensionRecord& record) override;

    // The cleared mark of entry `index`: set (false for an index without an entry or no memory
    // for the change), and switched between not cleared and cleared (a reconciled entry
    // becomes not cleared).
    bool setCleared(int16_t index, BankEntry::Cleared mark);
    bool toggleCleared(int16_t index);

    // Checking the register against a bank statement: the cleared entries booked up to the
    // statement's closing date, their total and what the statement's balance differs by.
    struct Reconciling {
        double clearedTotal = 0.0;
        int32_t clearedCount = 0;
        double difference = 0.0;
    };
    Reconciling reconciling(const Date& closing, double statementBalance) const;
    static bool agrees(const Reconciling& figures);
    // When the cleared total agrees with the balance, marks those cleared entries reconciled
    // and answers how many were marked; -1 (nothing marked) when it does not agree.
    int reconcile(const Date& closing, double statementBalance);

    // Where the entry stored by the last setEntryAt ended up after sorting.
    int16_t getLastEditedIndex() const { return lastEditedIndex; }

protected:
    const char* className() const override { return "BankAccount"; }

    // The texts 0 to 4 a row shows for an entry.
    void entryTexts(const Entry& entry, String* texts) const;
    // The entry of six row texts; `shown` is the entry the row showed before (or null), whose
    // values the cells still showing their texts keep. Null with `refused` filled when a text
    // is not a valid value of its column.
    std::unique_ptr<BankEntry> entryFromTexts(const String* texts, const Entry* shown,
                                              InputRefusal& refused) const;

private:
    int16_t lastEditedIndex = 0;
};
