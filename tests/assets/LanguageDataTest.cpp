// Checks of the language.dat that the build wrote: every text fits its field and its code
// page, the shown slots are filled in every language, the texts fit where the windows draw
// them, and the shortcut keys obey the rules of the menu bar and the dialogs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/CodePage.h"
#include "services/LanguageTable.h"

namespace {

constexpr int kSlots = LanguageTable::kSlots;

struct Column {
    const char* name;
    int offset;
    int size;
    int page;
};

constexpr std::array<Column, 3> kColumns = {{
    {"English", LanguageTable::kEnglishOffset, LanguageTable::kEnglishSize, CodePage::kUs},
    {"Czech", LanguageTable::kCzechOffset, LanguageTable::kCzechSize, CodePage::kKamenicky},
    {"Spanish", LanguageTable::kSpanishOffset, LanguageTable::kSpanishSize, CodePage::kUs},
}};

// The slots a window shows or the dispatcher compares; all others are unused.
const std::set<int> kShown = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 18, 20, 22, 23, 25, 26, 27, 28,
                              30, 31, 35, 40, 41, 43, 44, 45, 47, 48, 51, 52, 54, 56, 57, 58, 59,
                              60, 65, 66, 67, 69, 76, 77, 78, 80, 82, 83, 88, 89, 90, 91, 104, 106,
                              107, 108, 109, 110, 111, 112, 113, 114, 123, 124, 125, 127, 128, 129,
                              130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
                              144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157,
                              165, 166, 167, 168, 169, 170, 175, 176, 177, 180, 181, 182,
                              // The notices of refused cells and of a full sheet.
                              11, 13, 14, 15, 16, 17, 19, 21, 24, 29, 32, 33, 34, 36, 173,
                              // Other writers, links and modes.
                              62, 63, 64, 68, 70, 71,
                              // The window title of an unnamed document.
                              79,
                              // The calculator, tips and the address book.
                              92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103,
                              // Redo, and the notice of nothing to undo or redo.
                              105, 126,
                              // The code table, the summary and the charts.
                              158, 159, 160, 161, 162, 163, 164, 171,
                              // The personal form's refused text, the notices of printing and
                              // of the command shell.
                              174, 178, 179, 183,
                              // Import and export.
                              115, 116, 117, 118, 119, 120, 121, 122,
                              // Repeating due dates, Pay, the reminders and reconciling.
                              72, 73, 74, 75, 81, 84, 85, 86, 87, 172};
// Damaged and partial files, replacing files, the reasons of a failed save.
const std::set<int> kShownForFiles = {37, 38, 39, 42, 46, 49, 50, 53, 55, 61};

// Menu bar order: file, edit, sheets, reports, tools, personal, help.
const std::vector<int> kTitles = {124, 27, 143, 54, 67, 45, 30};
// Items that run a command, and the items that only show the notice or nothing (slot 60).
const std::vector<int> kCommandItems = {41, 44,  57, 58, 48, 28,  20,  170, 47,  23,  69, 105,
                                        65, 104, 9,  5,  25, 142, 22,  165, 166, 167, 6,  59,
                                        40, 52,  31, 35, 56, 0,   154, 4,   158, 182, 7,  51};
const std::vector<int> kQuietItems = {60};
// The order in which the dispatcher compares a chosen label with the texts.
const std::vector<int> kDispatch = {41,  44, 57, 58,  48, 28,  20, 170, 47,  23,  69, 105,
                                    9,   5,  25, 142, 4,  158, 22, 165, 166, 167, 51, 65,
                                    104, 7,  6,  59,  40, 182, 35, 52,  30,  31,  56, 0};
const std::vector<int> kButtons = {8, 43, 150, 151};

struct Text {
    std::string bytes;  // as stored, in the language's code page
    std::u32string shown;
    uint16_t key = 0;
    bool terminated = false;
};

class LanguageDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(std::string(VELLICOR_ASSETS) + "/language.dat", std::ios::binary);
        raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        texts.assign(kColumns.size(), std::vector<Text>(kSlots));
        if (raw.size() != static_cast<size_t>(kSlots * LanguageTable::kRecordSize)) return;
        for (size_t lang = 0; lang < kColumns.size(); ++lang) {
            const Column& c = kColumns[lang];
            for (int slot = 0; slot < kSlots; ++slot) {
                const unsigned char* field = reinterpret_cast<const unsigned char*>(raw.data()) +
                                             slot * LanguageTable::kRecordSize + c.offset;
                Text& t = texts[lang][static_cast<size_t>(slot)];
                int n = 0;
                while (n < c.size && field[n] != 0) ++n;
                t.terminated = n < c.size;
                t.bytes.assign(reinterpret_cast<const char*>(field), static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) t.shown += CodePage::toUnicode(c.page, field[i]);
                t.key = static_cast<uint16_t>(field[c.size] | (field[c.size + 1] << 8));
            }
        }
    }

    static const Text& at(size_t lang, int slot) { return texts[lang][static_cast<size_t>(slot)]; }
    // Characters as the screen draws them: every byte one 8-pixel cell.
    static int cells(size_t lang, int slot) {
        return static_cast<int>(at(lang, slot).bytes.size());
    }
    static std::string utf8(const std::u32string& s) {
        std::string out;
        for (char32_t c : s) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
    static std::string describe(size_t lang, int slot) {
        return std::string(kColumns[lang].name) + " slot " + std::to_string(slot) + " \"" +
               utf8(at(lang, slot).shown) + "\"";
    }

    static std::string raw;
    static std::vector<std::vector<Text>> texts;
};

std::string LanguageDataTest::raw;
std::vector<std::vector<Text>> LanguageDataTest::texts;

// BIOS codes of Alt+letter: the letter's scan code times 256.
char altLetter(uint16_t key) {
    static const std::map<int, char> scan = [] {
        std::map<int, char> m;
        const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        const int first[] = {0x10, 0x1E, 0x2C};
        for (int r = 0; r < 3; ++r)
            for (int i = 0; rows[r][i] != 0; ++i) m[first[r] + i] = rows[r][i];
        return m;
    }();
    if ((key & 0xFF) != 0) return 0;
    auto found = scan.find(key >> 8);
    return found == scan.end() ? 0 : found->second;
}

// F1 to F12, alone or with Shift, Ctrl or Alt (F1-F10: 0x3B-0x44 alone, 0x54-0x71 with a
// modifier; F11 and F12: 0x85 and 0x86 alone, 0x87-0x8C with one).
bool isFunctionKey(uint16_t key) {
    if ((key & 0xFF) != 0) return false;
    const unsigned scan = key >> 8;
    return (scan >= 0x3B && scan <= 0x44) || (scan >= 0x54 && scan <= 0x71) ||
           (scan >= 0x85 && scan <= 0x8C);
}

// Ctrl+letter, except those that arrive as Backspace, Tab, Enter and carriage return.
bool isCtrlLetter(uint16_t key) {
    return key >= 1 && key <= 26 && key != 8 && key != 9 && key != 10 && key != 13;
}

std::u32string withoutTildes(const std::u32string& s) {
    std::u32string out;
    for (char32_t c : s)
        if (c != U'~') out += c;
    return out;
}

char32_t upper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - 32 : c;
}

TEST_F(LanguageDataTest, FileHoldsExactly184Records) {
    EXPECT_EQ(raw.size(), static_cast<size_t>(kSlots * LanguageTable::kRecordSize));
}

TEST_F(LanguageDataTest, EveryTextIsTerminatedInItsFieldAndDrawable) {
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const Text& t = at(lang, slot);
            EXPECT_TRUE(t.terminated) << describe(lang, slot) << " has no NUL in its field";
            for (char32_t c : t.shown) {
                EXPECT_GE(c, U' ') << describe(lang, slot) << " holds a control character";
            }
            // The bytes after the NUL are zero, so no stale text hides in a field.
            const Column& c = kColumns[lang];
            const size_t start = static_cast<size_t>(slot * LanguageTable::kRecordSize + c.offset);
            for (size_t i = t.bytes.size(); i < static_cast<size_t>(c.size); ++i) {
                EXPECT_EQ(raw[start + i], '\0') << describe(lang, slot);
            }
        }
    }
}

TEST_F(LanguageDataTest, ShownSlotsHaveTextsAndUnusedSlotsAreEmpty) {
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        for (int slot = 0; slot < kSlots; ++slot) {
            if (kShown.count(slot) != 0 || kShownForFiles.count(slot) != 0) {
                EXPECT_FALSE(at(lang, slot).bytes.empty()) << describe(lang, slot);
            } else {
                EXPECT_TRUE(at(lang, slot).bytes.empty()) << describe(lang, slot);
                EXPECT_EQ(at(lang, slot).key, 0) << describe(lang, slot);
            }
        }
    }
}

TEST_F(LanguageDataTest, CzechTextsUseKamenickyLetters) {
    // A Czech word that only Kamenicky can hold: "Zrušit" needs š (0xA8 there).
    const std::string& cancel = at(1, 8).bytes;
    ASSERT_FALSE(cancel.empty());
    EXPECT_NE(cancel.find('\xA8'), std::string::npos) << describe(1, 8);
    EXPECT_EQ(at(1, 8).shown, U"Zrušit");
}

