// The calculator in scripted sessions: opened by Ctrl+K or the Tools menu, worked by keys and
// by its buttons; opened on an amount cell its result goes into that cell on Enter, where the
// sheet books it like a typed amount.
//
// The golden picture is tests/e2e/data/calculator.png. After an intended change of the
// calculator's drawing, refresh it with
//   VELLICOR_UPDATE_GOLDEN=1 build/tests/e2e_tests --gtest_filter=Calculator.LooksAsItDid
// and look at the new picture before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Session.h"

namespace calculator_test {

using Rows = std::vector<std::string>;

// Where the calculator's buttons stand on the screen (window at 190, 90; client 5 + 5 in
// and 20 down): column c and row r of the five by five keypad.
std::string clickKey(int column, int row) {
    const int x = 190 + 10 + 10 + 47 * column + 21;
    const int y = 90 + 20 + 66 + 28 * row + 11;
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST(Calculator, PutsItsResultIntoTheAmountCellItWasOpenedFrom) {
    struct Case {
        const char* name;
        std::string script;  // ends with the data saved as calc.vcd
        const char* sheet;
        Rows rows;
    } cases[] = {
        {"income of the cashbook, by keys",
         "key F5\ntype 05.12.2003\nkey Tab 2\nkey Ctrl+K\ntype 0.1+0.2\nkey Enter\n"
         "key Tab 2\ntype Change\nkey Enter\n",
         "cash",
         {"2003-12-05,0,0.3,,Change"}},
        // A figure typed before is replaced, not added to; the result is rounded to the cent.
        {"expense with a figure in it, by mouse",
         "key F5\ntype 06.12.2003\nkey Tab 3\ntype 5\nkey Ctrl+K\n" + clickKey(1, 1) +
             clickKey(3, 1) + clickKey(0, 1) + clickKey(3, 2) + clickKey(2, 3) +  // 8/7*3
             clickKey(4, 4) + "key Tab\ntype Shared\nkey Enter\n",
         "cash",
         {"2003-12-06,0,,3.43,Shared"}},
        // A division by zero is shown, mended, and then the result goes in.
        {"error mended first",
         "key F5\ntype 07.12.2003\nkey Tab 2\nkey Ctrl+K\ntype 10/0\nkey Enter\n"
         "key Backspace\ntype 4\nkey Enter\nkey Tab 2\ntype Quarter\nkey Enter\n",
         "cash",
         {"2003-12-07,0,2.5,,Quarter"}},
        {"withdrawal in the bank account window, from the Tools menu",
         "key F6\ntype 12\nkey Tab\ntype 05.12.2003\nkey Tab\ntype Rent\nkey Tab\n" +
             steps::menuClick(285, 300, 58) + "type 450+10%\nkey Enter\nkey Tab 2\n",
         "bank",
         {"2003-12-05,12,Rent,495,"}},
        {"amount of a due date",
         "key F7\ntype 10.5.2003\nkey Tab\ntype 2.5.2003\nkey Tab\nkey Ctrl+K\n"
         "type -(12*3.5)\nkey Enter\nkey Tab\ntype Phone\nkey Enter\n",
         "due",
         {"2003-05-10,2003-05-02,-42,Phone"}},
        // Escape puts nothing in; the figure typed before stays.
        {"escape",
         "key F5\ntype 08.12.2003\nkey Tab 2\ntype 7\nkey Ctrl+K\ntype 99\nkey Esc\nkey Esc\n"
         "key Tab 2\ntype Kept\nkey Enter\n",
         "cash",
         {"2003-12-08,0,7,,Kept"}},
        // A cell that holds no amount gets nothing: the calculator only shows its result.
        {"date cell",
         "key F5\nkey Ctrl+K\ntype 1+1\nkey Enter\nkey Esc\nkey Esc\n" +
             steps::cashRow("09.12.2003", "", "3", "", "Date"),
         "cash",
         {"2003-12-09,0,3,,Date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run(c.script + "key F12\n" + steps::fileName("calc") + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.exportRows("calc.vcd", c.sheet), c.rows);
    }
}

// The calculator keeps the keys to itself while it is open: a menu key typed into it does not
// open the menu's window, and the sheet under it takes no digits.
TEST(Calculator, IsModalAndTheSheetGoesOnAfterIt) {
    Session s;
    const auto r = s.run(
        "key F5\ntype 05.12.2003\nkey Tab 2\nkey Ctrl+K\nkey F6\ntype 12\nkey Esc\nkey Esc\n"
        "type 3\nkey Tab 2\ntype Three\nkey Enter\nkey F12\n" +
        steps::fileName("calc") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.exportRows("calc.vcd", "cash"), Rows{"2003-12-05,0,3,,Three"});
}

TEST(Calculator, LooksAsItDid) {
    Session s;
    const auto r = s.run(
        "screenshot before.png\nkey Ctrl+K\ntype 12.5\nkey Alt+P\ntype 0.1+0.2\n"
        "key Enter\ntype *3-\nscreenshot calculator.png\ntype 1/0\nkey Enter\n"
        "screenshot error.png\nkey Esc\nscreenshot cleared.png\nkey Esc\n"
        "screenshot closed.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const Picture shot = s.picture("calculator.png");
    const Picture error = s.picture("error.png");
    ASSERT_TRUE(shot.loaded() && error.loaded());

    const std::string golden = std::string(VELLICOR_E2E_DATA) + "/calculator.png";
    if (std::getenv("VELLICOR_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(s.path("calculator.png"), golden,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    s.write("golden.png", std::string(std::istreambuf_iterator<char>(in), {}));
    const Picture want = s.picture("golden.png");
    ASSERT_TRUE(want.loaded());
    // The calculator's own rectangle; what lies around it is the start screen's business.
    EXPECT_EQ(shot.differences(want, 190, 90, 452, 345), 0);

    // The error stands in dark red over the expression, which stays for mending.
    EXPECT_GT(error.count(0xAA0000, 200, 112, 440, 126), 20);
    EXPECT_EQ(shot.count(0xAA0000, 200, 112, 440, 126), 0);
    // Escape clears the error and the expression, and a second one closes the calculator:
    // the screen is as it was before.
    const Picture cleared = s.picture("cleared.png");
    EXPECT_EQ(cleared.count(0xAA0000, 200, 112, 440, 126), 0);
    EXPECT_GT(cleared.differences(s.picture("before.png")), 1000);
    EXPECT_EQ(s.picture("closed.png").differences(s.picture("before.png")), 0);
}

}  // namespace calculator_test
