#pragma once

#include <cstdint>

#include "format/Entry.h"

// An entry of the cashbook and of the credit card sheet; `code` is a small number the user may
// give a booking (0 = none), stored as one unsigned byte after the shared part.
class CashEntry : public Entry {
public:
    CashEntry() = default;
    explicit CashEntry(const char* descriptionText) : Entry(descriptionText) {}
    explicit CashEntry(const Record& record);

    // Bytes of the kind's own field after the shared part of the record.
    static constexpr int32_t ownFieldSize = 1;

    std::unique_ptr<Entry> clone() const override;
    int32_t saveSize() const override;
    String getFunction(int16_t column) const override;
    int16_t isA(String name) const override;
    // -1 on a destroyed instance (the stream is not touched).
    using Entry::read;
    int16_t read(std::istream& in, std::ostream& diagnostics) override;
    void takeRecord(const char* at) override;
    char* putRecord(char* at) const override;
    int16_t write(std::ostream& out) const override;

    uint8_t getCode() const { return code; }
    void setCode(uint8_t value) { code = value; }

private:
    uint8_t code = 0;
};
