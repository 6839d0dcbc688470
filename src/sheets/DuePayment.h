#pragma once

#include <cstdint>
#include <vector>

#include "format/RepeatRule.h"
#include "format/SheetKinds.h"
#include "foundation/Date.h"

class DueDate;
class NavigateSheet;
class SheetBook;

// Paying a due entry: the payment is booked into the sheet its rule names (its amount and text,
// dated today or on the due date, as the rule says), and the entry goes to its next due date
// when it repeats, else it is removed. Also the rule of an entry set and changed, and the list
// of what falls due.
class DuePayment {
public:
    struct Outcome {
        bool paid = false;
        // The sheet the payment went into and the place of the booked entry there.
        NavigateSheet* sheet = nullptr;
        int32_t bookedIndex = -1;
        // Where the due entry stands now when it repeats; -1 when it was removed.
        int32_t dueIndex = -1;
    };

    // Pays due entry `index` of the book's due-date sheet into the sheet its rule names. Not
    // paid (nothing changed) when there is no such entry, its sheet is not chosen yet
    // (RepeatRule::PayInto::notChosen) or that sheet refused the booking (it is full).
    static Outcome pay(SheetBook& book, int16_t index, const Date& today);

    // The sheet a rule pays into; null when it is not chosen.
    static NavigateSheet* sheetOf(SheetBook& book, RepeatRule::PayInto into);

    // Gives due entry `index` the rule (its due date stays); false when there is no such entry
    // or no memory for the change.
    static bool setRule(DueDate& sheet, int16_t index, const RepeatRule& rule);

    // The entries that fall due up to the day `untilDay` (days since 1 January 1970), the
    // overdue ones included, in due-date order.
    static std::vector<int16_t> dueUpTo(const DueDate& sheet, int64_t untilDay);
};
