#pragma once

#include <cstdint>
#include <fstream>
// Included here so that a global LogCollector is always built after the standard streams.
#include <iostream>
#include <streambuf>

#include "foundation/String.h"
#include "foundation/Validated.h"

// Sends the standard error and log streams into a log file for the life of the object. The file
// is emptied when opened, so the log holds the diagnostics of the current run only, and the
// terminal the program was started from gets none of them. The program builds exactly one,
// before anything writes to std::cerr.
class LogCollector : public Validated {
public:
    // `fileName` may name a directory part with '/' or '\' separators; a missing directory is
    // created. A non-zero `target` redirects the error stream at once (the program passes 2).
    LogCollector(const char* fileName, int16_t target);
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    // Re-attaches std::cerr and std::clog to the log file and writes the time-stamped header.
    // Result 0.
    int16_t redirectOutput(int16_t target);

    // The time-stamp line of the header for the current local time (without the line end).
    static String timeStamp();

private:
    String fileName;
    std::ofstream stream;
    std::streambuf* previous = nullptr;
    std::streambuf* previousLog = nullptr;
};
