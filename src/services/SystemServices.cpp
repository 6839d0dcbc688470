#include "services/SystemServices.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "services/HeapBudget.h"

int16_t createDirectory(const String& path) {
    // The directory is made with mkdir(2) directly: the path never passes through a command
    // interpreter, so no character in it can change what is run.
    std::cerr << "mkdir " << path.data() << std::endl;
    if (::mkdir(path.data(), 0777) == 0) return 0;
    const int error = errno;
    // An existing directory is the ordinary "cannot make it" answer of mkdir, without a
    // message of our own.
    if (error == EEXIST) return 1;
    std::cerr << "createDirectory(...) : error creating directory " << path.data()
              << "\n\t\treturn error number = " << error << std::endl;
    std::clog << "createDirectory(...) : error creating directory " << path.data()
              << "\n\t\treturn error number = " << error << std::endl;
    return static_cast<int16_t>(-error);
}

namespace {

std::string rightAligned(std::string text, int16_t width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string amountText(double value, int16_t width) {
    char digits[512];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string text = digits;
    // A value that rounds to zero carries no sign: -0.001 is 0.00, not -0.00.
    if (text == "-0.00") text = "0.00";
    return rightAligned(text, width);
}

void copyOut(const std::string& text, char* buffer, std::size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return;
    std::size_t n = text.size() < bufferSize - 1 ? text.size() : bufferSize - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

String floatToText(double value, int16_t width) {
    return String(amountText(value, width).c_str());
}

void floatToText(double value, char* buffer, std::size_t bufferSize, int16_t width) {
    copyOut(amountText(value, width), buffer, bufferSize);
}

String intToText(int16_t value, int16_t width) {
    return String(rightAligned(std::to_string(value), width).c_str());
}

void intToText(int16_t value, char* buffer, std::size_t bufferSize, int16_t width) {
    copyOut(rightAligned(std::to_string(value), width), buffer, bufferSize);
}

uint32_t checkFreeHeap() {
    const std::size_t free = heapBytesFree();
    return free > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(free);
}

uint32_t reportFreeHeap(const char* title) {
    const uint32_t free = checkFreeHeap();
    const char* name = title ? title : "";
    std::cerr << "---- " << name << " --------------------------------------------\n"
              << "Free far heap is: " << free << " bytes" << std::endl;
    std::clog << "---- " << name << " --------------------------------------------\n"
              << "Free far heap is: " << free << " bytes" << std::endl;
    return free;
}
