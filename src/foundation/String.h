#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "foundation/Validated.h"

// Owned zero-terminated single-byte text with its length kept beside it.
// Every operation that changes the text builds the new buffer first and frees the old one only
// afterwards, so a failed allocation leaves the old text intact. A String whose construction ran
// out of memory has no buffer and behaves as the empty text.
//
// Stored record: 16-bit little-endian count N = length + 1, then N bytes ending in a zero byte.
class String : public Validated {
public:
    // The longest text a String can hold: its size (length + 1) must fit the 16-bit count.
    static constexpr std::size_t maxLength = INT16_MAX - 1;

    String(const char* text = nullptr);
    // The first `length` characters at `text` (at most maxLength), which the caller has already
    // measured: no zero among them is looked for.
    String(const char* text, std::size_t length);
    String(const String& other);
    ~String();

    // Result 0 on success, -1 when destroyed or out of memory (target unchanged).
    int16_t operator=(const String& other);
    // Result: the new size (length + 1), -1 when destroyed or out of memory.
    int16_t set(const char* text);
    int16_t set(const String& other);

    void operator+=(char c);
    void operator--();     // removes the last character
    void operator--(int);  // the same; used by the text widgets for Backspace
    void operator-=(char c);
    void concat(const char* text);
    void concat(const String& other);
    // Result 0 when a replacement was made, -1 otherwise.
    int16_t replaceSubstring(const String& search, const String& replacement);
    int16_t replaceAllSubstrings(const String& search, const String& replacement);

    int16_t equals(const char* text) const;
    int16_t equals(const String& other) const;
    int16_t contains(const char* text) const;
    int16_t contains(const String& other) const;
    int16_t indexOf(const String& other) const;
    String subString(int16_t start, int16_t end) const;
    String subString(int16_t start) const;
    String beforeFirst(char c) const;
    String beforeLast(char c) const;
    int16_t memSize() const;
    int16_t saveSize() const;

    // Never null: the empty text when there is no buffer (or the String was destroyed).
    const char* data() const { return isValid() == 1 && chars ? chars : ""; }
    int16_t length() const { return isValid() == 1 ? len : int16_t(0); }
    char charAt(int16_t index) const { return chars[index]; }
    void setCharAt(int16_t index, char c) { chars[index] = c; }

    // Binary record I/O; the caller inspects the stream state afterwards.
    void save(std::ostream& out) const;
    // Result 1 on success, -1 when destroyed or out of memory, otherwise the nonzero
    // stream-state bits of the failed read.
    // The diagnostics of a damaged record go to `diagnostics` (std::cerr without one).
    int16_t read(std::istream& in);
    int16_t read(std::istream& in, std::ostream& diagnostics);

private:
    // Takes ownership of `buffer` (holding `length` characters and a zero) and frees the old one.
    void adopt(char* buffer, int16_t length);

    // The counts first: they share the word of the validity flag, which keeps a String (and
    // so every entry) a pointer smaller.
    int16_t len;
    int16_t size;
    char* chars;
};

// The decimal value of the text as atol reads it, truncated to 16 bits.
int16_t stringToInt(String text);
