/*
 * Keeps a cashbook booking's record as the shared entry part followed by one byte for the code.
 * Streams and memory records use the same layout, so read, write, takeRecord, putRecord and
 * saveSize have to change together.
 */
#include "format/CashEntry.h"

#include <istream>
#include <new>
#include <ostream>

CashEntry::CashEntry(const Record& record)
    : Entry(record), code(static_cast<uint8_t>(*record.own())) {}

std::unique_ptr<Entry> CashEntry::clone() const {
    return std::unique_ptr<Entry>(new (std::nothrow) CashEntry(*this));
}

int32_t CashEntry::saveSize() const {
    return baseSaveSize() + ownFieldSize;
}

String CashEntry::getFunction(int16_t column) const {
    if (column == 0) return date.format("yyyymmdd");
    return invalidColumn("CashEntry");
}

int16_t CashEntry::isA(String name) const {
    return name.equals("CashEntry");
}

int16_t CashEntry::read(std::istream& in, std::ostream& diagnostics) {
    if (!checkValid("CashEntry::read(): Error! Invalid instance.")) return -1;
    readBase(in, diagnostics);
    char value = 0;
    // Taking the stream's very last byte does not set its end flag, so a record that ends exactly
    // there still returns 1. When no byte is left, the earlier code stays.
    if (in.get(value)) code = static_cast<uint8_t>(value);
    return in.good() ? 1 : 0;
}

void CashEntry::takeRecord(const char* at) {
    Entry::takeRecord(at);
    // The cast keeps codes above 127 positive where char is signed.
    code = static_cast<uint8_t>(at[baseSaveSize()]);
}

char* CashEntry::putRecord(char* at) const {
    char* own = putBase(at);
    *own = static_cast<char>(code);
    return own + ownFieldSize;
}

int16_t CashEntry::write(std::ostream& out) const {
    const char own[1] = {static_cast<char>(code)};
    writeRecord(out, own, sizeof own);
    return out.good() ? 1 : 0;
}
