#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/String.h"

// Calendar date of an account entry with its day of the week (1 Monday .. 7 Sunday, 0 unknown).
// A plain value; all fields are 0 until setDate or read gives it a value.
// Stored record (7 bytes, little-endian): weekday (2), day (1), month (2), year (2).
class Date {
public:
    Date() = default;
    Date(uint8_t day, int16_t month, int16_t year);
    // A date with its fields as a record stores them, the weekday too: what read gives for
    // those seven bytes, whether or not the weekday is the one of the day.
    static Date fromRecord(int16_t weekday, uint8_t day, int16_t month, int16_t year) {
        Date date;
        date.weekday = weekday;
        date.day = day;
        date.month = month;
        date.year = year;
        return date;
    }

    // Parses typed text such as "5.12.2003". Result 0 when all three parts converted, 1 when
    // at least one default (day 1, month 1, year 1980) was used.
    int16_t setDate(const String& text);
    int16_t setDate(const char* text);

    // "dd.mm.yyyy" gives 5.12.2003, "yyyymmdd" gives 20031205.
    String format(const char* pattern) const;
    String format(const String& pattern) const { return format(pattern.data()); }
    String toShortText() const;
    String toReportText() const;

    // Result 1 when the stream is good afterwards, else 0.
    int16_t read(std::istream& in);
    int16_t write(std::ostream& out) const;
    int16_t save(std::ostream& out) const { return write(out); }
    int16_t saveSize() const { return 7; }

    // Days since 1 January 1970, the stored day counted on from the first of its month (so
    // 31.2.2003 is 3 March), for distances between dates.
    int64_t dayNumber() const;

    // The days of the month (1..12) of a year; 31 for a month outside 1..12.
    static int daysInMonth(int year, int month);

    int16_t sameDay(const Date& other) const;
    int16_t sameWeek(const Date& other) const;
    int16_t sameMonth(const Date& other) const;
    int16_t sameYear(const Date& other) const;

    int16_t getWeekday() const { return weekday; }
    uint8_t getDay() const { return day; }
    int16_t getMonth() const { return month; }
    int16_t getYear() const { return year; }

    // Field-wise equality (same as sameDay).
    bool operator==(const Date& other) const = default;

private:
    int16_t weekday = 0;
    uint8_t day = 0;
    int16_t month = 0;
    int16_t year = 0;
};
