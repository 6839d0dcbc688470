// The manual as the help viewer shows it: plain lines of the US code page that fit the
// viewer's text area without scrolling sideways, covering the program's commands.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readManual() {
    std::ifstream in(std::string(VELLICOR_ASSETS) + "/manual.en", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ManualTest, LinesArePrintableAndFitTheViewer) {
    const std::string manual = readManual();
    ASSERT_GT(manual.size(), 2000u);
    // The viewer's area is 595 pixels wide with an 8-pixel margin and 8-pixel characters.
    constexpr size_t kColumns = 72;
    size_t line = 1, column = 0;
    for (char c : manual) {
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        ++column;
        EXPECT_LE(column, kColumns) << "line " << line << " is too long";
        // Tabs and carriage returns would be drawn as symbols.
        EXPECT_TRUE(c >= 32 && c < 127)
            << "line " << line << " holds byte " << static_cast<int>(static_cast<unsigned char>(c));
        if (column > kColumns || c < 32 || c >= 127) return;
    }
}

TEST(ManualTest, CoversTheProgram) {
    const std::string manual = readManual();
    const char* topics[] = {"Vellic.cfg",   "Cesky",     "Espanol",     "English", "Cashbook",
                            "Bank account", "Due dates", "Credit card", "PgUp",    "PgDn",
                            "Ctrl+X",       "Ctrl+V",    "F1",          "F12",     "printer.prn",
                            ".vcd~",        "Restart",   "Balance by",  "Alt+",    "Tab",
                            "language.dat", "Ctrl+K",    "Ctrl+Z",      "Ctrl+U"};
    for (const char* topic : topics) {
        EXPECT_NE(manual.find(topic), std::string::npos) << topic;
    }
}

}  // namespace
