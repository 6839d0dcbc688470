/*
 * Puts the liveness check and its report in one place; a null message prints as empty.
 */
#include "foundation/Validated.h"

#include <iostream>

#include "foundation/Diagnostics.h"

int16_t Validated::checkValid(const char* message) const {
    if (isValid() == 1) return 1;
    reportDestroyed(message);
    return 0;
}

void Validated::reportDestroyed(const char* message) {
    reportOnBothStreams(message ? message : "");
}
