#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

// A button of an application window labelled with a language text, which is also its
// command, 18 pixels high at (x, y), answering to `key` and running `action`.
inline std::unique_ptr<Button> slotButton(int16_t slot, uint16_t key, int16_t x, int16_t y,
                                          int16_t width, std::function<void()> action) {
    auto button = std::make_unique<Button>();
    button->setLabel(languageText(slot));
    button->setActionCommand(languageText(slot));
    button->setShortcut(key);
    button->setPosition(x, y);
    button->setSize(width, 18);
    button->setActionListener(new ButtonAction(std::move(action)));
    return button;
}

// The key the language table gives a text's command.
inline uint16_t slotKey(int16_t slot) {
    return static_cast<uint16_t>(languageKey(slot));
}

// One button of a window's buttons: its text, key, place, width and what it does.
struct SlotButtonSpec {
    int16_t slot;
    uint16_t key;
    int16_t x, y, width;
    std::function<void()> action;
};

// Makes the buttons in their order, keeps them in `buttons` and adds each to `panel`.
inline void addSlotButtons(Panel& panel, std::vector<std::unique_ptr<Button>>& buttons,
                           std::initializer_list<SlotButtonSpec> specs) {
    for (const SlotButtonSpec& spec : specs) {
        buttons.push_back(slotButton(spec.slot, spec.key, spec.x, spec.y, spec.width, spec.action));
        panel.add(buttons.back().get());
    }
}
