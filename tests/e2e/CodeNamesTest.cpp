// Named codes and the summary per code in scripted sessions: codes named in the code table,
// a name typed into the code cell, the names kept in the data file through save and open,
// written by vellicor-tool export, and the summary window printing the same lines as
// vellicor-tool summary.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace code_names_test {

// The code table (Shift+F5): each code's number, Tab, its name; Alt+K switches it to income.
std::string namedCode(const std::string& code, const std::string& name, bool income = false) {
    return "type " + code + "\nkey Tab\ntype " + name + "\n" + (income ? "key Alt+K\n" : "") +
           "key Enter\n";
}

const std::string kCodeTable = "key 0x5800\n";
const std::string kSummary = "key 0x5C00\n";

TEST(CodeNames, AreKeptInTheFileTypedByNameAndSummedAsTheToolSumsThem) {
    Session s;
    auto r = s.run(kCodeTable + namedCode("3", "Groceries") + namedCode("9", "Salary", true) +
                   namedCode("12", "Rent") + "key Esc\nkey F5\n" +
                   steps::cashRow("5.12.2003", "3", "", "12.50", "Bread") +
                   // The name typed into the code cell: Tab puts its number there.
                   steps::cashRow("6.12.2003", "sal", "1500", "", "December") +
                   steps::cashRow("7.12.2003", "Rent", "", "450", "Flat") +
                   steps::cashRow("2.1.2004", "3", "", "40", "Market") +
                   steps::cashRow("3.1.2004", "7", "", "5", "Stamps") + "key Ctrl+S\n" +
                   steps::fileName("codes") + "key Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = s.exportRows("codes.vcd", "cash");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], "2003-12-06,9,1500,,December");
    EXPECT_EQ(rows[2], "2003-12-07,12,,450,Flat");

    r = s.runProgram({Session::tool(), "export", "codes.vcd", "-o", "out.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.read("out.json")
                  .find("\"codes\": [\n"
                        "  {\"code\": 3, \"name\": \"Groceries\", \"kind\": "
                        "\"expense\"},\n"
                        "  {\"code\": 9, \"name\": \"Salary\", \"kind\": "
                        "\"income\"},\n"
                        "  {\"code\": 12, \"name\": \"Rent\", \"kind\": "
                        "\"expense\"}]"),
              std::string::npos)
        << s.read("out.json");

    // Opened again, the summary by month, then by year, each printed.
    for (const char* period : {"month", "year"}) {
        r = s.run("key Ctrl+O\n" + steps::fileName("codes") + kSummary +
                  (std::string(period) == "year" ? "key Alt+M\n" : "") + "key Alt+P\nkey Esc\n" +
                  "key Ctrl+Q\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string printed = s.read("printer.prn");
        r = s.runProgram({Session::tool(), "summary", "codes.vcd", "--period", period});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(printed, r.out) << period;
        EXPECT_NE(printed.find(" 9 Salary "), std::string::npos) << printed;
    }
    EXPECT_NE(s.read("printer.prn").find("2003      12 Rent                       1      -450.00"),
              std::string::npos)
        << s.read("printer.prn");
}

// Enter adds the code and the list shows it at once, with the fields emptied, as the table
// opened again shows it. A name takes what the file keeps of it (40 bytes), more than its box
// shows, and the character after that is refused with a notice.
// The table's list spans x 70 to 320, y 86 to 310 on the screen, the name field x 410 to 580,
// y 114 to 134, the notice line y 240 to 258 right of the list.
TEST(CodeNames, EnterShowsTheCodeAtOnceAndANameTakesWhatTheFileKeeps) {
    Session s;
    const std::string longName =
        "Energy and heating of the flat in Leeds"  // 39 characters
        "XYZ";
    auto r = s.run(kCodeTable + "screenshot empty.png\n" + "type 3\nkey Tab\ntype Energy\n" +
                   "key Enter\nscreenshot entered.png\nkey Esc\n" + kCodeTable +
                   "screenshot reopened.png\nkey Esc\n" + kCodeTable +
                   // The table opened shows the first code in the fields: emptied first.
                   "key Backspace 3\ntype 5\nkey Tab\nkey Backspace 10\ntype " + longName +
                   "\nscreenshot long.png\nkey Enter\nkey Esc\nkey Ctrl+S\n" +
                   steps::fileName("codes") + "key Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture empty = s.picture("empty.png"), entered = s.picture("entered.png"),
                  reopened = s.picture("reopened.png"), longer = s.picture("long.png");
    ASSERT_TRUE(empty.loaded() && entered.loaded() && reopened.loaded() && longer.loaded());
    // The list after Enter is the list of the table opened again; its first row is chosen.
    EXPECT_GT(entered.differences(empty, 70, 86, 320, 310), 500);
    EXPECT_EQ(entered.differences(reopened, 70, 86, 320, 310), 0);
    // The name field is empty again, without marks left in it.
    EXPECT_EQ(entered.differences(empty, 405, 110, 585, 138), 0);
    // Only the long name brought the notice.
    const uint32_t red = 0xFF5555;
    EXPECT_EQ(entered.count(red, 325, 240, 590, 258), 0);
    EXPECT_GT(longer.count(red, 325, 240, 590, 258), 100);
    // Its end shown in the box, nothing drawn past the box.
    EXPECT_EQ(longer.differences(empty, 582, 110, 590, 138), 0);

    r = s.runProgram({Session::tool(), "export", "codes.vcd", "-o", "out.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.read("out.json")
                  .find("{\"code\": 3, \"name\": \"Energy\", \"kind\": "
                        "\"expense\"},\n  {\"code\": 5, \"name\": \"" +
                        longName.substr(0, 40) + "\", "),
              std::string::npos)
        << s.read("out.json");
}

TEST(CodeNames, ShowBesideTheCodeInTheCashbook) {
    Session s;
    auto r = s.run(kCodeTable + namedCode("3", "Groceries") + "key Esc\nkey F5\n" +
                   steps::cashRow("5.12.2003", "3", "", "12.50", "Bread") +
                   steps::cashRow("6.12.2003", "4", "", "1", "Other") + "screenshot named.png\n" +
                   kCodeTable + "key Alt+D\nkey Esc\n" + "screenshot unnamed.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture named = s.picture("named.png");
    const Picture unnamed = s.picture("unnamed.png");
    ASSERT_TRUE(named.loaded());
    ASSERT_TRUE(unnamed.loaded());
    // The name is drawn in grey after the number in the first row's code cell, not in the
    // second row's (code 4 has no name), and goes with the name.
    const uint32_t grey = 0x555555;
    EXPECT_GT(named.count(grey, 100, 62, 142, 76), 10);
    EXPECT_EQ(named.count(grey, 100, 81, 142, 95), 0);
    EXPECT_EQ(unnamed.count(grey, 100, 62, 142, 76), 0);
}

}  // namespace code_names_test

namespace code_names_test {

// The summary's date fields look and act as the search dialog's: a whole date and the cursor
// after it stay inside the box (the to-field spans x 234 to 340 on the screen, y 74 to 93), a
// refused date is named by the red notice right of the fields at once, and a date accepted
// takes the notice away and applies the range.
TEST(Summary, TheDateFieldsShowTheirCursorAndTheirNoticeAsTheOtherDialogsDo) {
    Session s;
    s.importCash("home.vcd", "2004-01-10,3,,10,Bread\n2004-02-10,3,,20,Milk\n");
    const auto r = s.run("key Ctrl+O\n" + steps::fileName("home") + kSummary +
                         "screenshot all.png\nkey Tab\ntype 31.13.2004\nscreenshot typed.png\n"
                         "key Enter\nscreenshot refused.png\nkey Backspace 10\ntype 31.1.2004\n"
                         "key Enter\nscreenshot applied.png\nkey Esc\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture all = s.picture("all.png"), typed = s.picture("typed.png"),
                  refused = s.picture("refused.png"), applied = s.picture("applied.png");
    ASSERT_TRUE(all.loaded() && typed.loaded() && refused.loaded() && applied.loaded());
    constexpr uint32_t kBlack = 0x000000, kRed = 0xFF5555;
    // The date's ten characters and the cursor inside the box, nothing black right of it.
    EXPECT_GT(typed.count(kBlack, 236, 76, 340, 92), 100);
    EXPECT_EQ(typed.count(kBlack, 341, 74, 346, 94), 0);
    EXPECT_EQ(typed.count(kRed, 345, 74, 600, 94), 0);
    EXPECT_GT(refused.count(kRed, 345, 74, 600, 94), 100);
    EXPECT_EQ(refused.differences(all, 50, 110, 590, 420), 0);
    EXPECT_EQ(applied.count(kRed, 345, 74, 600, 94), 0);
    // February's line has gone from the summary.
    EXPECT_GT(applied.differences(all, 50, 110, 590, 420), 100);
}

// The table opens with the first code in its fields; what is typed into a field reached
// afresh (at the opening, by Tab) replaces its text, as in the sheets' cells.
TEST(CodeNames, TypingIntoTheOpenedTableNamesANewCode) {
    Session s;
    auto r = s.run(kCodeTable + namedCode("3", "Groceries") + namedCode("9", "Salary", true) +
                   "key Esc\nkey Ctrl+S\n" + steps::fileName("codes") + "key Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    r = s.run("key Ctrl+O\n" + steps::fileName("codes") + kCodeTable + namedCode("7", "Travel") +
              "key Esc\nkey Ctrl+S\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    r = s.runProgram({Session::tool(), "export", "codes.vcd", "-o", "out.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.read("out.json")
                  .find("  {\"code\": 3, \"name\": \"Groceries\", \"kind\": \"expense\"},\n"
                        "  {\"code\": 7, \"name\": \"Travel\", \"kind\": \"expense\"},\n"
                        "  {\"code\": 9, \"name\": \"Salary\", \"kind\": \"income\"}]"),
              std::string::npos)
        << s.read("out.json");
}

}  // namespace code_names_test
