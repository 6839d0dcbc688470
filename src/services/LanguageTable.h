#pragma once

#include <cstdint>
#include <iosfwd>

#include "TextSlots.h"  // the slots by name: TextSlot::kOk and the like

// The process-wide table of every text the user sees (menu titles and items, labels, column
// headers, questions) with one shortcut key code per slot. It is filled from "language.dat"
// in the language the configuration names; the rest of the program refers to a text only by
// its slot, by the name that TextSlots.h gives it (langgen writes that header from
// data/language-names.tsv). Until the file has been read every slot is an empty text with
// key 0.
class LanguageTable {
public:
    static constexpr int kSlots = 184;
    static constexpr int kTextSize = 49;  // up to 48 characters and the terminating NUL

    // One record of "language.dat": the three languages side by side, each a NUL-terminated
    // text in a fixed field followed by its 16-bit little-endian key code.
    static constexpr int kRecordSize = 130;
    static constexpr int kEnglishOffset = 0;
    static constexpr int kEnglishSize = 31;
    static constexpr int kCzechOffset = 33;
    static constexpr int kCzechSize = 44;
    static constexpr int kSpanishOffset = 79;
    static constexpr int kSpanishSize = 49;

    enum Language { English, Czech, Spanish };

    // Finds "language.dat", picks the column from the words in "Vellic.cfg" and fills the
    // table. Result 0, or -1 when the file cannot be opened or does not hold exactly 184
    // records (the slots already filled keep their texts).
    static int readFile();

    // The column that a configuration text selects: the first of "English", "Cesky" and
    // "Espanol" that occurs in it, tested in that order, else English.
    static Language chooseLanguage(const char* configText);

    // Fills the table from the records of an open binary stream in the given column and sets
    // the screen's code page for that language. Result as readFile, with the assertion line
    // written to `diagnostics` (std::cerr without one: the program's errors.log) on a wrong
    // record count.
    static int readRecords(std::istream& in, Language language);
    static int readRecords(std::istream& in, Language language, std::ostream& diagnostics);

    // The language of the texts loaded last (English until a file was read).
    static Language current() { return currentLanguage; }

    // The text of a slot; "" for a slot outside the table.
    static const char* text(int slot);
    // The key code of a slot; 0 for a slot outside the table.
    static int16_t key(int slot);

    // Back to the state at program start: every slot empty, every key 0.
    static void clear();

private:
    static char texts[kSlots][kTextSize];
    static int16_t keys[kSlots];
    static Language currentLanguage;
};

// The names the rest of the program uses.
int readLanguageFile();
const char* languageText(int slot);
int16_t languageKey(int slot);
