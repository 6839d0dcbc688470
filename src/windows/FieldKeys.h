#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/KeyCodes.h"
#include "toolkit/TextField.h"

// The keys the list-and-fields windows share.
namespace FieldKeys {

// Whether the key is one of Up, Down, PgUp and PgDn, which move the choice in a list.
inline bool movesChoice(uint16_t key) {
    return key == KeyCode::kUp || key == KeyCode::kDown || key == KeyCode::kPgUp ||
           key == KeyCode::kPgDn;
}

// The choice such a key moves to in a list of `count` rows showing `page` at a time; the
// first and the last row hold it. Only for a list that is not empty.
inline int16_t movedChoice(uint16_t key, int16_t chosen, std::size_t count, int16_t page) {
    const int step = key == KeyCode::kUp     ? -1
                     : key == KeyCode::kDown ? 1
                     : key == KeyCode::kPgUp ? -page
                                             : page;
    return static_cast<int16_t>(std::clamp<int>(chosen + step, 0, static_cast<int>(count) - 1));
}

// Whether the key types a character (the code page's letters included).
inline bool isCharacter(uint16_t key) {
    return (key & 0xFF00) == 0 && key >= 32 && key <= 255;
}

// Types a character or Backspace into the field, which holds at most `longest` characters
// (a full field takes no more). False for any other key, which is left to the window.
inline bool typeInto(TextField& field, uint16_t key, std::size_t longest) {
    const bool printable = isCharacter(key);
    if (!printable && key != KeyCode::kBackspace) return false;
    if (printable && static_cast<std::size_t>(field.getText().length()) >= longest) return true;
    field.keyTyped(key);
    return true;
}

// As in the sheets' cells, the first character typed into a field reached afresh (by Tab, a
// click, the window's opening, or refilled from the list) replaces its text; Backspace keeps
// the text, erasing its last character. Called before the key is typed; either key ends the
// field's being fresh.
inline void startTyping(TextField& field, uint16_t key, bool& fresh) {
    if (!fresh) return;
    if (isCharacter(key)) field.addText(String(""));
    if (isCharacter(key) || key == KeyCode::kBackspace) fresh = false;
}

}  // namespace FieldKeys
