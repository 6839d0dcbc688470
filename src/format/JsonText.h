#pragma once

#include <string>
#include <string_view>

// A UTF-8 text as a JSON string: quoted, with the quote, the backslash and the control
// characters escaped. The exports and the summary write their texts this way.
//
// The appending form copies each run of characters that need no escape in one piece: an
// export writes a hundred thousand texts.
inline void appendJsonEscape(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else {
        const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(escape, sizeof escape);
    }
}

inline void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end) {
        const char* run = at;
        while (at < end) {
            const auto c = static_cast<unsigned char>(*at);
            if (c < 0x20 || c == '"' || c == '\\') break;
            ++at;
        }
        if (at > run) out.append(run, static_cast<size_t>(at - run));
        if (at == end) break;
        appendJsonEscape(out, static_cast<unsigned char>(*at++));
    }
    out += '"';
}

inline std::string jsonString(std::string_view utf8) {
    std::string out;
    appendJsonString(out, utf8);
    return out;
}
