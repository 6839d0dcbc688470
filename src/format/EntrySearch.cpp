/*
 * Turns typed search fields into bounds and tests entries against them. The set method parses
 * amounts into whole cents and dates into year-month-day numbers, and folds the text; matches then
 * brings an entry's values into the same forms and compares them as integers and bytes. A
 * successful set must come before matches for typed criteria to take effect. Stepping through a
 * finished hit list is left to nextAfter, which uses none of that state.
 */
#include "format/EntrySearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "format/DueDateEntry.h"
#include "format/Entry.h"
#include "foundation/CodePage.h"
#include "foundation/TextFold.h"

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The two bounds of a range text; false when it is a single value.
bool splitRange(std::string_view text, std::string_view& low, std::string_view& high) {
    // Two dots are looked for before hyphens, so "-500..-100" splits into -500 and -100. A side
    // may come out empty, as in "100..", which set treats as open.
    if (const size_t dots = text.find(".."); dots != std::string_view::npos) {
        low = trimmed(text.substr(0, dots));
        high = trimmed(text.substr(dots + 2));
        return true;
    }
    // A hyphen after a digit joins two amounts ("100-500", "100 - 500"); one in front is a
    // sign.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '-') continue;
        const std::string_view before = trimmed(text.substr(0, i));
        // In "-100-500" the first hyphen is never tested and the second follows a digit, giving
        // -100 and 500. "100--500" splits at its first hyphen and leaves -500 as the upper text.
        if (!before.empty() && isDigit(before.back())) {
            low = before;
            high = trimmed(text.substr(i + 1));
            return true;
        }
    }
    return false;
}

int32_t keyOf(const Date& date) {
    // 5.12.2003 becomes 20031205, so comparing two keys compares the dates. parseDateBound builds
    // its bounds in the same form.
    return date.getYear() * 10000 + date.getMonth() * 100 + date.getDay();
}

int64_t centsOf(double amount) {
    // Beyond this no amount a sheet shows has cents; it also keeps llround defined.
    constexpr double kLimit = 9.0e16;
    const double cents = std::clamp(amount * 100.0, -kLimit, kLimit);
    // Rounding is needed because 19.99 * 100.0 falls just under 1999 in binary and plain
    // truncation would give 1998.
    return std::llround(cents);
}

}  // namespace

// The whole text has to be used up, and cents is written only on success, while hasSign is set
// either way. "-12,345" gives whole 12, fraction 34 and next 5, so -1235.
bool EntrySearch::parseAmount(std::string_view text, int64_t& cents, bool& hasSign) {
    text = trimmed(text);
    hasSign = false;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        hasSign = true;
        negative = text.front() == '-';
        text = trimmed(text.substr(1));
    }
    int64_t whole = 0;
    size_t i = 0;
    size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
        // Tested before each digit is added, this keeps whole near 10^15 at most, so the later
        // multiplication by 100 stays within 64 bits.
        if (whole > 100000000000000) return false;  // beyond any amount a sheet holds
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t fraction = 0;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        // Cents, rounded from any further digits.
        int places = 0;
        int next = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
            if (places < 2) {
                fraction = fraction * 10 + (text[i] - '0');
            } else if (places == 2) {
                next = text[i] - '0';
            }
            ++places;
        }
        while (places < 2) {
            fraction *= 10;
            ++places;
        }
        // Only the third decimal place decides. The fraction may reach 100, which carries by
        // itself: "0.995" gives 0 * 100 + 100 cents.
        if (next >= 5) ++fraction;
    }
    // Digits on either side of the separator count, so ".5" and "5." are both amounts, but a lone
    // "." is not.
    if (digits == 0 || i != text.size()) return false;
    cents = whole * 100 + fraction;
    if (negative) cents = -cents;
    return true;
}

bool EntrySearch::parseDateBound(std::string_view text, bool upper, int32_t& key) {
    text = trimmed(text);
    int parts[3] = {0, 0, 0};
    size_t sizes[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (count < 3) {
        const size_t start = i;
        int value = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (i - start >= 4) return false;
            value = value * 10 + (text[i] - '0');
        }
        // An empty part is refused, so "2003-" fails here once its hyphen has been passed.
        if (i == start) return false;
        parts[count] = value;
        sizes[count] = i - start;
        ++count;
        if (i == text.size()) break;
        if (text[i] != '.' && text[i] != '/' && text[i] != '-') return false;
        ++i;
    }
    if (i != text.size()) return false;
    int day = 0, month = 0, year = 0;
    if (sizes[0] == 4) {
        // Year first: 2003, 2003-12, 2003-12-05.
        year = parts[0];
        month = count > 1 ? parts[1] : 0;
        day = count > 2 ? parts[2] : 0;
    } else {
        // Day first, as the sheets show dates: 5.12.2003, 12.2003; the year written in full.
        year = parts[count - 1];
        if (sizes[count - 1] != 4) return false;
        month = count > 1 ? parts[count - 2] : 0;
        day = count > 2 ? parts[0] : 0;
    }
    // A month or day left out is still 0 at this point and allowed; a typed 0 is refused, which is
    // why count is consulted.
    if (year < 1 || month > 12 || day > 31 || (count > 1 && month < 1) || (count > 2 && day < 1)) {
        return false;
    }
    // "2003" becomes 20030101 as a lower bound and 20031231 as an upper one.
    if (month == 0) month = upper ? 12 : 1;
    // A month's end is its 31st: a sheet keeps a date such as 31.2. as it was typed.
    if (day == 0) day = upper ? 31 : 1;
    key = year * 10000 + month * 100 + day;
    return true;
}

