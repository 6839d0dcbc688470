#pragma once

#include <string>

// The window's title: where the user is. "Vellicor - household.vcd* - Cashbook": the program,
// the file's name (or the text for a document without one), a `*` while there are unsaved
// changes, and the shown sheet when one is shown.
class WindowTitle {
public:
    // fileName is UTF-8 (as on disk); unnamed and sheet are texts of the language table in
    // the screen's code page (sheet "" when none is shown). The answer is UTF-8.
    static std::string compose(const std::string& fileName, bool modified,
                               const std::string& unnamed, const std::string& sheet);
    // A menu item's label without the key shown after it ("Cashbook       F5": "Cashbook").
    static std::string withoutKey(const std::string& label);
};
