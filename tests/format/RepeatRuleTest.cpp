#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "format/RepeatRule.h"

namespace {

using Unit = RepeatRule::Unit;

std::string text(const Date& date) {
    return date.toShortText().data();
}

// The dates a rule set on `start` gives, one after the other, up to `count` of them.
std::vector<std::string> walk(const RepeatRule& rule, const char* start, int count) {
    std::vector<std::string> dates;
    Date at = makeDate(start);
    for (int i = 0; i < count; ++i) {
        Date next;
        if (!rule.next(at, next)) break;
        dates.push_back(text(next));
        at = next;
    }
    return dates;
}

TEST(RepeatRule, StepsKeepTheDayAndTheMonthEnds) {
    struct Case {
        const char* start;
        int16_t every;
        Unit unit;
        const char* until;  // "" none
        std::vector<std::string> expected;
        bool ends = false;  // no date after the expected ones
    };
    const Case cases[] = {
        {"28.12.2003", 3, Unit::day, "", {"31.12.2003", "3.1.2004", "6.1.2004"}},
        {"27.2.2004", 1, Unit::day, "", {"28.2.2004", "29.2.2004", "1.3.2004"}},
        {"27.2.2003", 1, Unit::day, "", {"28.2.2003", "1.3.2003"}},
        {"25.12.2003", 2, Unit::week, "", {"8.1.2004", "22.1.2004"}},
        // The 31st goes to each month's last day and back to the 31st.
        {"31.1.2003", 1, Unit::month, "", {"28.2.2003", "31.3.2003", "30.4.2003", "31.5.2003"}},
        {"31.1.2004", 1, Unit::month, "", {"29.2.2004", "31.3.2004"}},
        // The 30th stays the 30th where the month has one.
        {"30.1.2003", 1, Unit::month, "", {"28.2.2003", "30.3.2003", "30.4.2003"}},
        // A month end other than the 31st keeps the month ends.
        {"30.4.2003", 1, Unit::month, "", {"31.5.2003", "30.6.2003", "31.7.2003"}},
        {"28.2.2003", 1, Unit::month, "", {"31.3.2003", "30.4.2003"}},
        {"15.11.2003", 3, Unit::month, "", {"15.2.2004", "15.5.2004", "15.8.2004"}},
        {"10.12.2003", 14, Unit::month, "", {"10.2.2005", "10.4.2006"}},
        // Leap days: the last day of February in the years without one.
        {"29.2.2004", 1, Unit::year, "", {"28.2.2005", "28.2.2006", "28.2.2007", "29.2.2008"}},
        {"29.2.1996", 4, Unit::year, "", {"29.2.2000", "29.2.2004"}},
        {"28.2.2097", 7, Unit::year, "", {"29.2.2104", "28.2.2111"}},
        {"29.2.2096", 4, Unit::year, "", {"28.2.2100", "29.2.2104"}},
        // Until-dates: the last date that falls on it is given, none after it.
        {"1.1.2004", 1, Unit::month, "1.3.2004", {"1.2.2004", "1.3.2004"}, true},
        {"1.1.2004", 1, Unit::month, "29.2.2004", {"1.2.2004"}, true},
        {"1.1.2004", 1, Unit::week, "14.1.2004", {"8.1.2004"}, true},
        {"1.1.2004", 1, Unit::year, "31.12.2004", {}, true},
        // The last year a date may have ends every rule.
        {"15.6.9999", 1, Unit::year, "", {}, true},
        {"15.7.9999", 6, Unit::month, "", {}, true},
        {"28.12.9999", 1, Unit::week, "", {}, true},
        {"30.12.9999", 1, Unit::day, "", {"31.12.9999"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " every " + std::to_string(c.every) + " " +
                     RepeatRule::unitName(c.unit) + " until " + c.until);
        const RepeatRule rule = RepeatRule::repeating(makeDate(c.start), c.every, c.unit,
                                                      *c.until ? makeDate(c.until) : Date());
        EXPECT_EQ(walk(rule, c.start, static_cast<int>(c.expected.size()) + (c.ends ? 1 : 0)),
                  c.expected);
    }
}

TEST(RepeatRule, NextGivesTheWeekdayAndNothingWithoutARepeat) {
    const RepeatRule rule = RepeatRule::repeating(makeDate("31.12.2003"), 1, Unit::month);
    Date next;
    ASSERT_TRUE(rule.next(makeDate("31.12.2003"), next));
    EXPECT_EQ(next, Date(31, 1, 2004));
    EXPECT_EQ(next.getWeekday(), 6);  // a Saturday
    RepeatRule once;
    EXPECT_FALSE(once.repeats());
    EXPECT_TRUE(once.empty());
    EXPECT_FALSE(once.next(makeDate("1.1.2004"), next));
    // A day stored past the month's end (31.2.2003 is 3 March) steps on from where it lies.
    RepeatRule daily = RepeatRule::repeating(makeDate("1.1.2003"), 1, Unit::day);
    ASSERT_TRUE(daily.next(Date(31, 2, 2003), next));
    EXPECT_EQ(text(next), "4.3.2003");
}

TEST(RepeatRule, PackedItemsReadBackAndBadOnesAreRefused) {
    RepeatRule rule =
        RepeatRule::repeating(makeDate("31.1.2004"), 2, Unit::month, makeDate("31.12.2005"));
    rule.payInto = RepeatRule::PayInto::bank;
    rule.onDueDate = true;
    const std::string bytes = rule.pack();
    ASSERT_EQ(bytes.size(), RepeatRule::packedSize);
    EXPECT_EQ(toHex(bytes), "02 00 03 1F 1F 0C D5 07 02 01");
    RepeatRule read;
    ASSERT_TRUE(RepeatRule::unpack(bytes, read));
    EXPECT_EQ(read, rule);
    EXPECT_TRUE(read.hasUntil());

    RepeatRule choiceOnly;
    choiceOnly.payInto = RepeatRule::PayInto::card;
    EXPECT_FALSE(choiceOnly.empty());
    ASSERT_TRUE(RepeatRule::unpack(choiceOnly.pack(), read));
    EXPECT_EQ(read, choiceOnly);
    EXPECT_FALSE(read.repeats());

    struct Bad {
        const char* why;
        std::string bytes;
    };
    const Bad bad[] = {
        {"short", bytes.substr(0, 9)},
        {"unit 5", hexBytes("01 00 05 01 00 00 00 00 00 00")},
        {"every 0", hexBytes("00 00 01 01 00 00 00 00 00 00")},
        {"every 1000", hexBytes("E8 03 01 01 00 00 00 00 00 00")},
        {"day 32", hexBytes("01 00 03 20 00 00 00 00 00 00")},
        {"until month 13", hexBytes("01 00 03 01 01 0D D4 07 00 00")},
        {"pay into 4", hexBytes("01 00 03 01 00 00 00 00 04 00")},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        RepeatRule kept = rule;
        EXPECT_FALSE(RepeatRule::unpack(b.bytes, kept));
        EXPECT_EQ(kept, rule);
    }
}

TEST(RepeatRule, UnitNamesGoBothWays) {
    for (Unit unit : {Unit::day, Unit::week, Unit::month, Unit::year}) {
        ASSERT_NE(RepeatRule::unitName(unit), nullptr);
        EXPECT_EQ(RepeatRule::unitOf(RepeatRule::unitName(unit)), unit);
    }
    EXPECT_EQ(RepeatRule::unitName(Unit::none), nullptr);
    EXPECT_EQ(RepeatRule::unitOf("fortnight"), Unit::none);
}

}  // namespace
