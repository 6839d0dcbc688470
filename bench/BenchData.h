#pragma once

// Household data at full scale for the benchmarks: entries spread evenly over thirty years
// (1995 to 2024) in date order, amounts with cents (mostly expenses, every eighth an income),
// descriptions of everyday length. The same seed always gives the same entries.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DataFile.h"
#include "format/DueDateEntry.h"
#include "foundation/Date.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

namespace bench {

// Entry counts the benchmarks run at: from a small household to the limit of a sheet.
inline constexpr int sheetSizes[] = {100, 1000, 10000, 32767};
inline constexpr int fullSheet = 32767;

// The calendar date `days` days after 1 January 1995.
inline Date dateAfter(int64_t days) {
    // Days since 1970-01-01 to civil date (proleptic Gregorian).
    int64_t z = days + 9131 + 719468;  // 9131 days from 1970-01-01 to 1995-01-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return Date(static_cast<uint8_t>(d), static_cast<int16_t>(m), static_cast<int16_t>(y));
}

// Thirty years of days.
inline constexpr int64_t spanDays = 10958;

inline Date dateOfEntry(int index, int count) {
    return dateAfter(static_cast<int64_t>(index) * spanDays / count);
}

inline std::string descriptionOf(std::mt19937& random) {
    static const char* const words[] = {"Groceries", "Rent",   "Bakery",  "Fuel",
                                        "Pharmacy",  "Cinema", "Postage", "Train ticket",
                                        "Salary",    "Gift",   "Repairs", "Insurance",
                                        "Telephone", "Market", "Books",   "Electricity"};
    std::string text = words[random() % 16];
    text += " ";
    text += words[random() % 16];
    text += " no. ";
    text += std::to_string(random() % 1000);
    return text;
}

inline double amountOf(std::mt19937& random, int index) {
    const double cents = static_cast<double>(1 + random() % 20000);
    return index % 8 == 0 ? cents / 10.0 : -cents / 100.0;
}

// `count` entries of the kind a sheet holds, in date order.
inline std::vector<std::unique_ptr<Entry>> makeEntries(DataFile::Kind kind, int count,
                                                       uint32_t seed = 1995) {
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<Entry>> list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Entry> e = DataFile::makeEntry(kind);
        const Date date = dateOfEntry(i, count);
        e->setDate(date);
        e->setAmount(amountOf(random, i));
        e->setDescription(descriptionOf(random).c_str());
        if (kind == DataFile::Kind::Bank) {
            static_cast<BankEntry&>(*e).setNumber(static_cast<int16_t>(i % 500));
        } else if (kind == DataFile::Kind::Due) {
            // Due dates are kept in due-date order; booked a fortnight before.
            static_cast<DueDateEntry&>(*e).setDueDate(date);
            e->setDate(dateAfter(static_cast<int64_t>(i) * spanDays / count - 14));
        } else {
            static_cast<CashEntry&>(*e).setCode(static_cast<uint8_t>(random() % 12));
        }
        list.push_back(std::move(e));
    }
    return list;
}

// A data file with every sheet holding `count` entries.
inline DataFile makeFile(int count) {
    DataFile file;
    uint32_t seed = 1995;
    for (const auto& info : DataFile::sheetInfos) {
        file.sheet(info.kind).found = true;
        file.sheet(info.kind).version = DataFile::sheetVersion;
        file.sheet(info.kind).entries = makeEntries(info.kind, count, seed++);
    }
    return file;
}

inline std::string fileBytes(const DataFile& file) {
    std::string bytes;
    if (!file.build(bytes)) {
        std::cerr << "bench: the data file could not be built" << std::endl;
        std::abort();
    }
    return bytes;
}

// The bytes of a data file holding only the sheet record of `kind` with `count` entries.
inline std::string sheetFileBytes(DataFile::Kind kind, int count) {
    DataFile file;
    file.sheet(kind).entries = makeEntries(kind, count);
    return fileBytes(file);
}

// A stream that takes diagnostics and keeps nothing (no buffer: nothing is even formatted).
inline std::ostream& discard() {
    static std::ostream stream(nullptr);
    stream.clear();
    return stream;
}

// Loads a sheet from the bytes of a data file, as opening the file does. The sheet's
// diagnostics (meant for errors.log) go to `diagnostics` from then on: by default nowhere.
inline void loadSheet(NavigateSheet& sheet, const std::string& bytes,
                      std::ostream& diagnostics = discard()) {
    sheet.setDiagnostics(diagnostics);
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    sheet.read(in);
}

// Makes the sheets of `book` and loads its cashbook with `count` entries; the document's
// diagnostics (meant for errors.log) are kept off the benchmark's output. The cashbook, or
// null when the sheets could not be made.
inline Cashbook* loadCashbook(SheetBook& book, int count) {
    book.setDiagnostics(discard());
    if (book.create() != 0) return nullptr;
    loadSheet(*book.cashbook(), sheetFileBytes(DataFile::Kind::Cash, count));
    return book.cashbook();
}

// Reads the language table once, for the benchmarks that make sheets and windows. (A missing
// or broken language file is reported on the error stream: the figures would mean nothing.)
inline void loadLanguage() {
    static const bool loaded = [] {
        LanguageTable::readFile();
        return true;
    }();
    static_cast<void>(loaded);
}

// The seconds `body` takes.
template <class Body>
double timed(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Types `text` into the cell being edited, a key a character.
inline void type(NavigateSheet& sheet, const std::string& text) {
    for (unsigned char c : text) sheet.keyTyped(c);
}

// Puts the cursor on the date cell of entry `index` and replaces the date by `date`, as a user
// does with Backspace and the keys; the row is then edited but not yet left.
inline void retypeDate(NavigateSheet& sheet, int index, const std::string& date) {
    sheet.selectIndex(static_cast<int16_t>(index));
    sheet.showFrom(sheet.getTopIndex());
    for (int i = 0; i < 12; ++i) sheet.keyTyped(KeyCode::kBackspace);
    type(sheet, date);
}

// One cycle of the benchmarks that book a moving row: the last entry gets a date before every
// other and `leave` leaves its row, which sorts it in at the front; the result is the seconds
// `leave` takes. Then the entry gets a date after every other and goes back to the end (not
// timed), so that every cycle does the same work. -1 when the entry did not reach the front.
template <class Leave>
double timeMoveToFront(NavigateSheet& sheet, Leave leave) {
    const Entry* first = sheet.entryAt(0);
    retypeDate(sheet, sheet.entryCount() - 1, "1.1.1990");
    const double seconds = timed(leave);
    const bool moved = sheet.entryAt(0) != first;
    retypeDate(sheet, 0, "31.12.2030");
    sheet.keyTyped(KeyCode::kDown);
    return moved ? seconds : -1;
}

}  // namespace bench
