#pragma once

#include <cstdint>

// The BIOS keyboard buffer: 16-bit key codes (a character as its code page byte 1..255, Enter
// as 10; an extended key as scan code x 256). The display backends and the script fill it.
class Keyboard {
public:
    // True when a key is waiting (pending window events are fetched first).
    static bool keyWaiting();
    // The oldest waiting key, removed; 0 when none is waiting.
    static uint16_t readKey();
    // Discards every waiting key.
    static void flushKeys();
    // Appends a key code (0 is ignored). The buffer holds 256 keys; more are dropped.
    static void pushKey(uint16_t code);
    static int pending();
    // Whether the buffer holds all the keys it can.
    static bool full();
};
