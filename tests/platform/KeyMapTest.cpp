/*
 * Checks the three ways a 16-bit key code comes about: from an SDL key with its modifiers, from a
 * typed character, and from a name in a script. Plain characters come only from the text side: the
 * same A key gives 0 as a key and 'a' as text, so one press does not count twice. Scripts must
 * reach the same codes as the window does, so the name table repeats values of the key table. The
 * typed characters depend on the current code page, which is state shared by the whole process.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "foundation/CodePage.h"
#include "platform/KeyMap.h"

TEST(KeyMap, WindowKeysGiveBiosCodes) {
    using K = KeyMap;
    struct Case {
        int32_t key;
        unsigned mods;
        // 0 means that the key gives no code of its own.
        uint16_t code;
    };
    // Enter is 10 here, not the carriage return 13. F1 to F10 run on from a base for each
    // modifier: plain F10 is 0x3B + 9 = 0x44 in the high byte, Shift+F5 is 0x54 + 4 = 0x58. F11
    // and F12 stand apart from that run.
    const Case cases[] = {
        {SDLK_RETURN, 0, 10},
        {SDLK_KP_ENTER, K::kNumLock, 10},
        {SDLK_TAB, 0, 9},
        {SDLK_TAB, K::kShift, 0x0F00},
        {SDLK_BACKSPACE, 0, 8},
        {SDLK_ESCAPE, 0, 27},
        {SDLK_F1, 0, 0x3B00},
        {SDLK_F10, 0, 0x4400},
        {SDLK_F11, 0, 0x8500},
        {SDLK_F12, 0, 0x8600},
        {SDLK_F1, K::kShift, 0x5400},
        {SDLK_F1, K::kCtrl, 0x5E00},
        {SDLK_F1, K::kAlt, 0x6800},
        // The code table, the summary and the statistics.
        {SDLK_F5, K::kShift, 0x5800},
        {SDLK_F9, K::kShift, 0x5C00},
        {SDLK_F10, K::kShift, 0x5D00},
        {SDLK_UP, 0, 0x4800},
        {SDLK_DOWN, 0, 0x5000},
        {SDLK_LEFT, 0, 0x4B00},
        {SDLK_RIGHT, 0, 0x4D00},
        {SDLK_PAGEUP, 0, 0x4900},
        {SDLK_PAGEDOWN, 0, 0x5100},
        {SDLK_HOME, 0, 0x4700},
        {SDLK_END, 0, 0x4F00},
        {SDLK_INSERT, 0, 0x5200},
        {SDLK_DELETE, 0, 0x5300},
        {SDLK_LEFT, K::kCtrl, 0x7300},
        {SDLK_KP_8, 0, 0x4800},
        {SDLK_KP_3, 0, 0x5100},
        {SDLK_KP_8, K::kNumLock, 0},  // a digit, typed as text
        {SDLK_o, K::kAlt, 0x1800},
        {SDLK_a, K::kAlt, 0x1E00},
        {SDLK_m, K::kAlt, 0x3200},
        {SDLK_q, K::kAlt | K::kShift, 0x1000},
        {SDLK_1, K::kAlt, 0x7800},
        {SDLK_9, K::kAlt, 0x8000},
        {SDLK_0, K::kAlt, 0x8100},
        {SDLK_a, K::kCtrl, 1},
        {SDLK_z, K::kCtrl, 26},
        {SDLK_a, 0, 0},
        {SDLK_a, K::kShift, 0},
        {SDLK_SPACE, 0, 0},
        {SDLK_LSHIFT, K::kShift, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyMap::fromKey(c.key, c.mods), c.code)
            << SDL_GetKeyName(c.key) << " mods " << c.mods;
    }
}

TEST(KeyMap, TypedCharactersUseTheCurrentPage) {
    CodePage::setCurrent(437);
    EXPECT_EQ(KeyMap::fromText(U'a'), 'a');
    EXPECT_EQ(KeyMap::fromText(U' '), ' ');
    EXPECT_EQ(KeyMap::fromText(U'ñ'), 0xA4);
    EXPECT_EQ(KeyMap::fromText(U'č'), 0);  // not in 437: dropped
    EXPECT_EQ(KeyMap::fromText(U'§'), 0);  // drawn at 21, which would read as Ctrl+U
    EXPECT_EQ(KeyMap::fromText(U'€'), 0);
    CodePage::setCurrent(895);
    // The same character gave 0 under page 437, so the lookup has to follow the page set last.
    EXPECT_EQ(KeyMap::fromText(U'č'), 0x87);
    EXPECT_EQ(KeyMap::fromText(U'Ř'), 0x9E);
    EXPECT_EQ(KeyMap::fromText(U'§'), 0xAD);
    EXPECT_EQ(KeyMap::fromText(U'ñ'), 0);
    // The checks above are EXPECTs, which do not leave the test, so the page is set back even
    // after a failure.
    CodePage::setCurrent(437);
}

TEST(KeyMap, ScriptNames) {
    struct Case {
        const char* name;
        uint16_t code;
    };
    // Case does not matter in names, and a number stands for its own code. Alt+5 counts on from
    // Alt+1: 0x78 + 4 = 0x7C.
    const Case good[] = {
        {"Enter", 10},     {"enter", 10},      {"Tab", 9},        {"ShiftTab", 0x0F00},
        {"Backspace", 8},  {"Esc", 27},        {"Up", 0x4800},    {"Down", 0x5000},
        {"Left", 0x4B00},  {"Right", 0x4D00},  {"PgUp", 0x4900},  {"PgDn", 0x5100},
        {"Home", 0x4700},  {"End", 0x4F00},    {"Ins", 0x5200},   {"Del", 0x5300},
        {"F1", 0x3B00},    {"F10", 0x4400},    {"F12", 0x8600},   {"Alt+O", 0x1800},
        {"Alt+o", 0x1800}, {"Alt+5", 0x7C00},  {"Ctrl+C", 3},     {"ctrl+z", 26},
        {"65", 65},        {"0x3B00", 0x3B00}, {"0XFFFF", 0xFFFF}};
    for (const Case& c : good) {
        // Cleared for each row, so a code left by the row before cannot pass for this one.
        uint16_t code = 0;
        EXPECT_TRUE(KeyMap::fromName(c.name, code)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
    // 65536 and 0x10000 are the first value past 16 bits, one above the accepted 0xFFFF.
    for (const char* bad : {"", "Return", "F13", "Alt+", "Alt+!", "Ctrl+1", "65536", "0x10000",
                            "12a", "0x", "-1", "Alt+OO"}) {
        uint16_t code = 0;
        EXPECT_FALSE(KeyMap::fromName(bad, code)) << bad;
    }
}
