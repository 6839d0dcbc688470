/*
 * Takes the day from the environment variable when it holds a real date and otherwise from the
 * system clock, as a count of days that is then converted to a Date.
 */
#include "foundation/Today.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int64_t Today::dayNumber() {
    if (const char* text = std::getenv("VELLICOR_TODAY")) {
        int year = 0;
        unsigned month = 0, day = 0;
        if (std::sscanf(text, "%d-%u-%u", &year, &month, &day) == 3) {
            const std::chrono::year_month_day date{
                std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
            // Numbers that scan but name no real day, such as 2023-02-30, fall through to the
            // clock.
            if (date.ok()) return std::chrono::sys_days(date).time_since_epoch().count();
        }
    }
    return static_cast<int64_t>(std::time(nullptr) / 86400);
}

Date Today::date() {
    return dateOfDay(dayNumber());
}

Date Today::dateOfDay(int64_t dayNumber) {
    const std::chrono::year_month_day ymd{
        std::chrono::sys_days(std::chrono::days(static_cast<int32_t>(dayNumber)))};
    return Date(static_cast<uint8_t>(static_cast<unsigned>(ymd.day())),
                static_cast<int16_t>(static_cast<unsigned>(ymd.month())),
                static_cast<int16_t>(static_cast<int>(ymd.year())));
}
