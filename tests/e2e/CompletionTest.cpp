// Completing descriptions in scripted sessions: a description typed into the new row is offered
// the rest of the latest earlier entry that starts with it, drawn in grey in the cell; Tab or
// Right takes it with the entry's code and amount, and typing on leaves the row as typed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace completion_test {

using steps::fileName;
using Rows = std::vector<std::string>;

const std::string kCash =
    "2003-12-01,3,,450,Rent December\n"
    "2003-12-02,1,1000,,Salary\n"
    "2004-01-02,7,,75.5,Insurance car\n";
const Rows kBefore = {"2003-12-01,3,,450,Rent December", "2003-12-02,1,1000,,Salary",
                      "2004-01-02,7,,75.5,Insurance car"};

// The new row's date, then on to its description (code, income, expense and the balance are
// stepped over), where `typed` is typed.
std::string newRowTyping(const std::string& typed, const std::string& expense = "") {
    std::string s = "type 5.1.2004\nkey Tab\nkey Tab\nkey Tab\n";
    if (!expense.empty()) s += "type " + expense + "\n";
    return s + "key Tab\ntype " + typed + "\n";
}

// Pixels of the grey the offered rest is drawn in, in the description cell of the new row
// (the fourth row of the page, after the three entries).
int greyInNewRow(const Picture& p) {
    return p.count(0x555555, 418, 117, 636, 134);
}

TEST(Completion, TheOfferIsTakenOrLeftAsTheUserTypes) {
    struct Case {
        const char* name;
        std::string keys;  // in the description cell, until the row is booked
        std::string booked;
    };
    const Case cases[] = {
        {"Tab takes the text, code and amount", newRowTyping("in") + "key Tab\nkey Tab\n",
         "2004-01-05,7,,75.5,Insurance car"},
        {"Right takes them too", newRowTyping("SAL") + "key Right\nkey Enter\n",
         "2004-01-05,1,1000,,Salary"},
        {"an amount typed stays", newRowTyping("Re", "12") + "key Tab\nkey Tab\n",
         "2004-01-05,3,,12,Rent December"},
        {"typed on", newRowTyping("Insurance house") + "key Tab\n",
         "2004-01-05,0,,0,Insurance house"},
        {"left with Enter", newRowTyping("Sa") + "key Enter\n", "2004-01-05,0,,0,Sa"},
        {"erased and typed again", newRowTyping("Rex") + "key Backspace\nkey Tab\n",
         "2004-01-05,0,,0,Re"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", kCash);
        const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + c.keys +
                             "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        Rows expected = kBefore;
        expected.push_back(c.booked);
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), expected);
    }
}

TEST(Completion, TheOfferedRestIsDrawnInGreyAfterTheTypedText) {
    Session s;
    s.importCash("home.vcd", kCash);
    const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + newRowTyping("Ins") +
                         "screenshot offered.png\ntype x\nscreenshot typed-on.png\n"
                         "key Backspace\ntype u\nscreenshot again.png\nkey Tab\n"
                         "screenshot taken.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const Picture offered = s.picture("offered.png");
    const Picture typedOn = s.picture("typed-on.png");
    const Picture again = s.picture("again.png");
    const Picture taken = s.picture("taken.png");
    ASSERT_TRUE(offered.loaded() && typedOn.loaded() && again.loaded() && taken.loaded());
    EXPECT_GT(greyInNewRow(offered), 20);
    EXPECT_EQ(greyInNewRow(typedOn), 0);
    EXPECT_GT(greyInNewRow(again), 20);
    EXPECT_EQ(greyInNewRow(taken), 0);
    // Taken, the whole text stands in black where the grey rest was.
    EXPECT_GT(taken.differences(again, 418, 117, 636, 134), 0);
}

}  // namespace completion_test
