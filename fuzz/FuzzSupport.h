#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

// Where the diagnostics of the code under test (meant for errors.log) are written: formatted as
// in the program, kept off the fuzzer's output, emptied for each input.
inline std::ostringstream& diagnostics() {
    static auto* sink = new std::ostringstream();
    return *sink;
}

// A file of this process's own, for the readers that take a file name.
inline const std::string& scratchPath(const char* suffix) {
    static const std::string path = [suffix] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/vellicor-fuzz-" +
               std::to_string(::getpid()) + suffix;
    }();
    return path;
}

inline void writeScratch(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A broken expectation: report it and stop, so libFuzzer keeps the input as a finding.
#define FUZZ_EXPECT(condition)                                                                  \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "fuzz expectation failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                             \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
