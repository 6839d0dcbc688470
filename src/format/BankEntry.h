#pragma once

#include <cstdint>

#include "format/Entry.h"

// An entry of the bank account register; `number` is the booking's number (cheque or
// statement line), stored as a 16-bit signed field after the shared part.
class BankEntry : public Entry {
public:
    BankEntry() = default;
    explicit BankEntry(const char* descriptionText) : Entry(descriptionText) {}
    explicit BankEntry(const Record& record);

    // Bytes of the kind's own field after the shared part of the record.
    static constexpr int32_t ownFieldSize = 2;

    std::unique_ptr<Entry> clone() const override;
    int32_t saveSize() const override;
    using Entry::read;
    int16_t read(std::istream& in, std::ostream& diagnostics) override;
    void takeRecord(const char* at) override;
    char* putRecord(char* at) const override;
    int16_t write(std::ostream& out) const override;

    int16_t getNumber() const { return number; }
    void setNumber(int16_t value) { number = value; }

    // Whether the bank's statement showed the booking: not yet, cleared, or cleared and
    // reconciled against a statement's closing balance. Not part of the sheet record: the data
    // file keeps it in the extension record.
    enum class Cleared : uint8_t { no = 0, cleared = 1, reconciled = 2 };
    Cleared getCleared() const { return cleared; }
    void setCleared(Cleared value) { cleared = value; }
    bool isCleared() const { return cleared != Cleared::no; }

private:
    int16_t number = 0;
    Cleared cleared = Cleared::no;
};
