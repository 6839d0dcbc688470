#pragma once

#include <string>
#include <string_view>

#include "foundation/String.h"

// A String counts its characters in 16 bits. A longer text (a large manual, the balance
// history of a long cashbook) is cut after its last whole line that still fits, so the text
// widgets never get a String whose length wrapped around.
inline constexpr std::string::size_type kLongestText = String::maxLength;

inline String limitedText(std::string_view text) {
    if (text.size() > kLongestText) {
        const std::string_view head = text.substr(0, kLongestText);
        const auto lastBreak = head.rfind('\n');
        text = lastBreak == std::string_view::npos ? head : head.substr(0, lastBreak + 1);
    }
    return String(std::string(text).c_str());
}
