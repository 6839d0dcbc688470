#pragma once

#include <cstdint>
#include <string_view>

// Where key codes come from: the window's key events, typed characters and the script's key
// names. Codes are BIOS style: characters as code page bytes, Enter 10, Tab 9, Backspace 8,
// Esc 27, Ctrl+letter 1..26, extended keys as scan code x 256 (F1 0x3B00, Up 0x4800, Shift+Tab
// 0x0F00, Alt+O 0x1800, Alt+1 0x7800, ...).
class KeyMap {
public:
    // Modifier bits for fromKey.
    enum : unsigned { kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8 };

    // Code of a key press of the window (an SDL key code and our modifier bits), 0 when the key
    // gives no code by itself (plain printable keys arrive as text, see fromText).
    static uint16_t fromKey(int32_t sdlKey, unsigned modifiers);

    // Code of a typed character: its byte in the current code page, 0 when the page lacks it.
    static uint16_t fromText(char32_t ch);

    // Alt+letter or Alt+digit (either case), 0 for anything else.
    static uint16_t altCode(char ch);

    // Script key names: Enter Tab ShiftTab Backspace Esc Up Down Left Right PgUp PgDn Home End
    // Ins Del F1..F12, Alt+X, Ctrl+X, or a number (decimal, or hex with 0x) up to 0xFFFF.
    // Names are matched without regard to case. False when the name is none of these.
    static bool fromName(std::string_view name, uint16_t& code);
};
