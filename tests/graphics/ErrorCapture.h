#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Collects what the code under test writes to std::cerr while it lives.
class ErrorCapture {
public:
    ErrorCapture() : old(std::cerr.rdbuf(buffer.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf(old); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::string text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* old;
};
