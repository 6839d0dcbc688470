/*
 * Lists the files of the current directory as columns of text in a framed box, with one name
 * highlighted. paint() starts it all: it calls listFiles(), which fills names and, at the same
 * indexes, displayed, then draws the frame and the names in plain colours. Keys, the wheel and
 * select() only change selected and set repaintNeeded; repaint() then moves the highlight on the
 * screen. As paint() puts the selection back to the first name, a select() has to come after it.
 * Both set the console's text window, which is shared state, and widen it to the full screen again
 * at their end.
 */
#include "toolkit/FileChooser.h"

#include <algorithm>

#include "foundation/CodePage.h"
#include "graphics/Graphics.h"
#include "platform/Dos.h"
#include "platform/KeyCodes.h"
#include "platform/TextWindow.h"
#include "services/LanguageTable.h"

namespace {

// The chooser's text window: columns 2 to 78, rows 4 to 23 of the 80 x 25 cells.
constexpr int kLeft = 2, kTop = 4, kRight = 78, kBottom = 23;
constexpr int kFrameColumns = 76;
// Window columns, counted from 1, of the lines between the name columns. They must agree with
// cellOf(): names starting at column 3 take cells 3 to 15, which leaves 16 for the line.
constexpr int kSeparators[4] = {16, 31, 46, 61};

// Colours of the box: a black frame and blue names on cyan, the highlight blue on light grey;
// afterwards the console is left light grey on blue.
constexpr int kBoxBackground = 3;
constexpr int kFrameColor = 0;
constexpr int kNameColor = 1;
constexpr int kHighlightBackground = 7;
constexpr int kHighlightColor = 1;

constexpr unsigned char kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr unsigned char kDouble = 205, kVertical = 186, kThin = 179, kTeeDown = 209, kTeeUp = 207;

// The title in the top line of the frame: 38 cells between the double lines, the text of the
// shown language centred in them.
constexpr size_t kTitleCells = 38;

// The text is cut to 36 bytes, so at least one blank stays on either side, and filled to exactly
// 38, which topLine() counts on. An odd blank goes to the right: 28 characters get 5 and 5, 27 get
// 5 and 6.
std::string titleCells() {
    const char* text = languageText(TextSlot::kFileListTitle);
    std::string title = text && *text ? text : "Type in the name of the file";
    if (title.size() > kTitleCells - 2) title.resize(kTitleCells - 2);
    const size_t left = (kTitleCells - title.size()) / 2;
    return std::string(left, ' ') + title + std::string(kTitleCells - left - title.size(), ' ');
}

bool isSeparator(int column) {
    return std::find(std::begin(kSeparators), std::end(kSeparators), column) !=
           std::end(kSeparators);
}

// One line of the frame, 76 cells, from its corner and line characters.
std::string frameLine(unsigned char left, unsigned char fill, unsigned char tee,
                      unsigned char right) {
    std::string line(kFrameColumns, static_cast<char>(fill));
    line[0] = static_cast<char>(left);
    line[kFrameColumns - 1] = static_cast<char>(right);
    for (int column : kSeparators) line[column - 1] = static_cast<char>(tee);
    return line;
}

// The pieces must add up to the 76 cells of the frame: 1 corner, 18 line cells, 38 of title, 18
// line cells, 1 corner. The title covers columns 20 to 57, so the separators at 31 and 46 get no
// tee here.
std::string topLine() {
    std::string line(1, static_cast<char>(kTopLeft));
    for (int column = 2; column <= 19; ++column)
        line += static_cast<char>(column == 16 ? kTeeDown : kDouble);
    line += titleCells();
    for (int column = 58; column <= 75; ++column)
        line += static_cast<char>(column == 61 ? kTeeDown : kDouble);
    line += static_cast<char>(kTopRight);
    return line;
}

}  // namespace

FileChooser::FileChooser() = default;

FileChooser::~FileChooser() = default;

void FileChooser::setFileFilter(const String& text) {
    if (!checkValid("FileChooser::setFileFilter(): The instance is already destroyed")) return;
    filter = text;
}

std::string FileChooser::nameAt(int16_t index) const {
    if (index < 0 || index >= getNameCount()) return std::string();
    return names[static_cast<size_t>(index)];
}

// "longfilename.vcd" has 16 characters and an end of 4, so 13 - 1 - 4 = 8 of its start remain:
// "longfile».vcd"; with moreEnd 2 it is "longfi»me.vcd". A name's own mark is replaced before the
// length test, so in whole names too, which lets shownNames() tell a cut name by its mark.
std::string FileChooser::shownName(const std::string& name, size_t moreEnd) {
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), kCutMark, '?');
    if (shown.size() <= static_cast<size_t>(kNameCells)) return shown;
    const size_t dot = shown.rfind('.');
    size_t kept = static_cast<size_t>(kKeptEnd - 1);
    if (dot != std::string::npos && shown.size() - dot <= static_cast<size_t>(kKeptEnd))
        kept = shown.size() - dot;
    // At least one character of the start stays before the mark.
    kept = std::min(kept + moreEnd, static_cast<size_t>(kNameCells - 2));
    return shown.substr(0, kNameCells - 1 - kept) + kCutMark + shown.substr(shown.size() - kept);
}

