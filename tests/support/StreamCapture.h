#pragma once

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

// The capturing classes of the tests. What the code under test writes to std::cerr or std::clog
// goes into a buffer reserved up front, so capturing never allocates, even while a test makes
// every allocation fail. Output past 64 KiB is cut.

// A stream buffer that keeps what is written to it, up to the space it reserved.
class CaptureBuffer : public std::streambuf {
public:
    CaptureBuffer() { collected.reserve(1 << 16); }
    const std::string& text() const { return collected; }
    void clear() { collected.clear(); }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof() && collected.size() < collected.capacity()) {
            collected.push_back(static_cast<char>(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const size_t room = collected.capacity() - collected.size();
        collected.append(s, std::min(static_cast<size_t>(n), room));
        return n;
    }

private:
    std::string collected;
};

// Sends one stream into a CaptureBuffer while it lives. Afterwards the stream writes where it
// wrote before, with its error state cleared.
class OneStreamCapture {
public:
    explicit OneStreamCapture(std::ostream& stream) : target(stream), old(stream.rdbuf(&buffer)) {}
    ~OneStreamCapture() {
        target.rdbuf(old);
        target.clear();
    }
    OneStreamCapture(const OneStreamCapture&) = delete;
    OneStreamCapture& operator=(const OneStreamCapture&) = delete;

    std::string text() const { return buffer.text(); }
    void clear() { buffer.clear(); }

private:
    CaptureBuffer buffer;
    std::ostream& target;
    std::streambuf* old;
};

// What is written to std::cerr (the error reports).
class ErrorCapture : public OneStreamCapture {
public:
    ErrorCapture() : OneStreamCapture(std::cerr) {}
};

// What is written to std::clog (the log lines and movement diagnostics).
class LogCapture : public OneStreamCapture {
public:
    LogCapture() : OneStreamCapture(std::clog) {}
};

// Both streams at once, kept apart.
class StreamCapture {
public:
    std::string errors() const { return err.text(); }
    std::string logged() const { return log.text(); }
    void clear() {
        err.clear();
        log.clear();
    }

private:
    ErrorCapture err;
    LogCapture log;
};
