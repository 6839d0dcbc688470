#include "format/Entry.h"

#include <iostream>

#include "format/RecordIO.h"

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

int16_t Entry::readBase(std::istream& in) {
    // Each step runs even after a failure (it then does nothing); the caller looks at the
    // stream state once the whole record has been tried.
    date.read(in);
    double value = 0.0;
    if (RecordIO::readDouble(in, value)) amount = value;
    // A description that could not be taken (out of memory, a count of 0) leaves the stream
    // behind the count; failing it keeps the following bytes from being read as fields.
    if (description.read(in) != 1) in.setstate(std::ios::failbit);
    return in.good() ? 1 : 0;
}

void Entry::writeBase(std::ostream& out) const {
    date.write(out);
    RecordIO::writeDouble(out, amount);
    description.save(out);
}

int16_t Entry::read(std::istream& in) {
    return readBase(in);
}

int16_t Entry::write(std::ostream& out) const {
    writeBase(out);
    return out.good() ? 1 : 0;
}
