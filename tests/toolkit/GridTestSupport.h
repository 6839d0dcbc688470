#pragma once

#include <iostream>
#include <streambuf>
#include <string>

// Collects what is written to a diagnostic stream while it lives, into a fixed buffer, so that
// it keeps working while the tests make every allocation fail. Longer output is cut.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream) : target(stream) {
        old = target.rdbuf(&buffer);
    }
    ~StreamCapture() { target.rdbuf(old); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;
    std::string text() const { return buffer.text(); }

private:
    class FixedBuffer : public std::streambuf {
    public:
        FixedBuffer() { setp(chars, chars + sizeof chars); }
        std::string text() const { return std::string(pbase(), pptr()); }

    private:
        char chars[8192];
    };

    std::ostream& target;
    FixedBuffer buffer;
    std::streambuf* old;
};

// The grid's movement diagnostics and the "already destroyed" lines go to std::clog.
class LogCapture : public StreamCapture {
public:
    LogCapture() : StreamCapture(std::clog) {}
};

class QuietErrors : public StreamCapture {
public:
    QuietErrors() : StreamCapture(std::cerr) {}
};
