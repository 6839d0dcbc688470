#include "services/SystemServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "foundation/Diagnostics.h"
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
    reportOnBothStreams("createDirectory(...) : error creating directory ", path.data(),
                        "\n\t\treturn error number = ", error);
    return static_cast<int16_t>(-error);
}

namespace {

std::string rightAligned(std::string text, int16_t width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

// The "%.2f" text of the value: std::to_chars gives the same correctly rounded digits as
// printf does (in the default rounding mode) at a fraction of its cost. Result: the length,
// at most 316 characters (the largest double has 309 digits).
std::size_t fixedTwoDecimals(double value, char* digits, std::size_t size) {
    const std::to_chars_result made =
        std::to_chars(digits, digits + size, value, std::chars_format::fixed, 2);
    std::size_t n = 0;
    if (made.ec == std::errc()) {
        n = static_cast<std::size_t>(made.ptr - digits);
    } else {
        const int printed = std::snprintf(digits, size, "%.2f", value);
        n = printed < 0 ? 0 : std::min(static_cast<std::size_t>(printed), size - 1);
    }
    // A value that rounds to zero carries no sign: -0.001 is 0.00, not -0.00.
    if (n == 5 && std::memcmp(digits, "-0.00", 5) == 0) {
        std::memmove(digits, digits + 1, 4);
        n = 4;
    }
    return n;
}

// The amount right-aligned in `width` into `out` (`size` bytes, zero-terminated, cut to fit);
// the length of the whole text, which may exceed what fitted.
std::size_t amountInto(double value, int16_t width, char* out, std::size_t size) {
    char digits[kAmountTextSize];
    const std::size_t n = fixedTwoDecimals(value, digits, sizeof digits);
    const std::size_t pad =
        width > 0 && n < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - n : 0;
    if (out != nullptr && size > 0) {
        const std::size_t blanks = std::min(pad, size - 1);
        std::memset(out, ' ', blanks);
        const std::size_t shown = std::min(n, size - 1 - blanks);
        std::memcpy(out + blanks, digits, shown);
        out[blanks + shown] = '\0';
    }
    return pad + n;
}

void copyOut(const std::string& text, char* buffer, std::size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return;
    std::size_t n = text.size() < bufferSize - 1 ? text.size() : bufferSize - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

String floatToText(double value, int16_t width) {
    char text[512];
    if (amountInto(value, width, text, sizeof text) < sizeof text) return String(text);
    // Only a width in the hundreds needs more room than that.
    std::string wide(static_cast<std::size_t>(width) + 1, ' ');
    amountInto(value, width, wide.data(), wide.size());
    return String(wide.c_str());
}

void floatToText(double value, char* buffer, std::size_t bufferSize, int16_t width) {
    amountInto(value, width, buffer, bufferSize);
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
    reportOnBothStreams("---- ", name, " --------------------------------------------\n",
                        "Free far heap is: ", free, " bytes");
    return free;
}
