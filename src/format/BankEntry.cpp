/*
 * Keeps a bank booking's record as the shared entry part followed by a 16-bit number. The stream
 * pair read/write and the memory pair takeRecord/putRecord must agree on that layout, and saveSize
 * on its length.
 */
#include "format/BankEntry.h"

#include <istream>
#include <new>
#include <ostream>

#include "format/RecordIO.h"

BankEntry::BankEntry(const Record& record)
    : Entry(record), number(RecordIO::getInt16(record.own())) {}

std::unique_ptr<Entry> BankEntry::clone() const {
    // The copy also carries the cleared state, which the record lacks; null when memory runs out.
    return std::unique_ptr<Entry>(new (std::nothrow) BankEntry(*this));
}

int32_t BankEntry::saveSize() const {
    return baseSaveSize() + ownFieldSize;
}

int16_t BankEntry::read(std::istream& in, std::ostream& diagnostics) {
    readBase(in, diagnostics);
    int16_t value = 0;
    // A failed read leaves the earlier number in place.
    if (RecordIO::readInt16(in, value)) number = value;
    return in.good() ? 1 : 0;
}

void BankEntry::takeRecord(const char* at) {
    Entry::takeRecord(at);
    number = RecordIO::getInt16(at + baseSaveSize());
}

char* BankEntry::putRecord(char* at) const {
    char* own = putBase(at);
    RecordIO::putInt16(own, number);
    return own + ownFieldSize;
}

int16_t BankEntry::write(std::ostream& out) const {
    char own[2];
    RecordIO::putInt16(own, number);
    writeRecord(out, own, sizeof own);
    return out.good() ? 1 : 0;
}
