/*
 * Adds up the size of one undo step: the object itself, both file texts and both lists of values.
 */
#include "app/PersonalSettingsChange.h"

std::size_t PersonalSettingsChange::bytes() const {
    std::size_t total = sizeof(*this) + static_cast<std::size_t>(change.beforeText.length()) +
                        static_cast<std::size_t>(change.afterText.length());
    for (const auto* values : {&change.before, &change.after}) {
        // An empty value still counts one.
        for (const String& value : *values) total += static_cast<std::size_t>(value.length()) + 1;
    }
    return total;
}
