#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "format/BankEntry.h"
#include "sheets/NavigateSheet.h"

// The bank account register: numbered bookings with a date, a text and a withdrawal or a
// deposit, and the balance after each. It has no grid of its own; the sheet window shows it
// and converts rows through getEntryAt and setEntryAt, six texts per row:
//   0 number, 1 date, 2 text, 3 withdrawal, 4 deposit, 5 balance.
class BankAccount : public NavigateSheet {
public:
    static constexpr int16_t columns = 6;

    BankAccount();
    ~BankAccount() override;

    // Sets the six texts from entry `index`; leaves them alone (with a message) for an index
    // not below the entry count.
    void getEntryAt(int16_t index, String* texts) override;
    // Builds an entry from the six texts of row `index`, stores it there (appending beyond the
    // last entry), sorts, and sets the texts to whatever entry stands at `index` afterwards.
    void setEntryAt(int16_t index, String* texts) override;
    int16_t save(std::ostream& out) override;
    int16_t read(std::istream& in) override;
    int16_t freeMemory() override;

    // Where the entry stored by the last setEntryAt ended up after sorting.
    int16_t getLastEditedIndex() const { return lastEditedIndex; }

protected:
    const char* className() const override { return "BankAccount"; }

private:
    int16_t lastEditedIndex = 0;
};
