#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Button;
class Label;
class TextField;

// The pieces the small dialogs of the due dates and the bank account are built from: a black
// label, a text field holding a text, and a button with its label, key and place.
namespace DialogParts {

std::unique_ptr<Label> label(const std::string& text, int16_t x, int16_t y, int16_t w);
std::unique_ptr<TextField> field(const std::string& text, int16_t x, int16_t y, int16_t w);
std::unique_ptr<Button> button(const std::string& label, uint16_t key, int16_t x, int16_t y,
                               int16_t w);
// The Alt key of a text's first letter (0 when it has none).
uint16_t altOfFirstLetter(const std::string& text);
// A language text, cut at its first run of two blanks (a menu item's key after it).
std::string plainText(int16_t slot);
// The text cut or filled with blanks to `cells` characters.
std::string padded(std::string text, std::size_t cells);
// The text filled with blanks in front to `cells` characters (kept whole when longer).
std::string rightAligned(std::string text, std::size_t cells);
// The amount as a sheet cell shows it (two decimals), without the blanks in front.
std::string amountText(double value);

}  // namespace DialogParts
