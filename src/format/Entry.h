#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <new>

#include "foundation/Date.h"
#include "foundation/String.h"
#include "foundation/Validated.h"

// One booked line of an account sheet: a date, a signed amount (income and deposits positive,
// expenses and withdrawals negative) and a free text. The kinds add one field each.
//
// Stored record (little-endian, no length or kind field of its own; the sheet record says which
// kind it holds):
//   0  7  date (weekday 2, day 1, month 2, year 2)
//   7  8  amount, IEEE 754 double
//  15  2+N description: N = length + 1, then the characters and a zero byte
//  then the kind's own field (number 2, code 1, due date 7).
class Entry : public Validated {
public:
    // The stored description count is 16 bits wide and includes the terminating zero.
    static constexpr int32_t maxDescriptionLength = 65534;
    // The largest amount a cell shows.
    static constexpr double largestAmount = 9999999.99;
    // Whether an amount fits the cells: at most largestAmount either way, and not what would
    // show as 10000000.00 once rounded to the cent. Not a number never fits.
    static bool amountFits(double value);

    Entry() = default;
    // An entry whose description is the given text (null: the empty text), made in one step
    // rather than with an empty text that is replaced at once.
    explicit Entry(const char* descriptionText) : description(descriptionText) {}
    // A whole sound record in memory (saveSize() bytes at `at`) whose description has
    // `textLength` characters before its zero, as a file image is read: each kind takes all
    // of its fields from it in its constructor, without a stream call or a second pass.
    // Stored weekdays are kept as read does.
    struct Record {
        const char* at;
        std::size_t textLength;
        // Where the kind's own field starts.
        const char* own() const { return at + 17 + textLength + 1; }
    };
    explicit Entry(const Record& record);
    Entry(const Entry&) = default;
    Entry& operator=(const Entry&) = default;
    // Virtual, unlike the DOS original's entries, so that an entry handed around by its base
    // class is always destroyed as its own kind.
    virtual ~Entry() = default;

    // Entries take their room through BlockArena, so that the entries of a sheet read from a
    // file share a few chunks instead of a heap block each.
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    // A new heap entry of the same kind with the same field values; null when out of memory.
    virtual std::unique_ptr<Entry> clone() const = 0;
    // Bytes that write puts into the file. Wider than 16 bits: a description near the length
    // limit alone needs more than 32,767.
    virtual int32_t saveSize() const;
    // Sort key text of a column ("yyyymmdd" of the date for column 0).
    virtual String getFunction(int16_t column) const;
    // 1 when the name is this kind's class name text ("Entry" for Entry and BankEntry).
    virtual int16_t isA(String name) const;
    // Fill from / write the record; 1 when the stream is still good afterwards, else 0.
    // Reading writes the diagnostics of a damaged record to `diagnostics` (std::cerr without).
    int16_t read(std::istream& in);
    virtual int16_t read(std::istream& in, std::ostream& diagnostics);
    virtual int16_t write(std::ostream& out) const;
    // Takes the date, the amount and the kind's own field from a whole record at `at`
    // (saveSize() bytes) whose description this entry already holds: the way a file image in
    // memory is read, without a stream call per field. Stored weekdays are kept as read does.
    virtual void takeRecord(const char* at);
    // The other way: puts the whole record (saveSize() bytes) at `at`, the bytes that write
    // gives a good stream, so that a sheet's records are made in memory in one pass. Returns
    // where the record ends.
    virtual char* putRecord(char* at) const;

    double getAmount() const { return amount; }
    void setAmount(double value) { amount = value; }
    const Date& getDate() const { return date; }
    void setDate(const Date& value) { date = value; }
    // Result 1 when a default had to be used for a part of the text.
    int16_t setDate(const String& text) { return date.setDate(text); }
    const String& getDescription() const { return description; }
    void setDescription(const String& text) { description.set(text); }
    void setDescription(const char* text) { description.set(text); }

protected:
    // The parts shared by every kind, in record order.
    int16_t readBase(std::istream& in, std::ostream& diagnostics);
    void writeBase(std::ostream& out) const;
    // The shared part followed by the kind's own field (`ownSize` bytes at `own`), handed to
    // the stream in one piece: a full sheet is tens of thousands of records, and each
    // separate stream call costs more than the bytes it moves.
    void writeRecord(std::ostream& out, const char* own, size_t ownSize) const;
    // Puts the shared part of the record at `at`; returns where the kind's own field goes.
    char* putBase(char* at) const;
    // A date record (7 bytes) in a buffer and back; reading one from a stream as Date::read
    // does, with the same effect on the date and the stream when the stream runs short.
    static void putDate(char* at, const Date& value);
    static void dateFromRecord(const char* at, Date& value);
    static Date dateOfRecord(const char* at);
    static void readDate(std::istream& in, Date& value);
    // Bytes of the shared part: date, amount and the description record.
    int32_t baseSaveSize() const;
    static String invalidColumn(const char* className);

    double amount = 0.0;
    Date date;
    String description;
};