std::vector<std::string> FileChooser::shownNames(const std::vector<std::string>& list) {
    std::vector<std::string> shown;
    shown.reserve(list.size());
    for (const std::string& name : list) shown.push_back(shownName(name));
    const auto alike = [&shown](size_t i, const std::string& text) {
        for (size_t j = 0; j < shown.size(); ++j)
            if (j != i && shown[j] == text) return true;
        return false;
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        // Only cut names can look alike: a whole one is the name itself, and the names of a
        // folder differ. More of their ends tells them apart mostly, the same amount for each
        // of the group; else a number of its own after the mark does (at most 90 names).
        if (!alike(i, shown[i]) || shown[i].find(kCutMark) == std::string::npos) continue;
        std::vector<size_t> group;
        for (size_t j = 0; j < shown.size(); ++j)
            if (shown[j] == shown[i]) group.push_back(j);
        // Looks for the smallest extra end that sets the group apart from each other and from the
        // names outside it. "measurement_a1.vcd" and "measurement_b1.vcd" both start as
        // "measurem».vcd"; one character more gives "measure»1.vcd" twice, two give
        // "measur»a1.vcd" and "measur»b1.vcd".
        for (size_t more = 1; more < static_cast<size_t>(kNameCells); ++more) {
            std::vector<std::string> texts;
            for (size_t j : group) texts.push_back(shownName(list[j], more));
            bool apart = true;
            for (size_t a = 0; a < texts.size() && apart; ++a) {
                for (size_t b = a + 1; b < texts.size(); ++b)
                    if (texts[a] == texts[b]) apart = false;
                for (size_t j = 0; j < shown.size(); ++j) {
                    const bool inGroup = std::find(group.begin(), group.end(), j) != group.end();
                    if (!inGroup && shown[j] == texts[a]) apart = false;
                }
            }
            if (!apart) continue;
            for (size_t a = 0; a < group.size(); ++a) shown[group[a]] = texts[a];
            break;
        }
        // Does nothing if the loop above found an amount, as shown[i] is then unique. Otherwise
        // the first of two such names becomes 11 characters, the mark and 2, and the second, now
        // unique, keeps its plain cut form. A longer number shortens the start, so the width stays
        // 13.
        for (int n = 2; alike(i, shown[i]); ++n) {
            const std::string number = std::to_string(n);
            shown[i] =
                shownName(list[i]).substr(0, kNameCells - 1 - number.size()) + kCutMark + number;
        }
    }
    return shown;
}

// Names run down a column, then on to the next: index 20 gives 20 / 18 * 15 + 3 = 18 and 20 % 18 +
// 2 = 4. Row 1 is the frame's top line, so names take rows 2 to 19.
Point FileChooser::cellOf(int16_t index) {
    return Point(static_cast<int16_t>((index / kNamesPerColumn) * 15 + 3),
                 static_cast<int16_t>(index % kNamesPerColumn + 2));
}

int16_t FileChooser::indexAt(int16_t screenX, int16_t screenY) const {
    // Window cell (c, r) is screen cell (c + kLeft - 1, r + kTop - 1); cells are 8 x 16 pixels
    // with cell (1, 1) at pixel (0, 0).
    if (screenX < 0 || screenY < 0) return -1;
    // Name 0, at window cell (3, 2), thus answers to pixels 24 to 127 across and 64 to 79 down.
    const int column = screenX / 8 + 1 - (kLeft - 1);
    const int row = screenY / 16 + 1 - (kTop - 1);
    for (int16_t i = 0; i < getNameCount(); ++i) {
        const Point cell = cellOf(i);
        if (row == cell.y && column >= cell.x && column < cell.x + kNameCells) return i;
    }
    return -1;
}

void FileChooser::select(int16_t index) {
    if (index < 0 || index >= getNameCount()) return;
    selected = index;
    repaintNeeded = 1;
}

// Converts the real name instead of using the displayed text, which may be cut or carry a number
// of its own.
std::string FileChooser::typedNameAt(int16_t index) const {
    if (index < 0 || index >= getNameCount()) return std::string();
    return CodePage::fromUtf8(CodePage::current(), names[static_cast<size_t>(index)]);
}

std::string FileChooser::displayedAt(int16_t index) const {
    if (index < 0 || index >= getNameCount()) return std::string();
    return displayed[static_cast<size_t>(index)];
}

