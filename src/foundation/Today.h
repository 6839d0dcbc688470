#pragma once

#include <cstdint>

#include "foundation/Date.h"

// Today's date: the clock's, or the one $VELLICOR_TODAY (YYYY-MM-DD) names when it is set and
// is a date, so that scripted runs and tests see the same day each time.
class Today {
public:
    // Days since 1 January 1970.
    static int64_t dayNumber();
    // The same as a date (with its weekday).
    static Date date();
    // The date of a day number (days since 1 January 1970).
    static Date dateOfDay(int64_t dayNumber);
};