// Everything is parsed into locals and the members are assigned only at the end, so a refused
// field leaves the previous search in force.
EntrySearch::Problem EntrySearch::set(std::string_view text, std::string_view amount,
                                      std::string_view dateFrom, std::string_view dateTo, int page,
                                      int textPage) {
    bool withAmount = false;
    bool withSign = false;
    int64_t low = INT64_MIN;
    int64_t high = INT64_MAX;
    amount = trimmed(amount);
    if (!amount.empty()) {
        withAmount = true;
        std::string_view lowText, highText;
        bool lowSign = false, highSign = false;
        if (splitRange(amount, lowText, highText)) {
            if (lowText.empty() && highText.empty()) return Problem::Amount;
            if (!lowText.empty() && !parseAmount(lowText, low, lowSign)) return Problem::Amount;
            if (!highText.empty() && !parseAmount(highText, high, highSign)) return Problem::Amount;
        } else {
            if (!parseAmount(amount, low, lowSign)) return Problem::Amount;
            high = low;
        }
        withSign = lowSign || highSign;
        // Bounds typed in falling order are accepted: "-100..-500" becomes -50000 to -10000 cents.
        if (low > high) std::swap(low, high);
    }
    int32_t from = 0;
    int32_t to = 99999999;
    if (!trimmed(dateFrom).empty() && !parseDateBound(dateFrom, false, from))
        return Problem::DateFrom;
    if (!trimmed(dateTo).empty() && !parseDateBound(dateTo, true, to)) return Problem::DateTo;
    if (from > to) {
        // Swapped, each bound keeps its own period: "2004" to "2003" is all of both years.
        int32_t lowKey = 0, highKey = 0;
        // Crossed bounds mean both texts were given and have parsed, since an empty one leaves 0
        // or 99999999, so these calls cannot fail. "2004" to "2003" becomes 20030101 to 20041231.
        parseDateBound(dateTo, false, lowKey);
        parseDateBound(dateFrom, true, highKey);
        from = lowKey;
        to = highKey;
    }

    // The typed text folded as typed, then put into the entries' page, whose folding the
    // descriptions take; a letter that page lacks (a zero byte) is in no description.
    if (textPage == 0) textPage = page;
    codePage = textPage;
    foldedText = CodePage::convert(page, textPage, TextFold::fold(page, trimmed(text)), '\0');
    byAmount = withAmount;
    signedAmount = withSign;
    lowCents = low;
    highCents = high;
    fromKey = from;
    toKey = to;
    return Problem::None;
}

const Date& EntrySearch::keyDate(const Entry& entry) {
    if (const auto* due = dynamic_cast<const DueDateEntry*>(&entry)) return due->getDueDate();
    return entry.getDate();
}

bool EntrySearch::matches(const Entry& entry) const {
    const int32_t key = keyOf(keyDate(entry));
    if (key < fromKey || key > toKey) return false;
    if (byAmount) {
        int64_t cents = centsOf(entry.getAmount());
        // Without a typed sign the size alone counts, so "50" finds both 50.00 and -50.00; "+50"
        // finds only the positive one.
        if (!signedAmount && cents < 0) cents = -cents;
        if (cents < lowCents || cents > highCents) return false;
    }
    if (foldedText.empty()) return true;
    const String& description = entry.getDescription();
    const auto length = static_cast<size_t>(description.length());
    if (length < foldedText.size()) return false;
    const TextFold::Table& folding = TextFold::table(codePage);
    // Bytes are read as unsigned because they index the folding table; a character above 127 could
    // otherwise be a negative index.
    const auto* text = reinterpret_cast<const unsigned char*>(description.data());
    const auto* wanted = reinterpret_cast<const unsigned char*>(foldedText.data());
    const size_t n = foldedText.size();
    for (size_t start = 0; start + n <= length; ++start) {
        size_t k = 0;
        while (k < n && folding[text[start + k]] == wanted[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

// The hits must be sorted by sheet and then index, as the first one past the given position is
// taken. That position need not be a hit itself. Past the last hit the search wraps to the first,
// and an empty list gives index -1.
EntrySearch::Hit EntrySearch::nextAfter(const std::vector<Hit>& hits, Hit from) {
    if (hits.empty()) return Hit{0, -1};
    const auto after = std::find_if(hits.begin(), hits.end(), [&](const Hit& hit) {
        return hit.sheet > from.sheet || (hit.sheet == from.sheet && hit.index > from.index);
    });
    return after == hits.end() ? hits.front() : *after;
}
