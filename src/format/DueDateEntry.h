#pragma once

#include <cstdint>

#include "format/Entry.h"
#include "format/RepeatRule.h"

// An entry of the due-date sheet: a payment that falls due on `dueDate`, booked on `date`.
// The due date is stored after the shared part in the 7-byte date layout; it is also the sort
// key (column 0), the booking date being column 1.
class DueDateEntry : public Entry {
public:
    DueDateEntry() = default;
    explicit DueDateEntry(const char* descriptionText) : Entry(descriptionText) {}
    explicit DueDateEntry(const Record& record);

    // Bytes of the kind's own field after the shared part of the record.
    static constexpr int32_t ownFieldSize = 7;

    std::unique_ptr<Entry> clone() const override;
    int32_t saveSize() const override;
    String getFunction(int16_t column) const override;
    int16_t isA(String name) const override;
    // Both -1 on a destroyed instance (the stream is not touched).
    using Entry::read;
    int16_t read(std::istream& in, std::ostream& diagnostics) override;
    void takeRecord(const char* at) override;
    char* putRecord(char* at) const override;
    int16_t write(std::ostream& out) const override;

    const Date& getDueDate() const { return dueDate; }
    void setDueDate(const Date& value) { dueDate = value; }
    // Result 1 when a default had to be used for a part of the text.
    int16_t setDueDate(const String& text) { return dueDate.setDate(text); }

    // How the entry comes back once paid, and where it is paid into. Not part of the sheet
    // record: the data file keeps it in the extension record.
    const RepeatRule& getRepeat() const { return repeat; }
    void setRepeat(const RepeatRule& rule) { repeat = rule; }

private:
    Date dueDate;
    RepeatRule repeat;
};
