#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

// Keeps the diagnostics of the code under test (meant for errors.log) off the fuzzer's output;
// they are still formatted, so the code that writes them runs as in the program.
class QuietStreams {
public:
    QuietStreams()
        : savedErr(std::cerr.rdbuf(sink.rdbuf())),
          savedLog(std::clog.rdbuf(sink.rdbuf())),
          savedOut(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietStreams() {
        std::cerr.rdbuf(savedErr);
        std::clog.rdbuf(savedLog);
        std::cout.rdbuf(savedOut);
    }
    QuietStreams(const QuietStreams&) = delete;
    QuietStreams& operator=(const QuietStreams&) = delete;

private:
    std::ostringstream sink;
    std::streambuf* savedErr;
    std::streambuf* savedLog;
    std::streambuf* savedOut;
};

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
