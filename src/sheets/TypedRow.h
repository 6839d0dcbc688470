#pragma once

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/String.h"
#include "sheets/TypedInput.h"

// The cells of a typed row read against the texts the row showed for its entry: a cell that
// still shows its text keeps the entry's value as stored (a 31.2.2003 read from a file, more
// cents than a cell shows), every other cell is checked as new input. The first cell without a
// valid value fills the refusal; each reading answers false then.
class TypedRow {
public:
    // `typed` and `shown` (null for the new row) hold a text per column; `headerSlots` names
    // the columns in a refusal.
    TypedRow(const String* typed, const String* shown, const int16_t* headerSlots,
             InputRefusal& refused)
        : typed(typed), shown(shown), headerSlots(headerSlots), refused(refused) {}

    bool unchanged(int16_t column) const;
    bool date(int16_t column, const Date& stored, Date& value);
    bool amount(int16_t column, bool allowSign, double stored, double& value);
    bool wholeNumber(int16_t column, long largest, long stored, long& value);
    // What a row with both amounts means: one of them wins, or the row is refused (the cursor
    // on the right one of the two cells).
    enum class Both { inWins, outWins, refused };
    // Income and expense (or withdrawal and deposit) as one signed amount, `out` counting
    // negative. Both unchanged keep `stored`.
    bool inOrOut(int16_t inColumn, int16_t outColumn, Both both, double stored, double& value);

private:
    bool accept(TypedInput::Problem problem, int16_t column, long largest = 255);

    const String* typed;
    const String* shown;
    const int16_t* headerSlots;
    InputRefusal& refused;
};
