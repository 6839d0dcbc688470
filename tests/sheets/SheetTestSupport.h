#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DataFile.h"
#include "format/DueDateEntry.h"
#include "format/PeriodTotal.h"
#include "format/SheetRecord.h"
#include "foundation/Date.h"
#include "foundation/ObjLinkList.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"
#include "support/StreamCapture.h"
#include "toolkit/SpreadSheet.h"

// The period totals of a list as (date, total) pairs; the list is emptied.
inline std::vector<std::pair<Date, double>> drained(ObjLinkList& totals) {
    std::vector<std::pair<Date, double>> got;
    while (totals.hasNodes()) {
        auto* t = static_cast<PeriodTotal*>(totals.getNode());
        totals.removeNode(t);
        got.emplace_back(t->getDate(), t->getTotal());
        delete t;
    }
    return got;
}

inline Date makeDate(int day, int month, int year) {
    Date d;
    d.setDate(
        (std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year)).c_str());
    return d;
}

inline std::unique_ptr<Entry> cashEntry(const Date& date, double amount, const char* text,
                                        uint8_t code = 0) {
    auto e = std::make_unique<CashEntry>();
    e->setDate(date);
    e->setAmount(amount);
    e->setDescription(text);
    e->setCode(code);
    return e;
}

inline std::unique_ptr<Entry> bankEntry(const Date& date, double amount, const char* text,
                                        int16_t number = 0) {
    auto e = std::make_unique<BankEntry>();
    e->setDate(date);
    e->setAmount(amount);
    e->setDescription(text);
    e->setNumber(number);
    return e;
}

inline std::unique_ptr<Entry> dueEntry(const Date& due, const Date& booked, double amount,
                                       const char* text) {
    auto e = std::make_unique<DueDateEntry>();
    e->setDueDate(due);
    e->setDate(booked);
    e->setAmount(amount);
    e->setDescription(text);
    return e;
}

// A data file image holding one sheet record with the entries in the given order.
inline std::string fileWith(int16_t sheetId, const std::vector<std::unique_ptr<Entry>>& list) {
    std::ostringstream out(std::ios::binary);
    out.write("VCRDX", 5);
    std::vector<const Entry*> view;
    for (const auto& e : list) view.push_back(e.get());
    SheetRecord(sheetId, 1).write(out, view, "");
    return out.str();
}

// Loads the entries into the sheet through its record (loading keeps the file order).
inline int16_t load(NavigateSheet& sheet, const std::vector<std::unique_ptr<Entry>>& list) {
    std::istringstream in(fileWith(sheet.getSheetId(), list), std::ios::binary);
    return sheet.read(in);
}

inline std::string saved(NavigateSheet& sheet) {
    std::ostringstream out(std::ios::binary);
    sheet.save(out);
    return out.str();
}

inline void typeText(NavigateSheet& sheet, const std::string& text) {
    for (unsigned char c : text) sheet.keyTyped(c);
}

inline void press(NavigateSheet& sheet, uint16_t key, int times = 1) {
    for (int i = 0; i < times; ++i) sheet.keyTyped(key);
}

inline std::string cell(NavigateSheet& sheet, int row, int column) {
    return sheet.getGrid()
        ->getCellText(static_cast<int16_t>(row), static_cast<int16_t>(column))
        .data();
}

// The text with the leading blanks of a right-aligned number removed.
inline std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A small household's file: thirty cashbook entries over two months of 2003, one bank entry
// and one due date, for the tests that change a document read from a file.
inline DataFile smallHouseholdFile() {
    DataFile file;
    for (int i = 0; i < 30; ++i) {
        file.sheet(DataFile::Kind::Cash)
            .entries.push_back(cashEntry(makeDate(1 + i % 28, 1 + i / 28, 2003), i - 10.5,
                                         ("c" + std::to_string(i)).c_str(), 3));
    }
    file.sheet(DataFile::Kind::Bank)
        .entries.push_back(bankEntry(makeDate(5, 12, 2003), -450, "Rent", 12));
    file.sheet(DataFile::Kind::Due)
        .entries.push_back(
            dueEntry(makeDate(10, 12, 2003), makeDate(1, 12, 2003), -99.99, "Phone"));
    return file;
}

// The document's open of a data file's bytes (the identifier is the caller's step).
inline void openBook(SheetBook& book, const std::string& bytes) {
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    ASSERT_EQ(DataFile::checkIdentifier(in), 1);
    book.read(in);
}

// The bytes of the file the document's save writes.
inline std::string savedBytes(SheetBook& book) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    DataFile::writeIdentifier(out);
    EXPECT_EQ(book.save(out), 1);
    return out.str();
}
