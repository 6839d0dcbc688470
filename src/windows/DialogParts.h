#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "format/AtomicFile.h"

class Button;
class Configuration;
class Label;
class TextField;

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
// A black label and a text field holding a text, with their places.
std::unique_ptr<Label> makeLabel(const std::string& text, int16_t x, int16_t y, int16_t w);
std::unique_ptr<TextField> makeField(const std::string& text, int16_t x, int16_t y, int16_t w);
// A language text, cut at its first run of two blanks (a menu item's key after it).
std::string plainText(int16_t slot);
// The language text that says why a file could not be replaced by AtomicFile (`err` and the
// failed `step` of its write of `path`): the name too long, the old version not kept, no
// permission for the file, a read-only folder; 0 when no text says it better than the failure
// itself.
int16_t writeFailureReason(const std::string& path, int err, AtomicFile::Step step);
// The text that tells a write of the settings file failed: its reason as above, else the
// failed save's own text.
int16_t settingsNotWritten(const Configuration& settings);
// The amount as a sheet cell shows it (two decimals), without the blanks in front.
std::string amountText(double value);

}  // namespace DialogParts
