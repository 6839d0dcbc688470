#pragma once

#include <cstdint>

// The keyboard side of the input devices, over the platform's BIOS keyboard.
//
// Key codes: a character key is its code-page byte 1..255 (Enter arrives as 10, Tab 9,
// Backspace 8, Escape 27); an extended key is its BIOS scan code times 256 with a zero low byte
// (F1 0x3B00, Up 0x4800, Down 0x5000, Left 0x4B00, Right 0x4D00, Shift+Tab 0x0F00).

// 1 when a key is waiting, else 0.
int16_t keyWaiting();
// The next key's code, or 0 when none is waiting.
uint16_t readKey();
// Reads and discards every waiting key.
void flushKeys();
