#pragma once

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "format/DataFile.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"

// The program's four sheets, read and saved in the order of its open and save: bank account,
// cashbook, due dates, credit card, one record each after the identifier.
struct SheetSet {
    BankAccount bank;
    Cashbook cash;
    DueDate due;
    CreditCard card;

    NavigateSheet* inFileOrder[4] = {&bank, &cash, &due, &card};

    // The open of a data file's bytes: 0 when they are not a data file.
    int16_t read(const std::string& bytes) {
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        return read(in);
    }
    int16_t read(std::istream& in) {
        if (!DataFile::checkIdentifier(in)) return 0;
        for (NavigateSheet* sheet : inFileOrder) {
            in.clear();
            sheet->read(in);
        }
        return 1;
    }

    // The bytes of a save; false when a sheet's save reported a failure.
    bool save(std::string& bytes) {
        std::ostringstream out(std::ios::out | std::ios::binary);
        bool good = DataFile::writeIdentifier(out) == 1;
        for (NavigateSheet* sheet : inFileOrder) good = sheet->save(out) == 1 && good;
        bytes = out.str();
        return good;
    }

    int16_t isModified() const {
        int16_t any = 0;
        for (const NavigateSheet* sheet : inFileOrder) any = any || sheet->isModified();
        return any;
    }
};
