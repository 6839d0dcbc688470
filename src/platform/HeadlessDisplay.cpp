/*
 * Appends titles to the log, reopening it each time; unset or empty, nothing is written.
 */
#include "platform/HeadlessDisplay.h"

#include <cstdlib>
#include <fstream>

void HeadlessDisplay::setTitle(const std::string& title) {
    const char* log = std::getenv("VELLICOR_TITLE_LOG");
    if (!log || !*log) return;
    std::ofstream out(log, std::ios::app);
    out << title << '\n';
}
