#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"

class Entry;

// What the user looks for among the booked entries: a piece of the description, an amount or a
// range of amounts, and a range of dates, each left empty when it does not matter. The texts
// are those typed into the search dialog, in the screen's code page.
//
// - The text is found anywhere in the description, without regard to case or accents in that
//   code page ("cafe" finds "Café", "zaloha" finds "Záloha").
// - An amount is "450", "12.50" (or "12,50"), a range "100..500" (also "100-500"), or an open
//   range "100.." or "..500". Without a sign it is compared with the amount as the sheets show
//   it, income and expense alike (450 finds a payment of 450 as well as an income of 450);
//   with a sign on either bound ("-450", "-500..-100") the direction counts. Amounts compare in
//   whole cents, as they are shown.
// - A date bound is a day ("5.12.2003"), a month ("12.2003") or a year ("2003"), also written
//   "2003-12-05" or "2003-12"; a "from" bound starts at the beginning of that period, a "to"
//   bound ends with its end. Either may be empty. An entry is dated by the date its sheet sorts
//   it by: the due date for a due-date entry, the booking date for the others.
// Bounds given the wrong way round are swapped.
class EntrySearch {
public:
    // A field of the dialog that could not be read.
    enum class Problem { None, Amount, DateFrom, DateTo };

    // One found entry: the searched sheet's place in the caller's list and the entry's index.
    struct Hit {
        int16_t sheet = 0;
        int32_t index = 0;
        bool operator==(const Hit&) const = default;
    };

    // Everything matches until set succeeds.
    EntrySearch() = default;

    // Reads the typed fields; on a problem the search keeps its previous state. The entries'
    // descriptions are bytes of `textPage` (0: the fields' `codePage`).
    Problem set(std::string_view text, std::string_view amount, std::string_view dateFrom,
                std::string_view dateTo, int codePage, int textPage = 0);

    bool matches(const Entry& entry) const;
    // The date the entry's sheet sorts it by.
    static const Date& keyDate(const Entry& entry);

    // Appends a hit for each entry of sheet `sheet` that matches, in index order. `at(i)`
    // answers entry i of `count`.
    template <class At>
    void collect(int16_t sheet, int32_t count, At&& at, std::vector<Hit>& hits) const {
        for (int32_t i = 0; i < count; ++i) {
            if (matches(at(i))) hits.push_back(Hit{sheet, i});
        }
    }
    // The first hit after `from` in the order of `hits` (sheet, then index), wrapping round to
    // the first one; `from` itself only when it is the one hit there is. Index -1 when `hits`
    // is empty.
    static Hit nextAfter(const std::vector<Hit>& hits, Hit from);

    // Pieces of the reading, for the dialog and the tests. An amount in cents (sign kept) and
    // whether it had a sign; false when the text is no amount.
    static bool parseAmount(std::string_view text, int64_t& cents, bool& hasSign);
    // The first or last day of a date bound as yyyymmdd; false when the text is no date bound.
    static bool parseDateBound(std::string_view text, bool upper, int32_t& key);

private:
    std::string foldedText;
    int codePage = 437;
    bool byAmount = false;
    bool signedAmount = false;
    int64_t lowCents = 0;
    int64_t highCents = 0;
    int32_t fromKey = 0;
    int32_t toKey = 99999999;
};
