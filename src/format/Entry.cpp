#include "format/Entry.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string_view>

#include "format/ByteStream.h"
#include "format/RecordIO.h"
#include "foundation/BlockArena.h"

bool Entry::amountFits(double value) {
    return std::fabs(value) < largestAmount + 0.005;
}

void* Entry::operator new(std::size_t bytes) {
    void* block = BlockArena::allocate(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* Entry::operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return BlockArena::allocate(bytes);
}

void Entry::operator delete(void* block) noexcept {
    BlockArena::release(block);
}

void Entry::operator delete(void* block, const std::nothrow_t&) noexcept {
    BlockArena::release(block);
}

int32_t Entry::baseSaveSize() const {
    // date + description record (count, characters, zero) + amount
    return 7 + (int32_t{description.length()} + 3) + 8;
}

int32_t Entry::saveSize() const {
    return baseSaveSize();
}

String Entry::invalidColumn(const char* className) {
    std::cerr << className << "::getFunction(): Error! invalid column provided." << std::endl;
    return String("");
}

String Entry::getFunction(int16_t column) const {
    if (column == 0) return date.format("yyyymmdd");
    return invalidColumn("Entry");
}

int16_t Entry::isA(String name) const {
    return name.equals("Entry");
}

void Entry::putDate(char* at, const Date& value) {
    // weekday (2), day (1), month (2), year (2), as Date::write stores them
    RecordIO::putInt16(at, value.getWeekday());
    at[2] = static_cast<char>(value.getDay());
    RecordIO::putInt16(at + 3, value.getMonth());
    RecordIO::putInt16(at + 5, value.getYear());
}

Entry::Entry(const Record& record)
    : amount(RecordIO::getDouble(record.at + 7)),
      date(dateOfRecord(record.at)),
      description(record.at + 17, record.textLength) {}

Date Entry::dateOfRecord(const char* at) {
    // The fields as they stand, the stored weekday included, as Date::read takes them.
    return Date::fromRecord(RecordIO::getInt16(at), static_cast<uint8_t>(at[2]),
                            RecordIO::getInt16(at + 3), RecordIO::getInt16(at + 5));
}

void Entry::dateFromRecord(const char* at, Date& value) {
    value = dateOfRecord(at);
}

void Entry::readDate(std::istream& in, Date& value) {
    char record[7];
    in.read(record, 7);
    const std::streamsize got = in.gcount();
    if (got == 7) {
        dateFromRecord(record, value);
        return;
    }
    // The stream ran short: the fields that Date::read would still have taken are taken.
    ByteStream rest(std::string_view(record, static_cast<size_t>(got)));
    value.read(rest);
}

int16_t Entry::readBase(std::istream& in, std::ostream& diagnostics) {
    // Date and amount come in one read. Each step takes effect only as far as the bytes went,
    // and the caller looks at the stream state once the whole record has been tried.
    char head[15];
    in.read(head, 15);
    const std::streamsize got = in.gcount();
    if (got == 15) {
        dateFromRecord(head, date);
        amount = RecordIO::getDouble(head + 7);
    } else {
        ByteStream rest(std::string_view(head, static_cast<size_t>(got)));
        date.read(rest);
        double value = 0.0;
        if (RecordIO::readDouble(rest, value)) amount = value;
    }
    // A description that could not be taken (out of memory, a count of 0) leaves the stream
    // behind the count; failing it keeps the following bytes from being read as fields.
    if (description.read(in, diagnostics) != 1) in.setstate(std::ios::failbit);
    return in.good() ? 1 : 0;
}

void Entry::writeBase(std::ostream& out) const {
    date.write(out);
    RecordIO::writeDouble(out, amount);
    description.save(out);
}

void Entry::writeRecord(std::ostream& out, const char* own, size_t ownSize) const {
    // A stream that has already failed goes through the separate steps, which say what could
    // not be written.
    const size_t textSize = static_cast<size_t>(description.length()) + 1;  // with the zero
    const size_t total = 7 + 8 + 2 + textSize + ownSize;
    char local[256];
    std::unique_ptr<char[]> large;
    char* record = local;
    if (out.good() && total > sizeof local) {
        large.reset(new (std::nothrow) char[total]);
        record = large.get();
    }
    if (!out.good() || record == nullptr) {
        writeBase(out);
        if (ownSize > 0) out.write(own, static_cast<std::streamsize>(ownSize));
        return;
    }
    char* ownAt = putBase(record);
    if (ownSize > 0) std::memcpy(ownAt, own, ownSize);
    out.write(record, static_cast<std::streamsize>(total));
    if (!out) std::cerr << "Error writing to the file in String: " << description.data() << "\n";
}

char* Entry::putBase(char* at) const {
    const size_t textSize = static_cast<size_t>(description.length()) + 1;  // with the zero
    putDate(at, date);
    RecordIO::putDouble(at + 7, amount);
    RecordIO::putInt16(at + 15, static_cast<int16_t>(textSize));
    std::memcpy(at + 17, description.data(), textSize);
    return at + 17 + textSize;
}

char* Entry::putRecord(char* at) const {
    return putBase(at);
}

int16_t Entry::read(std::istream& in) {
    return read(in, std::cerr);
}

int16_t Entry::read(std::istream& in, std::ostream& diagnostics) {
    return readBase(in, diagnostics);
}

void Entry::takeRecord(const char* at) {
    dateFromRecord(at, date);
    amount = RecordIO::getDouble(at + 7);
}

int16_t Entry::write(std::ostream& out) const {
    writeRecord(out, nullptr, 0);
    return out.good() ? 1 : 0;
}
