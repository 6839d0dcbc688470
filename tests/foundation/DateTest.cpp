/*
 * Checks how a date is read from text, formatted, stored in a stream and compared with another.
 * Most tests start from a text that setDate() turns into day, month, year and a weekday from 1 for
 * Monday to 7 for Sunday, so a parsing error would show up in the formatting, record and
 * comparison tests too. The weekday is tested against the system calendar, and the week
 * comparisons expect weeks that start on Monday.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Date.h"
#include "support/StreamCapture.h"

namespace {

// These texts are compared whole, newline included. When several parts are bad the messages come
// in the order day, month, year, as the empty text shows.
const char* dayMessage = "Date::setDate(): Error converting string to day! Using default.\n";
const char* monthMessage = "Date::setDate(): Error converting string to month! Using default.\n";
const char* yearMessage = "Date::setDate(): Error converting string to year! Using default.\n";

// Drops the result of setDate(), so a bad part would quietly become its default; pass only texts
// whose parts are in range.
Date parsed(const char* text) {
    Date d;
    d.setDate(String(text));
    return d;
}

std::string record(const Date& d) {
    std::ostringstream out(std::ios::binary);
    EXPECT_EQ(d.write(out), 1);
    return out.str();
}

}  // namespace

TEST(DateParse, TextsDefaultsAndMessages) {
    struct Case {
        const char* text;
        // The result is 0 when all three parts were taken from the text and 1 when at least one
        // was replaced by its default.
        int day, month, year, weekday, result;
        std::string messages;
    };
    // A bad part is replaced alone and the weekday follows from the final date: "32.1.2003"
    // becomes 1 January 2003, a Wednesday, so 3. In the last two rows the year ends at character
    // 14 and then at 15; the second loses its last digit, is read as 200 and falls back to 1980.
    const std::vector<Case> cases = {
        {"5.12.2003", 5, 12, 2003, 5, 0, ""},
        {"05.12.2003", 5, 12, 2003, 5, 0, ""},
        {"5/12/2003", 5, 12, 2003, 5, 0, ""},
        {"5-12-2003", 5, 12, 2003, 5, 0, ""},
        {"5.12.03", 5, 12, 1980, 5, 1, yearMessage},
        {"32.1.2003", 1, 1, 2003, 3, 1, dayMessage},
        {"0.1.2003", 1, 1, 2003, 3, 1, dayMessage},
        {"1.13.2003", 1, 1, 2003, 3, 1, monthMessage},
        {"", 1, 1, 1980, 2, 1, std::string(dayMessage) + monthMessage + yearMessage},
        {"1.1.1970", 1, 1, 1970, 4, 0, ""},
        {"31.12.1969", 31, 12, 1980, 3, 1, yearMessage},
        {"1.1.2030", 1, 1, 2030, 2, 0, ""},
        {"1.1.2031", 1, 1, 2031, 3, 0, ""},
        {"31.12.9999", 31, 12, 9999, 5, 0, ""},
        {"1.1.10000", 1, 1, 1980, 2, 1, yearMessage},
        // 70000 must not slip through as its 16-bit remainder 4464.
        {"1.1.70000", 1, 1, 1980, 2, 1, yearMessage},
        // The day is not checked against the month: the weekday is that of 3 March 2003.
        {"31.2.2003", 31, 2, 2003, 1, 0, ""},
        {"29.2.2000", 29, 2, 2000, 2, 0, ""},
        // Only the first 14 characters are looked at.
        {"1.1.2003      7", 1, 1, 2003, 3, 0, ""},
        {"1.1.      2003", 1, 1, 2003, 3, 0, ""},
        {"1.1.       2003", 1, 1, 1980, 2, 1, yearMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StreamCapture capture;
        Date d;
        EXPECT_EQ(d.setDate(String(c.text)), c.result);
        EXPECT_EQ(d.getDay(), c.day);
        EXPECT_EQ(d.getMonth(), c.month);
        EXPECT_EQ(d.getYear(), c.year);
        EXPECT_EQ(d.getWeekday(), c.weekday);
        EXPECT_EQ(capture.errors(), c.messages);
    }
}

TEST(DateParse, WeekdayAgreesWithTheSystemCalendar) {
    // The system's own calendar, in UTC so no time zone can move a day.
    for (int year = 1970; year <= 2400; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            // Day 31 is used in short months too: timegm() carries 31 April over to 1 May, and
            // setDate() must give that same weekday.
            for (int day : {1, 13, 28, 31}) {
                std::string text =
                    std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
                std::tm t{};
                t.tm_year = year - 1900;
                t.tm_mon = month - 1;
                t.tm_mday = day;
                t.tm_hour = 12;
                std::time_t seconds = timegm(&t);
                std::tm back{};
                gmtime_r(&seconds, &back);
                // tm_wday counts Sunday as 0, while Date has it as 7.
                int expected = back.tm_wday == 0 ? 7 : back.tm_wday;
                EXPECT_EQ(parsed(text.c_str()).getWeekday(), expected) << text;
            }
        }
    }
}

TEST(DateText, FormatsForCellsKeysAndReports) {
    Date feb = parsed("1.2.1999");
    EXPECT_STREQ(feb.format("yyyymmdd").data(), "19990201");
    // Day and month are unpadded here, whereas the year-first patterns fill both to two digits.
    EXPECT_STREQ(feb.format("dd.mm.yyyy").data(), "1.2.1999");
    EXPECT_STREQ(feb.format("yyyy-mm-dd").data(), "1999-02-01");
    EXPECT_STREQ(feb.format("dd/mm/yyyy").data(), "1/2/1999");
    EXPECT_STREQ(feb.format(String("yyyymmdd")).data(), "19990201");
    Date dec = parsed("5.12.2003");
    EXPECT_STREQ(dec.format("yyyymmdd").data(), "20031205");
    EXPECT_STREQ(dec.toShortText().data(), "5.12.2003");
    // Only the day is padded, with a space to two characters; the month stays as it is, so
    // 25.1.2004 is one character shorter.
    EXPECT_STREQ(dec.toReportText().data(), " 5.12.2003");
    Date late = parsed("25.1.2004");
    EXPECT_STREQ(late.toShortText().data(), "25.1.2004");
    EXPECT_STREQ(late.toReportText().data(), "25.1.2004");
    EXPECT_STREQ(Date(31, 12, 9999).format("yyyymmdd").data(), "99991231");
    // A year below 100 (only from a record) keeps the key at full width.
    EXPECT_STREQ(Date(2, 3, 45).format("yyyymmdd").data(), "00450302");
}

TEST(DateRecord, SevenBytesLittleEndian) {
    const Date d = parsed("5.12.2003");
    // Weekday in two bytes, day in one, month and year in two each: D3 07 is 0x07D3, or 2003. The
    // explicit length is needed because the bytes contain zeros.
    EXPECT_EQ(record(d), std::string("\x05\x00\x05\x0C\x00\xD3\x07", 7));
    EXPECT_EQ(d.saveSize(), 7);
    // Two records back to back show that read() consumes exactly its seven bytes; one more or less
    // would spoil the second date.
    std::istringstream in(record(d) + record(parsed("31.12.9999")), std::ios::binary);
    Date a, b;
    EXPECT_EQ(a.read(in), 1);
    EXPECT_EQ(b.read(in), 1);
    EXPECT_EQ(a.sameDay(d), 1);
    EXPECT_EQ(b.getYear(), 9999);
    EXPECT_EQ(b.getWeekday(), 5);
}

TEST(DateRecord, ShortRecordKeepsTheUnreadFields) {
    // Weekday and day arrive, the month is cut off.
    std::istringstream in(std::string("\x03\x00\x11\x02", 4), std::ios::binary);
    Date d = parsed("5.12.2003");
    // The fourth byte is only half of the month, so the read fails and the month stays 12, not 2,
    // while the weekday and day (0x11 is 17) are already replaced.
    EXPECT_EQ(d.read(in), 0);
    EXPECT_EQ(d.getWeekday(), 3);
    EXPECT_EQ(d.getDay(), 17);
    EXPECT_EQ(d.getMonth(), 12);
    EXPECT_EQ(d.getYear(), 2003);
    std::ostringstream failed;
    failed.setstate(std::ios::badbit);
    EXPECT_EQ(d.write(failed), 0);
}

TEST(DateCompare, WeeksMonthsAndYears) {
    struct Case {
        const char* a;
        const char* b;
        int day, week, month, year;
    };
    // Weeks do not cross a year's end: 31 December 2003 and 1 January 2004 are neighbouring days,
    // Wednesday and Thursday, yet differ. They do cross months, as 30 January and 2 February 2003
    // show. 31 February 2003 shares the week of 3 March but neither its day nor its month, since
    // those compare the stored fields.
    const std::vector<Case> cases = {
        // 1 January 2006 was a Sunday: it joins the following Monday to Sunday.
        {"1.1.2006", "8.1.2006", 0, 1, 1, 1},
        {"8.1.2006", "9.1.2006", 0, 0, 1, 1},
        {"9.1.2006", "15.1.2006", 0, 1, 1, 1},
        {"31.12.2003", "1.1.2004", 0, 0, 0, 0},
        // 2003 began on a Wednesday: Monday 6 January starts the second week.
        {"1.1.2003", "5.1.2003", 0, 1, 1, 1},
        {"5.1.2003", "6.1.2003", 0, 0, 1, 1},
        {"5.12.2003", "05.12.2003", 1, 1, 1, 1},
        {"30.1.2003", "2.2.2003", 0, 1, 0, 1},
        {"3.3.2003", "31.2.2003", 0, 1, 0, 1},
        {"1.1.9999", "3.1.9999", 0, 1, 1, 1},
        {"3.1.9999", "4.1.9999", 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        Date a = parsed(c.a), b = parsed(c.b);
        EXPECT_EQ(a.sameDay(b), c.day);
        EXPECT_EQ(a.sameWeek(b), c.week);
        // The week comparison must give the same answer from either side.
        EXPECT_EQ(b.sameWeek(a), c.week);
        EXPECT_EQ(a.sameMonth(b), c.month);
        EXPECT_EQ(a.sameYear(b), c.year);
    }
}
