#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "toolkit/Component.h"

class Graphics;

// The list of the current directory's files that match an extension filter, sorted by name,
// the first 90 of them, in a framed box of five columns of eighteen names, drawn in the console's
// character cells. The arrow keys (or h, j, k and l) move a highlight through it. It does not
// choose a file itself: the open and save dialogs put it beside the field in which the user types
// the name. File names are UTF-8; each is shown in the screen's code page (CodePage::current() when
// the list is read), a character the page lacks and an invalid byte as '?', while the real name is
// kept beside it for opening the file.
class FileChooser : public Component {
public:
    static constexpr int16_t kMaxNames = 90;
    static constexpr int16_t kNamesPerColumn = 18;
    // Cells a name may take before the column's separator.
    static constexpr int16_t kNameCells = 13;
    // Where a name too long for its column was cut (», the same byte in both code pages). A
    // name's own » is shown as '?', so the mark is never part of a name.
    static constexpr char kCutMark = static_cast<char>(0xAF);
    // What stays visible of a cut name's end after the mark: its extension from the last dot
    // when that is at most kKeptEnd characters (".vcd", a backup's ".vcd~"), which tell files
    // apart, else its last kKeptEnd - 1 characters.
    static constexpr int16_t kKeptEnd = 5;

    FileChooser();
    ~FileChooser() override;

    // Extension without the dot; "" lists every file. Only its first three characters count.
    void setFileFilter(const String& filter);

    int16_t getNameCount() const { return static_cast<int16_t>(names.size()); }
    int16_t getSelected() const { return selected; }
    int16_t needsRepaint() const { return repaintNeeded; }
    // The full name at `index` as listed by the last paint, as it stands in the directory
    // ("" outside the list).
    std::string nameAt(int16_t index) const;
    // The same name in the screen's code page, as it is shown in its column.
    std::string displayedAt(int16_t index) const;
    // The highlighted name as it stands in the directory, "" when the list is empty.
    std::string getSelectedName() const { return nameAt(selected); }
    // How a name (in the screen's code page) appears in its column: whole where it fits,
    // else its start, the cut mark and its end (see kKeptEnd), with `moreEnd` characters more
    // of the end.
    static std::string shownName(const std::string& name, size_t moreEnd = 0);
    // The shown names of a whole list: as shownName, but no two alike -- a cut name that
    // would look like another one shows more of its end, or else a number of its own.
    static std::vector<std::string> shownNames(const std::vector<std::string>& names);
    // The window-relative cell (column, row) of name `index`.
    static Point cellOf(int16_t index);
    // The name listed at a screen pixel, -1 for none.
    int16_t indexAt(int16_t screenX, int16_t screenY) const;
    // Highlights name `index` (it is drawn so at the next repaint).
    void select(int16_t index);
    // The whole name at `index` in the screen's code page, as the user would type it.
    std::string typedNameAt(int16_t index) const;

    // h/Left and l/Right move a column, j/Down and k/Up a name (wrapping at the ends).
    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState*) override { return 0; }
    // The wheel moves the highlight a name a notch, as Up and Down do (without going round).
    int16_t mouseWheel(MouseState* state) override;
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return 0; }
    int16_t mouseReleased(MouseState*) override { return 0; }
    String getActionCommand() override { return chosenName; }
    String getName() override { return chosenName; }
    // Reads the directory again and draws the frame and every name.
    using Component::paint;
    void paint(Graphics& g) override;
    // Moves the highlight: the old name back to normal, the selected one highlighted.
    void repaint(Graphics& g) override;

private:
    void listFiles();
    void drawName(int16_t index, int background, int foreground) const;

    // The real names and, at the same index, their shown text.
    std::vector<std::string> names;
    std::vector<std::string> displayed;
    int16_t selected = 0;
    int16_t repaintNeeded = 0;
    // The name drawn highlighted, -1 none.
    int16_t highlighted = -1;
    String chosenName;
    String filter;
};
