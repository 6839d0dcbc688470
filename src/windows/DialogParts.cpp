#include "windows/DialogParts.h"

#include "platform/KeyMap.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/TextField.h"

namespace DialogParts {

std::unique_ptr<Label> label(const std::string& text, int16_t x, int16_t y, int16_t w) {
    auto made = std::make_unique<Label>(text.c_str());
    made->setPosition(x, y);
    made->setSize(w, 20);
    made->setForeground(Color::black);
    return made;
}

std::unique_ptr<TextField> field(const std::string& text, int16_t x, int16_t y, int16_t w) {
    auto made = std::make_unique<TextField>();
    made->setPosition(x, y);
    made->setSize(w, 19);
    made->addText(String(text.c_str()));
    return made;
}

std::unique_ptr<Button> button(const std::string& text, uint16_t key, int16_t x, int16_t y,
                               int16_t w) {
    auto made = std::make_unique<Button>();
    made->setLabel(text.c_str());
    made->setActionCommand(text.c_str());
    made->setShortcut(key);
    made->setPosition(x, y);
    made->setSize(w, 18);
    return made;
}

uint16_t altOfFirstLetter(const std::string& text) {
    for (char c : text) {
        if (const uint16_t code = KeyMap::altCode(c)) return code;
    }
    return 0;
}

std::string plainText(int16_t slot) {
    std::string text = languageText(slot);
    if (const size_t gap = text.find("  "); gap != std::string::npos) text.resize(gap);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

std::string padded(std::string text, std::size_t cells) {
    if (text.size() > cells) text.resize(cells);
    text.append(cells - text.size(), ' ');
    return text;
}

std::string rightAligned(std::string text, std::size_t cells) {
    if (text.size() < cells) text.insert(0, cells - text.size(), ' ');
    return text;
}

std::string amountText(double value) {
    char text[kAmountTextSize];
    floatToText(value, text, 1);
    std::string out = text;
    out.erase(0, out.find_first_not_of(' '));
    return out;
}

}  // namespace DialogParts
