#pragma once

#include <iostream>
#include <streambuf>
#include <string>

// Collects what the code under test writes to std::cerr and std::clog while it lives. The
// buffers are reserved up front so that capturing never allocates, even while a test makes
// every allocation fail.
class StreamCapture {
public:
    StreamCapture() : oldErr(std::cerr.rdbuf(&err)), oldLog(std::clog.rdbuf(&log)) {}
    ~StreamCapture() {
        std::cerr.rdbuf(oldErr);
        std::clog.rdbuf(oldLog);
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::string errors() const { return err.text; }
    std::string logged() const { return log.text; }
    void clear() {
        err.text.clear();
        log.text.clear();
    }

private:
    struct Collector : std::streambuf {
        Collector() { text.reserve(1 << 16); }
        int_type overflow(int_type c) override {
            if (c != traits_type::eof() && text.size() < text.capacity()) {
                text.push_back(static_cast<char>(c));
            }
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(s[i]));
            return n;
        }
        std::string text;
    };

    Collector err;
    Collector log;
    std::streambuf* oldErr;
    std::streambuf* oldLog;
};
