#include "toolkit/LineParameter.h"

#include "foundation/String.h"

void removeLastCharacter(String& text, LineParameter& first) {
    LineParameter* previous = nullptr;
    LineParameter* last = &first;
    while (last->next) {
        previous = last;
        last = last->next.get();
    }
    const int16_t length = text.length();
    if (length > 0 && text.charAt(static_cast<int16_t>(length - 1)) == '\n' &&
        previous != nullptr) {
        text--;
        if (text.length() == length) return;  // out of memory: the text and the list stay
        previous->endOffset--;
        previous->next.reset();
        return;
    }
    if (last->length > 0 && length > 0) {
        text--;
        if (text.length() == length) return;
        last->length--;
        last->endOffset--;
    }
}

String lineText(const String& text, const LineParameter& line, int16_t start) {
    return text.subString(start, static_cast<int16_t>(start + line.length));
}
