#pragma once

#include <cstdint>

#include "format/Entry.h"

// An entry of the bank account register; `number` is the booking's number (cheque or
// statement line), stored as a 16-bit signed field after the shared part.
class BankEntry : public Entry {
public:
    BankEntry() = default;
    explicit BankEntry(const char* descriptionText) : Entry(descriptionText) {}

    // Bytes of the kind's own field after the shared part of the record.
    static constexpr int32_t ownFieldSize = 2;

    std::unique_ptr<Entry> clone() const override;
    int32_t saveSize() const override;
    using Entry::read;
    int16_t read(std::istream& in, std::ostream& diagnostics) override;
    void takeRecord(const char* at) override;
    int16_t write(std::ostream& out) const override;

    int16_t getNumber() const { return number; }
    void setNumber(int16_t value) { number = value; }

private:
    int16_t number = 0;
};
