#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A UTF-8 text as a JSON string: quoted, with the quote, the backslash and the control
// characters escaped. The exports and the summary write their texts this way.
//
// The put forms write at `at`, which has room for what they write (jsonStringRoom of the
// text's length: an escape is at most six characters), and return the end; an export writes
// a hundred thousand texts, each entry in one run.
constexpr size_t jsonStringRoom(size_t length) {
    return 6 * length + 2;
}

inline char* putJsonEscape(char* at, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    *at++ = '\\';
    if (c == '"' || c == '\\') {
        *at++ = static_cast<char>(c);
    } else {
        *at++ = 'u';
        *at++ = '0';
        *at++ = '0';
        *at++ = hex[c >> 4];
        *at++ = hex[c & 15];
    }
    return at;
}

inline void appendJsonEscape(std::string& out, unsigned char c) {
    char escape[6];
    out.append(escape, putJsonEscape(escape, c));
}

inline char* putJsonString(char* at, std::string_view utf8) {
    *at++ = '"';
    const char* from = utf8.data();
    const char* const end = from + utf8.size();
    while (from < end) {
        const auto c = static_cast<unsigned char>(*from++);
        if (c < 0x20 || c == '"' || c == '\\') {
            at = putJsonEscape(at, c);
        } else {
            *at++ = static_cast<char>(c);
        }
    }
    *at++ = '"';
    return at;
}

inline void appendJsonString(std::string& out, std::string_view utf8) {
    const size_t start = out.size();
    out.resize(start + jsonStringRoom(utf8.size()));
    out.resize(static_cast<size_t>(putJsonString(out.data() + start, utf8) - out.data()));
}

inline std::string jsonString(std::string_view utf8) {
    std::string out;
    appendJsonString(out, utf8);
    return out;
}
