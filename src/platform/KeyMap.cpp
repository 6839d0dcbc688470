/*
 * Turns window key presses, typed characters and script key names into one kind of 16-bit code, so
 * a scripted key and a pressed one look alike to whoever reads them. Window keys and script names
 * share one table of extended keys. fromKey answers 0 for a plain printable key, whose code then
 * comes through fromText instead.
 */
#include "platform/KeyMap.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "foundation/CodePage.h"
#include "platform/KeyCodes.h"

namespace {

// One row serves both lookups: fromKey searches by sdlKey and picks a column by modifier, fromName
// searches by name and takes only plain.
struct ExtendedKey {
    int32_t sdlKey;
    const char* name;  // script name, nullptr when the script has none
    uint8_t plain, shift, ctrl, alt;
};

// Scan codes of the extended keys: alone, with Shift, with Ctrl, with Alt (0 = no code).
constexpr ExtendedKey kExtended[] = {
    {SDLK_F1, "F1", 0x3B, 0x54, 0x5E, 0x68},       {SDLK_F2, "F2", 0x3C, 0x55, 0x5F, 0x69},
    {SDLK_F3, "F3", 0x3D, 0x56, 0x60, 0x6A},       {SDLK_F4, "F4", 0x3E, 0x57, 0x61, 0x6B},
    {SDLK_F5, "F5", 0x3F, 0x58, 0x62, 0x6C},       {SDLK_F6, "F6", 0x40, 0x59, 0x63, 0x6D},
    {SDLK_F7, "F7", 0x41, 0x5A, 0x64, 0x6E},       {SDLK_F8, "F8", 0x42, 0x5B, 0x65, 0x6F},
    {SDLK_F9, "F9", 0x43, 0x5C, 0x66, 0x70},       {SDLK_F10, "F10", 0x44, 0x5D, 0x67, 0x71},
    {SDLK_F11, "F11", 0x85, 0x87, 0x89, 0x8B},     {SDLK_F12, "F12", 0x86, 0x88, 0x8A, 0x8C},
    {SDLK_UP, "Up", 0x48, 0x48, 0x8D, 0x98},       {SDLK_DOWN, "Down", 0x50, 0x50, 0x91, 0xA0},
    {SDLK_LEFT, "Left", 0x4B, 0x4B, 0x73, 0x9B},   {SDLK_RIGHT, "Right", 0x4D, 0x4D, 0x74, 0x9D},
    {SDLK_PAGEUP, "PgUp", 0x49, 0x49, 0x84, 0x99}, {SDLK_PAGEDOWN, "PgDn", 0x51, 0x51, 0x76, 0xA1},
    {SDLK_HOME, "Home", 0x47, 0x47, 0x77, 0x97},   {SDLK_END, "End", 0x4F, 0x4F, 0x75, 0x9F},
    {SDLK_INSERT, "Ins", 0x52, 0x52, 0x92, 0xA2},  {SDLK_DELETE, "Del", 0x53, 0x53, 0x93, 0xA3},
};

// The keypad's navigation keys when Num Lock is off.
constexpr std::pair<int32_t, int32_t> kKeypad[] = {
    {SDLK_KP_8, SDLK_UP},         {SDLK_KP_2, SDLK_DOWN},   {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},      {SDLK_KP_9, SDLK_PAGEUP}, {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_7, SDLK_HOME},       {SDLK_KP_1, SDLK_END},    {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE}};

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Writes code only on success. A bare 0x is too short to count as a hex prefix, so it is read as
// decimal and fails at the x.
bool parseNumber(std::string_view text, uint16_t& code) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Six digits at most keep value from overflowing before the range check below: even 0xFFFFFF
    // fits 32 bits.
    if (text.empty() || text.size() > 6) return false;
    unsigned long value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        else
            return false;
        value = value * base + digit;
    }
    if (value > 0xFFFF) return false;
    code = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

uint16_t KeyMap::altCode(char ch) {
    return KeyCode::altKey(ch);
}

// The fixed keys are tried first, then the table, then letters and digits. Of the fixed keys only
// Tab looks at a modifier, so Ctrl+Enter is still 10.
uint16_t KeyMap::fromKey(int32_t sdlKey, unsigned modifiers) {
    const bool shift = modifiers & kShift, ctrl = modifiers & kCtrl, alt = modifiers & kAlt;
    // With Num Lock off a keypad key becomes its navigation twin before the lookups, so keypad 8
    // ends as 0x4800; with it on, keypad 8 matches nothing and gives 0.
    if (!(modifiers & kNumLock)) {
        for (const auto& [pad, key] : kKeypad)
            if (pad == sdlKey) sdlKey = key;
    }
    switch (sdlKey) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::kEnter;
        case SDLK_TAB:
            return shift ? KeyCode::kShiftTab : KeyCode::kTab;
        case SDLK_BACKSPACE:
            return KeyCode::kBackspace;
        case SDLK_ESCAPE:
            return KeyCode::kEscape;
        default:
            break;
    }
    for (const ExtendedKey& k : kExtended) {
        if (k.sdlKey != sdlKey) continue;
        // Alt outranks Ctrl, and Ctrl outranks Shift: Ctrl+Shift+F5 takes 0x62 and gives 0x6200.
        const uint8_t scan = alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain;
        return KeyCode::fromScan(scan);
    }
    // SDL's letter key codes are the lower-case ASCII values, so the cast yields the letter
    // itself.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        if (alt) return altCode(static_cast<char>(sdlKey));
        if (ctrl) return KeyCode::ctrlKey(static_cast<char>(sdlKey));
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9 && alt) return altCode(static_cast<char>(sdlKey));
    return 0;
}

uint16_t KeyMap::fromText(char32_t ch) {
    const uint8_t byte = CodePage::fromUnicode(CodePage::current(), ch);
    // The symbols of bytes 1..31 would read as control keys; they cannot be typed.
    return byte < 0x20 ? 0 : byte;
}

// A failed Alt+ or Ctrl+ name leaves code at 0, while a failed number leaves it untouched.
bool KeyMap::fromName(std::string_view name, uint16_t& code) {
    static constexpr std::pair<const char*, uint16_t> kPlain[] = {
        {"Enter", KeyCode::kEnter},
        {"Tab", KeyCode::kTab},
        {"ShiftTab", KeyCode::kShiftTab},
        {"Backspace", KeyCode::kBackspace},
        {"Esc", KeyCode::kEscape}};
    for (const auto& [n, c] : kPlain) {
        if (equalNoCase(name, n)) {
            code = c;
            return true;
        }
    }
    for (const ExtendedKey& k : kExtended) {
        if (k.name && equalNoCase(name, k.name)) {
            code = KeyCode::fromScan(k.plain);
            return true;
        }
    }
    // Exactly one character may follow the plus, so Alt+F1 matches neither form and then fails as
    // a number.
    if (name.size() == 5 && equalNoCase(name.substr(0, 4), "Alt+")) {
        code = altCode(name[4]);
        return code != 0;
    }
    if (name.size() == 6 && equalNoCase(name.substr(0, 5), "Ctrl+")) {
        code = KeyCode::ctrlKey(name[5]);
        return code != 0;
    }
    // A number is the code itself, not a character: 5 means code 5, whereas typing the digit 5
    // gives 53.
    return parseNumber(name, code);
}