TEST_F(LanguageDataTest, MenuTitleKeysAreAltAndAMarkedLetterOfTheTitle) {
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        for (int slot : kTitles) {
            const Text& t = at(lang, slot);
            if (slot == 30) {
                // The help title's key also serves the help item, whose label says F1.
                EXPECT_EQ(t.key, 0x3B00) << describe(lang, slot);
                continue;
            }
            const char letter = altLetter(t.key);
            ASSERT_NE(letter, 0) << describe(lang, slot) << " key " << std::hex << t.key;
            const std::u32string plain = withoutTildes(t.shown);
            EXPECT_TRUE(std::any_of(plain.begin(), plain.end(),
                                    [&](char32_t c) { return upper(c) == U'A' + (letter - 'A'); }))
                << describe(lang, slot) << " lacks the letter of Alt+" << letter;
            // A tilde pair marks the letter the key opens.
            const size_t tilde = t.shown.find(U'~');
            if (tilde != std::u32string::npos) {
                ASSERT_LT(tilde + 2, t.shown.size()) << describe(lang, slot);
                EXPECT_EQ(t.shown[tilde + 2], U'~') << describe(lang, slot);
                EXPECT_EQ(upper(t.shown[tilde + 1]), static_cast<char32_t>(letter))
                    << describe(lang, slot);
            }
        }
    }
}

TEST_F(LanguageDataTest, HelpTitleMarksItsFirstLetterOrNone) {
    // The help item's label is the help title with "       F1" appended; an item splits a
    // marked label so that its hot key character is the marked one only when the mark
    // stands at the start.
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        const size_t tilde = at(lang, 30).shown.find(U'~');
        EXPECT_TRUE(tilde == std::u32string::npos || tilde == 0) << describe(lang, 30);
    }
}

TEST_F(LanguageDataTest, MenuItemKeysAreFunctionKeysOrCtrlLetters) {
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        for (int slot : kCommandItems) {
            const uint16_t key = at(lang, slot).key;
            EXPECT_TRUE(isFunctionKey(key) || isCtrlLetter(key))
                << describe(lang, slot) << " key 0x" << std::hex << key;
        }
        for (int slot : kQuietItems) {
            const uint16_t key = at(lang, slot).key;
            EXPECT_TRUE(key == 0 || isFunctionKey(key) || isCtrlLetter(key))
                << describe(lang, slot) << " key 0x" << std::hex << key;
        }
    }
}

TEST_F(LanguageDataTest, MenuKeysNeverTakeTypingOrNavigationKeys) {
    // The menu bar sees every key before a sheet: a menu key that is a character, Enter,
    // Tab, Backspace or Escape would be lost to typing.
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        std::vector<int> menu = kTitles;
        menu.insert(menu.end(), kCommandItems.begin(), kCommandItems.end());
        menu.insert(menu.end(), kQuietItems.begin(), kQuietItems.end());
        for (int slot : menu) {
            const uint16_t key = at(lang, slot).key;
            if (key == 0) continue;
            EXPECT_FALSE(key >= 32 && key <= 255) << describe(lang, slot);
            for (uint16_t banned : {8, 9, 10, 13, 27}) {
                EXPECT_NE(key, banned) << describe(lang, slot);
            }
        }
    }
}

TEST_F(LanguageDataTest, MenuKeysAreDistinctFromEachOtherAndFromButtonKeys) {
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        std::map<uint16_t, int> owner;
        std::vector<int> menu = kTitles;
        menu.insert(menu.end(), kCommandItems.begin(), kCommandItems.end());
        menu.insert(menu.end(), kQuietItems.begin(), kQuietItems.end());
        for (int slot : menu) {
            const uint16_t key = at(lang, slot).key;
            if (key == 0) continue;
            const auto [it, fresh] = owner.emplace(key, slot);
            EXPECT_TRUE(fresh) << describe(lang, slot) << " shares its key with "
                               << describe(lang, it->second);
        }
        for (int slot : kButtons) {
            auto found = owner.find(at(lang, slot).key);
            EXPECT_TRUE(found == owner.end())
                << describe(lang, slot) << " shares its key with " << describe(lang, found->second);
        }
    }
}

