#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A UTF-8 text as a JSON string: quoted, with the quote, the backslash and the control
// characters escaped. The exports and the summary write their texts this way.
inline std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
