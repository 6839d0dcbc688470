#pragma once

#include <iostream>

// Writes a diagnostic that belongs on both the error stream and the log stream, its parts one
// after the other and then a line end and a flush; once only when the two lead to the same
// place, as in the program, where both go into errors.log. Nothing is allocated on the way:
// these lines are written when memory has run out, too.
template <class... Parts>
void reportOnBothStreams(const Parts&... parts) {
    (std::cerr << ... << parts) << std::endl;
    if (std::clog.rdbuf() != std::cerr.rdbuf()) (std::clog << ... << parts) << std::endl;
}
