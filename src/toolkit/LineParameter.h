#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// One line of a text widget's content: the lines form a list from the first line on. The end
// offset counts the text's characters up to and including this line's terminator (the line
// break, or the imagined one after the last line). The counts are 32-bit: a text area's text
// (the manual, a long report) is longer than 32,767 characters and lines.
struct LineParameter {
    std::unique_ptr<LineParameter> next;
    int32_t index = 0;
    int32_t length = 0;
    int32_t endOffset = 0;

    LineParameter() = default;
    LineParameter(const LineParameter&) = delete;
    LineParameter& operator=(const LineParameter&) = delete;
    // Frees the rest of the list one record at a time, so that a long text cannot exhaust the
    // stack through nested destructor calls.
    ~LineParameter() {
        std::unique_ptr<LineParameter> rest = std::move(next);
        while (rest) rest = std::move(rest->next);
    }

    // The last record of the list that starts here.
    LineParameter* last() {
        LineParameter* line = this;
        while (line->next) line = line->next.get();
        return line;
    }
};

class String;

// Backspace at the end of a text described by the list from `first`: a final line break goes
// together with its (last) record, the predecessor's end offset shrinking by one; otherwise the
// last character of a non-empty last line goes. An empty text stays as it is.
void removeLastCharacter(String& text, LineParameter& first);
// The same for a text of `length` characters whose last one is `lastChar`; `drop` takes the
// text's last character and answers false when it could not (the list then stays as it is).
void removeLastCharacter(int32_t length, char lastChar, LineParameter& first,
                         const std::function<bool()>& drop);

// The characters of `line`, which starts at offset `start` of the text.
String lineText(const String& text, const LineParameter& line, int16_t start);
