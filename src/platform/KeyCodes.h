#pragma once

#include <cstdint>

// Names for the BIOS key codes the program passes around. A character key is its code page
// byte (Enter 10, Tab 9, Backspace 8, Escape 27, Ctrl+letter 1..26); an extended key is its
// BIOS scan code times 256 with a zero low byte.
namespace KeyCode {

inline constexpr uint16_t kBackspace = 8;
inline constexpr uint16_t kTab = 9;
inline constexpr uint16_t kEnter = 10;
inline constexpr uint16_t kEscape = 27;

inline constexpr uint16_t kShiftTab = 0x0F00;
inline constexpr uint16_t kHome = 0x4700;
inline constexpr uint16_t kUp = 0x4800;
inline constexpr uint16_t kPgUp = 0x4900;
inline constexpr uint16_t kLeft = 0x4B00;
inline constexpr uint16_t kRight = 0x4D00;
inline constexpr uint16_t kEnd = 0x4F00;
inline constexpr uint16_t kDown = 0x5000;
inline constexpr uint16_t kPgDn = 0x5100;
inline constexpr uint16_t kIns = 0x5200;
inline constexpr uint16_t kDel = 0x5300;

// Scan code of an extended key: the high byte of its code.
constexpr uint8_t scanCode(uint16_t code) {
    return static_cast<uint8_t>(code >> 8);
}
// Code of an extended key from its scan code.
constexpr uint16_t fromScan(uint8_t scan) {
    return static_cast<uint16_t>(scan << 8);
}
// True for an extended key (scan code only, no character).
constexpr bool isExtended(uint16_t code) {
    return code > 0xFF && (code & 0xFF) == 0;
}

// F1..F12 alone and with Shift, Ctrl or Alt (n = 1..12; 0 for any other n).
constexpr uint16_t functionKey(int n) {
    return n >= 1 && n <= 10    ? fromScan(static_cast<uint8_t>(0x3A + n))
           : n == 11 || n == 12 ? fromScan(static_cast<uint8_t>(0x85 + n - 11))
                                : 0;
}
constexpr uint16_t shiftFunctionKey(int n) {
    return n >= 1 && n <= 10    ? fromScan(static_cast<uint8_t>(0x53 + n))
           : n == 11 || n == 12 ? fromScan(static_cast<uint8_t>(0x87 + n - 11))
                                : 0;
}
constexpr uint16_t ctrlFunctionKey(int n) {
    return n >= 1 && n <= 10    ? fromScan(static_cast<uint8_t>(0x5D + n))
           : n == 11 || n == 12 ? fromScan(static_cast<uint8_t>(0x89 + n - 11))
                                : 0;
}
constexpr uint16_t altFunctionKey(int n) {
    return n >= 1 && n <= 10    ? fromScan(static_cast<uint8_t>(0x67 + n))
           : n == 11 || n == 12 ? fromScan(static_cast<uint8_t>(0x8B + n - 11))
                                : 0;
}

// Ctrl with a letter (either case): 1..26, 0 for anything else.
constexpr uint16_t ctrlKey(char letter) {
    const char c = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    return c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 'a' + 1) : 0;
}

// Alt with a letter (either case) or a digit, 0 for anything else.
constexpr uint16_t altKey(char letter) {
    constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    const char c = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    if (c >= 'a' && c <= 'z') return fromScan(kLetterScan[c - 'a']);
    if (c >= '1' && c <= '9') return fromScan(static_cast<uint8_t>(0x78 + (c - '1')));
    if (c == '0') return fromScan(0x81);
    return 0;
}

static_assert(functionKey(1) == 0x3B00 && functionKey(10) == 0x4400 && functionKey(12) == 0x8600);
static_assert(shiftFunctionKey(5) == 0x5800 && ctrlFunctionKey(7) == 0x6400 &&
              altFunctionKey(7) == 0x6E00);
static_assert(altKey('o') == 0x1800 && altKey('P') == 0x1900 && altKey('0') == 0x8100);

}  // namespace KeyCode
