/*
 * Builds the window title in UTF-8 from a file name and code page texts, and cuts menu labels down
 * to their names.
 */
#include "app/WindowTitle.h"

#include "foundation/CodePage.h"

std::string WindowTitle::compose(const std::string& fileName, bool modified,
                                 const std::string& unnamed, const std::string& sheet) {
    std::string title = "Vellicor - ";
    title += fileName.empty() ? CodePage::toUtf8(CodePage::current(), unnamed) : fileName;
    if (modified) title += '*';
    if (!sheet.empty()) title += " - " + CodePage::toUtf8(CodePage::current(), sheet);
    return title;
}

std::string WindowTitle::withoutKey(const std::string& label) {
    // The key stands after a run of blanks; a single blank belongs to the name.
    const size_t gap = label.find("  ");
    // Without a double blank, gap is npos and the whole label is kept; a label that begins with
    // two blanks gives an empty name.
    std::string name = label.substr(0, gap);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    size_t start = 0;
    while (start < name.size() && name[start] == ' ') ++start;
    return name.substr(start);
}
