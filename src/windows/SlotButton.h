#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "services/LanguageTable.h"
#include "toolkit/Button.h"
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