void FileChooser::listFiles() {
    names.clear();
    displayed.clear();
    std::string pattern = "*.*";
    if (filter.length() > 0) pattern = "*." + std::string(filter.data()).substr(0, 3);
    ffblk block;
    for (int found = findfirst(pattern.c_str(), &block, 0); found == 0; found = findnext(&block)) {
        if (block.ff_attrib & FA_DIREC) continue;
        names.push_back(block.ff_name);
    }
    // Byte order: std::string compares its characters as unsigned bytes. The whole listing is
    // sorted before it is cut, so the names kept are the first ones, not whichever the
    // directory happened to hand out first.
    std::sort(names.begin(), names.end());
    if (names.size() > static_cast<size_t>(kMaxNames)) names.resize(kMaxNames);
    // Converted only after the sort and the cut, so the order follows the real names and displayed
    // gets the same indexes as names.
    const int page = CodePage::current();
    std::vector<std::string> inPage;
    inPage.reserve(names.size());
    for (const std::string& name : names) inPage.push_back(CodePage::fromUtf8(page, name));
    displayed = shownNames(inPage);
}

// The chooser's window must be set already, as gotoxy() counts from its corner, and the index must
// lie within the list; neither is checked here.
void FileChooser::drawName(int16_t index, int background, int foreground) const {
    const Point cell = cellOf(index);
    textbackground(background);
    textcolor(foreground);
    gotoxy(cell.x, cell.y);
    cputs(displayed[static_cast<size_t>(index)].c_str());
}

void FileChooser::paint(Graphics& g) {
    if (!checkValid("FileChooser::paint(): The instance is already destroyed")) return;
    // Indexes into the old listing mean nothing in the new one; -1 keeps repaint() from restoring
    // a name that has not been highlighted since this paint.
    selected = 0;
    highlighted = -1;
    g.setColor(Color(150, 150, 150));
    listFiles();

    window(kLeft, kTop, kRight, kBottom);
    textbackground(kBoxBackground);
    textcolor(kFrameColor);
    clrscr();
    gotoxy(1, 1);
    cputs(topLine().c_str());
    std::string side(kFrameColumns, ' ');
    side[0] = side[kFrameColumns - 1] = static_cast<char>(kVertical);
    for (int column = 1; column <= kFrameColumns; ++column)
        if (isSeparator(column)) side[column - 1] = static_cast<char>(kThin);
    for (int row = 2; row <= 19; ++row) {
        gotoxy(1, row);
        cputs(side.c_str());
    }
    gotoxy(1, 20);
    cputs(frameLine(kBottomLeft, kDouble, kTeeUp, kBottomRight).c_str());

    for (int16_t i = 0; i < getNameCount(); ++i) drawName(i, kBoxBackground, kNameColor);

    window(1, 1, 80, 25);
    gotoxy(30, 25);
}

void FileChooser::repaint(Graphics&) {
    if (!checkValid("FileChooser::repaint(): The instance is already destroyed")) return;
    if (!repaintNeeded) return;
    window(kLeft, kTop, kRight, kBottom);
    // The old highlight is not restored when the same name is still selected, since it is drawn
    // highlighted again just below.
    if (highlighted >= 0 && highlighted < getNameCount() && highlighted != selected)
        drawName(highlighted, kBoxBackground, kNameColor);
    // With an empty list selected is 0, and drawName() would read past the end of displayed.
    if (selected < getNameCount()) {
        drawName(selected, kHighlightBackground, kHighlightColor);
        highlighted = selected;
    }
    textbackground(1);
    textcolor(7);
    window(1, 1, 80, 25);
    repaintNeeded = 0;
}

int16_t FileChooser::mouseWheel(MouseState* state) {
    if (!checkValid("FileChooser::mouseWheel(): The instance is already destroyed.")) return 0;
    const int16_t n = getNameCount();
    if (state == nullptr || n == 0) return 0;
    // The list is not empty here, which std::clamp() relies on: its upper bound must not be below
    // 0. From name 2 a wheel value of -5 gives 0.
    const int16_t to = static_cast<int16_t>(std::clamp<int32_t>(selected + state->wheel, 0, n - 1));
    if (to != selected) {
        selected = to;
        repaintNeeded = 1;
    }
    return 1;
}

// Moves sideways keep the row and are dropped where no name stands: with 40 names, Right goes from
// 21 to 39 but stays at 22, as 40 is past the end. A movement key is answered with 1 even then,
// and an empty list keeps selected at 0.
int16_t FileChooser::keyTyped(uint16_t key) {
    if (!checkValid("FileChooser::keyTyped(): The instance is already destroyed.")) return 0;
    const int16_t n = getNameCount();
    switch (key) {
        case 'h':
        case KeyCode::kLeft:
            if (selected >= kNamesPerColumn) selected = static_cast<int16_t>(selected - 18);
            break;
        case 'j':
        case KeyCode::kDown:
            selected = n > 0 ? static_cast<int16_t>((selected + 1) % n) : 0;
            break;
        case 'k':
        case KeyCode::kUp:
            selected = static_cast<int16_t>(selected - 1);
            if (selected < 0) selected = n > 0 ? static_cast<int16_t>(n - 1) : 0;
            break;
        case 'l':
        case KeyCode::kRight:
            if (selected + kNamesPerColumn < n) selected = static_cast<int16_t>(selected + 18);
            break;
        default:
            return repaintNeeded;
    }
    repaintNeeded = 1;
    return 1;
}
