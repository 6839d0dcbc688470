#pragma once

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "format/DataFile.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

// The program's document, read and saved as its open and save do: the identifier, then the
// sheets' records in file order (bank account, cashbook, due dates, credit card) and the
// extension record.
struct SheetSet {
    SheetBook book;
    NavigateSheet* inFileOrder[SheetBook::count] = {};

    SheetSet() {
        book.create();
        for (size_t i = 0; i < SheetBook::count; ++i) inFileOrder[i] = book.sheetAt(i);
    }

    // The open of a data file's bytes: 0 when they are not a data file.
    int16_t read(const std::string& bytes) {
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        return read(in);
    }
    int16_t read(std::istream& in) {
        if (!DataFile::checkIdentifier(in)) return 0;
        book.read(in);
        return 1;
    }

    // The bytes of a save; false when a sheet's save reported a failure.
    bool save(std::string& bytes) {
        std::ostringstream out(std::ios::out | std::ios::binary);
        bool good = DataFile::writeIdentifier(out) == 1;
        good = book.save(out) == 1 && good;
        bytes = out.str();
        return good;
    }

    int16_t isModified() const { return book.isModified(); }
};
