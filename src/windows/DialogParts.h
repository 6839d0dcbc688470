#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Button;

// The pieces the dialogs with buttons and lists make alike.
namespace DialogParts {

// The Alt key of a label's first letter, so that a button answers to the letter it shows.
uint16_t altOfFirstLetter(const std::string& label);
// A button of the dialogs' height with its label, key and place.
std::unique_ptr<Button> makeButton(const std::string& label, uint16_t key, int16_t x, int16_t y,
                                   int16_t w);
// A list column: the text cut or filled with blanks to `cells`, or right-aligned in them.
std::string padded(std::string text, size_t cells);
std::string rightAligned(std::string text, size_t cells);

}  // namespace DialogParts