TEST_F(LanguageDataTest, ButtonKeys) {
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        EXPECT_EQ(at(lang, 43).key, 0x1800) << describe(lang, 43);
        EXPECT_EQ(at(lang, 8).key, 0x2E00) << describe(lang, 8);
        // The buttons answer to Alt and a letter of their own word, which their face then
        // underlines. Czech has no word for cancel with a C in it; its Cancel keeps Alt+C
        // without a mark.
        for (int slot : {43, 8, 150, 151}) {
            if (slot == 8 && std::string(kColumns[lang].name) == "Czech") continue;
            const char letter = altLetter(at(lang, slot).key);
            ASSERT_NE(letter, 0) << describe(lang, slot);
            const std::u32string& word = at(lang, slot).shown;
            EXPECT_TRUE(std::any_of(word.begin(), word.end(), [&](char32_t c) {
                return upper(c) == U'A' + (letter - 'A');
            })) << describe(lang, slot);
        }
        // The three answers must differ, or the owner could not tell them apart.
        EXPECT_NE(at(lang, 150).bytes, at(lang, 151).bytes);
        EXPECT_NE(at(lang, 150).bytes, at(lang, 8).bytes);
        EXPECT_NE(at(lang, 151).bytes, at(lang, 8).bytes);
        std::set<uint16_t> keys;
        for (int slot : kButtons) keys.insert(at(lang, slot).key);
        EXPECT_EQ(keys.size(), kButtons.size()) << kColumns[lang].name;
    }
}

TEST_F(LanguageDataTest, CommandLabelsAreDistinctAndNeverEmpty) {
    // A chosen label runs the first command whose text equals it, so two equal texts would
    // hide one command; and an empty text would answer the empty command that a click
    // beside the menus gives.
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        std::map<std::string, int> seen;
        for (int slot : kDispatch) {
            const std::string& label = at(lang, slot).bytes;
            EXPECT_FALSE(label.empty()) << describe(lang, slot);
            const auto [it, fresh] = seen.emplace(label, slot);
            EXPECT_TRUE(fresh) << describe(lang, slot) << " equals " << describe(lang, it->second);
        }
        const std::string help = at(lang, 30).bytes + "       F1";
        EXPECT_EQ(seen.count(help), 0u) << kColumns[lang].name << " help item";
        EXPECT_EQ(seen.count(at(lang, 154).bytes), 0u) << describe(lang, 154);
    }
}

TEST_F(LanguageDataTest, MenuTitlesFitTheMenuBar) {
    // Title boxes as the menu bar sizes them (8-pixel font), 12 pixels apart and before the
    // first, within a bar of 639 pixels.
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        int x = 12;
        for (int slot : kTitles) {
            int n = cells(lang, slot);
            if (at(lang, slot).bytes.find('~') != std::string::npos) n -= 2;
            const int width = n >= 5 ? 40 + 8 * n - 32 : 40;
            x += width + 12;
        }
        EXPECT_LE(x, 639) << kColumns[lang].name;
    }
}

