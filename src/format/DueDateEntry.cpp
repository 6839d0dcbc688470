/*
 * Stores and loads a record made of the shared part followed by a due date. Streams go through
 * read and write, memory images through the Record constructor, takeRecord and putRecord, and each
 * of these paths has to keep that order and the seven-byte size.
 */
#include "format/DueDateEntry.h"

#include <istream>
#include <new>
#include <ostream>

DueDateEntry::DueDateEntry(const Record& record)
    : Entry(record), dueDate(dateOfRecord(record.own())) {}

std::unique_ptr<Entry> DueDateEntry::clone() const {
    return std::unique_ptr<Entry>(new (std::nothrow) DueDateEntry(*this));
}

int32_t DueDateEntry::saveSize() const {
    return baseSaveSize() + ownFieldSize;
}

String DueDateEntry::getFunction(int16_t column) const {
    if (column == 0) return dueDate.format("yyyymmdd");
    if (column == 1) return date.format("yyyymmdd");
    return invalidColumn("DueDateEntry");
}

int16_t DueDateEntry::isA(String name) const {
    return name.equals("DueDateEntry");
}

int16_t DueDateEntry::read(std::istream& in, std::ostream& diagnostics) {
    if (!checkValid("DueDateEntry::read(): Error! Invalid instance.")) return -1;
    readBase(in, diagnostics);
    readDate(in, dueDate);
    return in.good() ? 1 : 0;
}

void DueDateEntry::takeRecord(const char* at) {
    Entry::takeRecord(at);
    // The offset comes from the description this entry already holds, so that text must be set
    // first. With 5 characters it is 7 + 8 + 8 = 23.
    dateFromRecord(at + baseSaveSize(), dueDate);
}

char* DueDateEntry::putRecord(char* at) const {
    char* own = putBase(at);
    putDate(own, dueDate);
    return own + ownFieldSize;
}

int16_t DueDateEntry::write(std::ostream& out) const {
    if (!checkValid("DueDateEntry::write(): Error! Invalid instance.")) return -1;
    char own[7];
    putDate(own, dueDate);
    writeRecord(out, own, sizeof own);
    return out.good() ? 1 : 0;
}
