/*
 * Checks how typed search fields become criteria and which entries those criteria then find. The
 * amount and date parsers are first tried alone on tables of texts. After that, set takes whole
 * searches, and collect or matches applies them to real entries of several kinds. nextAfter is
 * tested apart from this, on a ready list of hits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "format/EntrySearch.h"

namespace {

// Amounts come back as whole cents, with half a cent rounded up: 0.005 gives 1 and 0.004 gives 0.
// The sign is reported apart from the value because +3 and 3 are both 300 cents, yet a search
// treats them differently.
TEST(EntrySearch, AmountTexts) {
    struct Case {
        const char* text;
        bool ok;
        int64_t cents;
        bool hasSign;
    };
    const Case cases[] = {
        {"450", true, 45000, false},  {" 12.5 ", true, 1250, false},
        {"12,50", true, 1250, false}, {"-450", true, -45000, true},
        {"+ 3", true, 300, true},     {"0.005", true, 1, false},
        {"0.004", true, 0, false},    {"7.", true, 700, false},
        {".25", true, 25, false},     {"", false, 0, false},
        {"-", false, 0, false},       {"12a", false, 0, false},
        {"1.2.3", false, 0, false},   {"9999999999999999999", false, 0, false},
    };
    for (const Case& c : cases) {
        int64_t cents = -1;
        bool sign = false;
        EXPECT_EQ(EntrySearch::parseAmount(c.text, cents, sign), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(cents, c.cents) << c.text;
        EXPECT_EQ(sign, c.hasSign) << c.text;
    }
}

// A bound is year * 10000 + month * 100 + day, so comparing the numbers compares the days. The
// second argument picks the end of the period: 12.2003 gives 20031201 with false and 20031231 with
// true.
TEST(EntrySearch, DateBoundsCoverTheirDayMonthOrYear) {
    struct Case {
        const char* text;
        bool ok;
        int32_t from;
        int32_t to;
    };
    const Case cases[] = {
        {"5.12.2003", true, 20031205, 20031205},
        {"05.12.2003", true, 20031205, 20031205},
        {"12.2003", true, 20031201, 20031231},
        {"2.2003", true, 20030201, 20030231},  // a month ends with its 31st, as typed dates may
        {"2003", true, 20030101, 20031231},
        {"2003-12-05", true, 20031205, 20031205},
        {"2003-12", true, 20031201, 20031231},
        {"5/12/2003", true, 20031205, 20031205},
        {"5.12.03", false, 0, 0},  // the year in full
        {"5.12.", false, 0, 0},
        {"13.2003", false, 0, 0},
        {"32.1.2003", false, 0, 0},
        {"0.1.2003", false, 0, 0},
        {"2003-13", false, 0, 0},
        {"yesterday", false, 0, 0},
        {"1.1.1.2003", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t from = -1, to = -1;
        // Whether a text is accepted must not depend on which end is asked for, so both calls
        // share one expected answer.
        EXPECT_EQ(EntrySearch::parseDateBound(c.text, false, from), c.ok) << c.text;
        EXPECT_EQ(EntrySearch::parseDateBound(c.text, true, to), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }
}

// A few bookings of the sheets, and which of them each search finds.
TEST(EntrySearch, FindsByTextAmountAndDate) {
    std::vector<std::unique_ptr<Entry>> entries;
    auto add = [&](std::unique_ptr<Entry> e) { entries.push_back(std::move(e)); };
    add(std::make_unique<CashEntry>(cashEntry("1.12.2003", -450, "Rent December")));     // 0
    add(std::make_unique<CashEntry>(cashEntry("5.12.2003", 450, "Refund of rent")));     // 1
    add(std::make_unique<CashEntry>(cashEntry("31.12.2003", -12.5, "Caf\x82 Sacher")));  // 2
    add(std::make_unique<CashEntry>(cashEntry("2.1.2004", 100.004, "Insurance")));       // 3
    // Booked in June 2003 but due in January 2004, so the date cases below show which of the two
    // dates the search uses.
    auto due = std::make_unique<DueDateEntry>();
    due->setDate(makeDate("1.6.2003"));
    due->setDueDate(makeDate("15.1.2004"));
    due->setAmount(-75);
    due->setDescription("Insurance car");
    add(std::move(due));  // 4
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and E is one.
    auto czech = std::make_unique<CashEntry>(cashEntry("3.1.2004", -1200,
                                                       "Z\xA0loha \x80"
                                                       "EZ"));
    add(std::move(czech));  // 5
    // "řeka" in Kamenicky: 0xA9 is "⌐" in page 437.
    add(std::make_unique<CashEntry>(cashEntry("4.1.2004", -3,
                                              "\xA9"
                                              "eka")));  // 6

    struct Case {
        const char* name;
        const char* text;
        const char* amount;
        const char* from;
        const char* to;
        int page;
        std::vector<int32_t> found;
        int textPage = 0;  // the descriptions' page; 0: `page`
    };
    // Without a sign, amounts are compared by size: 450 finds both -450 and 450, while -450 finds
    // only entry 0. The comparison uses rounded cents, so 100.004 lies inside 50..100. Dates the
    // wrong way round change roles as periods: 2004 to 12.2003 runs from 20031201 to 20041231.
    // Merely swapping the numbers 20040101 and 20031231 would leave only entry 2.
    const Case cases[] = {
        {"nothing asked: everything", "", "", "", "", 437, {0, 1, 2, 3, 4, 5, 6}},
        {"text anywhere, any case", "RENT", "", "", "", 437, {0, 1}},
        {"accent typed or not", "cafe", "", "", "", 437, {2}},
        {"accent typed", "CAF\x90", "", "", "", 437, {2}},
        {"Czech without accents", "zaloha cez", "", "", "", 895, {5}},
        {"Czech with accents", "Z\xA0LOHA", "", "", "", 895, {5}},
        {"Czech letters in their page", "reka", "", "", "", 895, {6}},
        // Typed in English into a file of Czech texts: each folded in its own page.
        {"Czech texts searched in English", "REKA", "", "", "", 437, {6}, 895},
        {"Czech texts searched in English with an accent", "z\xA0loha", "", "", "", 437, {5}, 895},
        {"English texts are not read as Czech", "reka", "", "", "", 437, {}},
        {"the text's blanks at the ends do not count", "  insurance ", "", "", "", 437, {3, 4}},
        {"a text longer than any description", "Rent December and more", "", "", "", 437, {}},
        {"amount without sign: either direction", "", "450", "", "", 437, {0, 1}},
        {"amount with sign", "", "-450", "", "", 437, {0}},
        {"amount with plus sign", "", "+450", "", "", 437, {1}},
        {"amount in cents", "", "12.50", "", "", 437, {2}},
        {"amount as shown, cents rounded", "", "100", "", "", 437, {3}},
        {"range", "", "50..500", "", "", 437, {0, 1, 3, 4}},
        {"range with a hyphen", "", "50 - 100", "", "", 437, {3, 4}},
        {"range the wrong way round", "", "100..50", "", "", 437, {3, 4}},
        {"open range", "", "1000..", "", "", 437, {5}},
        {"signed range", "", "-500..-100", "", "", 437, {0}},
        {"from a day", "", "", "5.12.2003", "", 437, {1, 2, 3, 4, 5, 6}},
        {"up to a month", "", "", "", "12.2003", 437, {0, 1, 2}},
        {"a year", "", "", "2004", "2004", 437, {3, 4, 5, 6}},
        {"due entries by their due date", "", "", "15.1.2004", "15.1.2004", 437, {4}},
        {"dates the wrong way round", "", "", "2004", "12.2003", 437, {0, 1, 2, 3, 4, 5, 6}},
        {"everything at once", "in", "75", "1.2004", "", 437, {4}},
    };
    for (const Case& c : cases) {
        EntrySearch search;
        ASSERT_EQ(search.set(c.text, c.amount, c.from, c.to, c.page, c.textPage),
                  EntrySearch::Problem::None)
            << c.name;
        std::vector<EntrySearch::Hit> hits;
        search.collect(
            3, static_cast<int32_t>(entries.size()),
            [&](int32_t i) -> const Entry& { return *entries[i]; }, hits);
        std::vector<int32_t> found;
        for (const auto& hit : hits) {
            EXPECT_EQ(hit.sheet, 3);
            found.push_back(hit.index);
        }
        // The lists are compared element by element, so the hits must also come in ascending order
        // of index.
        EXPECT_EQ(found, c.found) << c.name;
    }
}

// A failing set must not take over even the fields it could read. The text zzz is readable but
// does not occur in Rent, so matches would turn false if it had been stored.
TEST(EntrySearch, AFieldThatCannotBeReadIsNamedAndTheSearchStaysAsItWas) {
    EntrySearch search;
    ASSERT_EQ(search.set("rent", "", "", "", 437), EntrySearch::Problem::None);
    struct Case {
        const char* amount;
        const char* from;
        const char* to;
        EntrySearch::Problem problem;
    };
    // Two dots alone are refused because a range needs a bound on at least one side; 31.2 lacks
    // its year, and there is no month 00.
    const Case cases[] = {
        {"abc", "", "", EntrySearch::Problem::Amount},
        {"..", "", "", EntrySearch::Problem::Amount},
        {"1..x", "", "", EntrySearch::Problem::Amount},
        {"", "31.2", "", EntrySearch::Problem::DateFrom},
        {"", "", "2003-00", EntrySearch::Problem::DateTo},
    };
    const CashEntry rent = cashEntry("1.12.2003", -450, "Rent");
    for (const Case& c : cases) {
        EXPECT_EQ(search.set("zzz", c.amount, c.from, c.to, 437), c.problem) << c.amount;
        EXPECT_TRUE(search.matches(rent)) << c.amount;
    }
}

// The next hit is the first one strictly behind the given place, by sheet and then by index. The
// place need not be a hit itself: {1, 40} leads to {2, 0}, although sheet 1 has none.
TEST(EntrySearch, NextAfterGoesOnFromAPlaceAndWrapsRound) {
    using Hit = EntrySearch::Hit;
    const std::vector<Hit> hits = {{0, 3}, {0, 9}, {2, 0}, {3, 5}};
    struct Case {
        Hit from;
        Hit next;
    };
    const Case cases[] = {
        {{0, 0}, {0, 3}},  {{0, 3}, {0, 9}}, {{0, 5}, {0, 9}}, {{0, 9}, {2, 0}},
        {{1, 40}, {2, 0}}, {{3, 5}, {0, 3}}, {{3, 9}, {0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntrySearch::nextAfter(hits, c.from), c.next)
            << c.from.sheet << "/" << c.from.index;
    }
    // A single hit is its own successor after wrapping round. The parentheses around the expected
    // value keep the macro from splitting it at the comma inside the braces.
    EXPECT_EQ(EntrySearch::nextAfter({{1, 2}}, Hit{1, 2}), (Hit{1, 2}));
    // With no hits there is nothing to wrap to, and index -1 says so.
    EXPECT_EQ(EntrySearch::nextAfter({}, Hit{1, 2}).index, -1);
}

}  // namespace