TEST_F(LanguageDataTest, TextsFitWhereTheyAreDrawn) {
    struct Place {
        int slot;
        int pixels;
        const char* where;
    };
    const Place places[] = {
        // Column headers (buttons the column's width, less their outline).
        {78, 60 - 2, "bank number column"},
        {80, 85 - 2, "date column"},
        {82, 215 - 2, "bank text column"},
        {181, 85 - 2, "bank withdrawal column"},
        {180, 85 - 2, "bank deposit column"},
        {77, 100 - 2, "balance column"},
        {12, 55 - 2, "cashbook code column"},
        {137, 85 - 2, "cashbook income column"},
        {83, 85 - 2, "cashbook expense column"},
        {148, 221 - 2, "cashbook text column"},
        {169, 100 - 2, "due date column"},
        {168, 110 - 2, "booking date column"},
        {76, 100 - 2, "due amount column"},
        // Buttons of 60 x 18.
        {8, 60 - 4, "cancel button"},
        {43, 60 - 4, "OK button"},
        {150, 60 - 4, "no button"},
        {151, 60 - 4, "yes button"},
        {176, 60 - 4, "history close button"},
        {177, 60 - 4, "history second button"},
        {163, 60 - 4, "history chart button"},
        {171, 60 - 4, "history text button"},
        // The summary's switches: the sheets (any of the three names) and the period.
        {162, 156 - 4, "summary sheet switch"},
        {131, 156 - 4, "summary sheet switch"},
        {135, 156 - 4, "summary sheet switch"},
        {164, 100 - 4, "summary period switch"},
        // The code table's labels before their fields.
        {159, 71, "code table label"},
        // Labels of the personal form (100 wide) and of the file dialog (before the field).
        {155, 100, "form label"},
        {156, 100, "form label"},
        {2, 100, "form label"},
        {10, 100, "form label"},
        {18, 100, "form label"},
        {66, 100, "form label"},
        {26, 100, "form label"},
        {149, 230 - 145, "file dialog label"},
        // The search dialog: labels before the fields, the scope button (170 wide, showing the
        // all-sheets text or a sheet's name), the status line, and the header's sheet column.
        {106, 120, "search label"},
        {107, 120, "search label"},
        {108, 120, "search label"},
        {111, 170 - 4, "search scope button"},
        {110, 560, "search status line"},
        {112, 560 - 8 * 7, "search status line"},
        {114, 560, "search status line"},
        {109, 8 * 13, "search results sheet column"},
        // Message boxes 350 wide.
        {175, 350 - 16, "fatal error box"},
        {1, 350 - 16, "save failure box"},
        {3, 350 - 16, "open failure box"},
    };
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        for (const Place& p : places) {
            EXPECT_LE(8 * cells(lang, p.slot), p.pixels)
                << describe(lang, p.slot) << " in the " << p.where;
        }
        // The notice: its text 14 pixels in (panel and label), with as much kept free on the
        // right, in a box that most commands make 450 wide.
        const int notice = cells(lang, 144) + 2 + cells(lang, 145) + 4;
        EXPECT_LE(14 + 8 * notice + 14, 450) << kColumns[lang].name << " notice";
        // The notices that take the width of their text (the undo notice and the file
        // failures) must still fit on the screen with both margins.
        for (int n : {notice, cells(lang, 1), cells(lang, 3), cells(lang, 114)})
            EXPECT_LE(14 + 8 * n + 14, 640) << kColumns[lang].name << " notice of " << n;
        // The search button shows the search item's text before its key, the scope button the
        // sheets' names before theirs, as the results' sheet column does (13 characters).
        for (int slot : {65, 9, 5, 25, 142}) {
            const std::string& text = at(lang, slot).bytes;
            const size_t name = text.find("  ");
            ASSERT_NE(name, std::string::npos) << describe(lang, slot);
            EXPECT_LE(8 * static_cast<int>(name), 170 - 4) << describe(lang, slot);
        }
        // The save question at x 60 in a box of 400.
        EXPECT_LE(60 + 8 * (cells(lang, 152) + cells(lang, 153)), 400 - 8)
            << kColumns[lang].name << " question";
    }
}

TEST_F(LanguageDataTest, CashbookReportHeaderLinesUpWithItsRule) {
    // The report header puts fixed blanks around the column texts; the columns line up with
    // the rule "+----------+------+-----------+-----------+-----------+" when the date and
    // code texts take 8 characters together, income and expense 9 each and balance 7.
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        EXPECT_EQ(cells(lang, 80) + cells(lang, 12), 8) << describe(lang, 80);
        EXPECT_EQ(cells(lang, 137), 9) << describe(lang, 137);
        EXPECT_EQ(cells(lang, 83), 9) << describe(lang, 83);
        EXPECT_EQ(cells(lang, 77), 7) << describe(lang, 77);
    }
}

TEST_F(LanguageDataTest, ProgramLoadsTheBuiltFileInEachLanguage) {
    // The loader finds the built file through the data directory and takes the column the
    // configuration names, switching the screen's code page with it.
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("vellicor-built-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    const char* oldData = std::getenv("VELLICOR_DATA_DIR");
    const std::string saved = oldData != nullptr ? oldData : "";
    ::setenv("VELLICOR_DATA_DIR", VELLICOR_ASSETS, 1);
    const std::pair<const char*, int> words[] = {
        {"English", CodePage::kUs}, {"Cesky", CodePage::kKamenicky}, {"Espanol", CodePage::kUs}};
    for (size_t lang = 0; lang < kColumns.size(); ++lang) {
        SCOPED_TRACE(kColumns[lang].name);
        std::ofstream(dir / "Vellic.cfg") << "Display {\n}\n" << words[lang].first << "\n";
        LanguageTable::clear();
        ASSERT_EQ(readLanguageFile(), 0);
        EXPECT_EQ(CodePage::current(), words[lang].second);
        for (int slot : {8, 30, 43, 124, 152, 175}) {
            EXPECT_EQ(std::string(languageText(slot)), at(lang, slot).bytes) << slot;
            EXPECT_EQ(static_cast<uint16_t>(languageKey(slot)), at(lang, slot).key) << slot;
        }
    }
    if (oldData != nullptr) {
        ::setenv("VELLICOR_DATA_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("VELLICOR_DATA_DIR");
    }
    fs::current_path(previous);
    fs::remove_all(dir);
    LanguageTable::clear();
    CodePage::setCurrent(CodePage::kUs);
}

}  // namespace
