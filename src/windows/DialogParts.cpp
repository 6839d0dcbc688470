#include "windows/DialogParts.h"

#include "platform/KeyMap.h"
#include "toolkit/Button.h"

namespace DialogParts {

uint16_t altOfFirstLetter(const std::string& label) {
    for (char c : label) {
        if (const uint16_t code = KeyMap::altCode(c)) return code;
    }
    return 0;
}

std::unique_ptr<Button> makeButton(const std::string& label, uint16_t key, int16_t x, int16_t y,
                                   int16_t w) {
    auto button = std::make_unique<Button>();
    button->setLabel(label.c_str());
    button->setActionCommand(label.c_str());
    button->setShortcut(key);
    button->setPosition(x, y);
    button->setSize(w, 18);
    return button;
}

std::string padded(std::string text, size_t cells) {
    if (text.size() > cells) text.resize(cells);
    text.append(cells - text.size(), ' ');
    return text;
}

std::string rightAligned(std::string text, size_t cells) {
    if (text.size() < cells) text.insert(0, cells - text.size(), ' ');
    return text;
}

}  // namespace DialogParts
