/*
 * Pushes raw codes into the platform keyboard and checks what readKey() makes of them. The queue
 * outlives a test, so the first one flushes it before pushing.
 */
#include <gtest/gtest.h>

#include "graphics/Keyboard.h"
#include "platform/Keyboard.h"

namespace {

TEST(KeyboardTest, DeliversKeyCodes) {
    struct Case {
        uint16_t pushed;
        uint16_t read;
    };
    const Case cases[] = {
        {13, 10},                                                  // carriage return arrives as 10
        {10, 10},                                                  // and so does a line feed
        {'a', 'a'},       {0xE9, 0xE9},                            // a code-page letter
        {27, 27},         {9, 9},       {8, 8}, {0x3B00, 0x3B00},  // F1
        {0x4800, 0x4800},                                          // Up
        {0x0F00, 0x0F00},                                          // Shift+Tab
        {0x1C0D, 10},  // a key with a character reads as that character
        {0x1E61, 'a'},
    };
    flushKeys();
    for (const Case& c : cases) {
        Keyboard::pushKey(c.pushed);
        ASSERT_EQ(keyWaiting(), 1);
        const uint16_t code = readKey();
        EXPECT_EQ(code, c.read) << std::hex << c.pushed;
        // A code is either a character in the low byte or a key number in the high byte: 0x1E61
        // loses its 0x1E and reads as 'a', while 0x3B00 stays whole.
        EXPECT_TRUE((code & 0xFF00) == 0 || (code & 0x00FF) == 0) << std::hex << c.pushed;
    }
    EXPECT_EQ(keyWaiting(), 0);
    // With nothing waiting, readKey() returns 0 instead of blocking.
    EXPECT_EQ(readKey(), 0);
}

TEST(KeyboardTest, FlushDiscardsEveryWaitingKey) {
    for (uint16_t k : {uint16_t{'x'}, uint16_t{'y'}, uint16_t{0x5000}}) Keyboard::pushKey(k);
    // Three keys are waiting, yet the answer is 1: it is a flag, not a count.
    EXPECT_EQ(keyWaiting(), 1);
    flushKeys();
    EXPECT_EQ(keyWaiting(), 0);
    EXPECT_EQ(readKey(), 0);
}

}  // namespace
