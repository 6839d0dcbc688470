/*
 * Keeps a text and its list of line records in step when the last character is deleted, and cuts a
 * line's characters out of the text.
 */
#include "toolkit/LineParameter.h"

#include "foundation/String.h"

void removeLastCharacter(int32_t length, char lastChar, LineParameter& first,
                         const std::function<bool()>& drop) {
    LineParameter* previous = nullptr;
    LineParameter* last = &first;
    while (last->next) {
        previous = last;
        last = last->next.get();
    }
    if (length > 0 && lastChar == '\n' && previous != nullptr) {
        if (!drop()) return;  // out of memory: the text and the list stay
        previous->endOffset--;
        previous->next.reset();
        return;
    }
    if (last->length > 0 && length > 0) {
        if (!drop()) return;
        last->length--;
        last->endOffset--;
    }
}

void removeLastCharacter(String& text, LineParameter& first) {
    const int16_t length = text.length();
    const char lastChar = length > 0 ? text.charAt(static_cast<int16_t>(length - 1)) : '\0';
    // Success is judged by the length: if it is unchanged after text--, the list must not change
    // either.
    removeLastCharacter(length, lastChar, first, [&text, length] {
        text--;
        return text.length() != length;
    });
}

// With start 5 and a line length of 3 this asks for subString(5, 8).
String lineText(const String& text, const LineParameter& line, int16_t start) {
    return text.subString(start, static_cast<int16_t>(start + line.length));
}
