#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/String.h"

// Small system-level services shared by the sheets, the reports and the start-up checks.
// None of them keeps state between calls.

// Makes the directory `path` (one level, like the DOS command). Result 0 on success, nonzero
// when the directory already exists or cannot be made.
int16_t createDirectory(const String& path);

// Amount with exactly two decimals (nearest hundredth), right-aligned in `width`; a text longer
// than the width is kept whole. A value that rounds to zero is "0.00", never "-0.00".
String floatToText(double value, int16_t width);
constexpr std::size_t kAmountTextSize = 400;
// The same into a caller's buffer of `bufferSize` bytes; the text is cut to fit and always
// zero-terminated. A buffer of kAmountTextSize holds the whole text of any amount in any
// smaller width.
void floatToText(double value, char* buffer, std::size_t bufferSize, int16_t width);
template <std::size_t N>
void floatToText(double value, char (&buffer)[N], int16_t width) {
    floatToText(value, buffer, N, width);
}

// Decimal integer right-aligned in `width` with leading blanks.
String intToText(int16_t value, int16_t width);
void intToText(int16_t value, char* buffer, std::size_t bufferSize, int16_t width);
template <std::size_t N>
void intToText(int16_t value, char (&buffer)[N], int16_t width) {
    intToText(value, buffer, N, width);
}

// Free part of the heap budget in bytes, without output.
uint32_t checkFreeHeap();
// Writes the free heap under `title` to the error and log streams and returns it.
uint32_t reportFreeHeap(const char* title);
