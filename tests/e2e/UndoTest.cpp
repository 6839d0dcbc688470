// Undo and Redo in scripted sessions: for every kind of change, the file saved after an Undo is
// byte for byte the one saved before the change, and after a Redo the one saved after it;
// across the sheets and the bank account window, after a save, through a thousand changes, and
// with the recovery journal. New and Open start with nothing to undo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace undo_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

const std::string kThree = "2003-12-01,,100,,A\n2003-12-02,,,30,B\n2003-12-09,,50,,C\n";
const std::string kRowA = "2003-12-01,0,100,,A";
const std::string kRowB = "2003-12-02,0,,30,B";
const std::string kRowC = "2003-12-09,0,50,,C";

// Opens home.vcd and shows the cashbook, the cursor on the empty row after the last entry.
const std::string kOpenHome = "key Ctrl+O\n" + fileName("home") + "key F5\n";
const char* const kUndo = "key Ctrl+Z\n";
const char* const kRedo = "key Ctrl+U\n";

std::string saveAs(const std::string& name) {
    return "key F12\n" + fileName(name);
}

// Rows typed into the other sheets and booked by leaving them.
const std::string kBankRow =
    "key F6\ntype 13\nkey Tab\ntype 01.12.2003\nkey Tab\ntype Pay\nkey Tab 2\ntype 1000\n"
    "key Tab\n";
const std::string kDueRow =
    "key F7\ntype 10.5.2003\nkey Tab\ntype 2.5.2003\nkey Tab\ntype -45.5\nkey Tab 2\n";
const std::string kCardRow =
    "key F8\ntype 04.01.2004\nkey Tab\ntype 7\nkey Tab 2\ntype 19.99\nkey Tab 2\n";

Session& withHome(Session& s) {
    s.importCash("home.vcd", kThree);
    return s;
}

TEST(Undo, EachKindOfChangeIsUndoneAndRedoneToTheSavedBytes) {
    struct Case {
        const char* name;
        std::string change;  // with the cashbook shown, the cursor on its empty row
    };
    const Case cases[] = {
        {"a new row sorted in front", cashRow("01.11.2003", "", "20", "", "Gift")},
        {"an edited date that moves the entry",
         "key Up\nkey Backspace 12\ntype 01.11.2003\nkey Up\n"},
        {"an edited amount", "key Up 2\nkey Tab 3\nkey Backspace 9\ntype 31.5\nkey Down\n"},
        {"a deletion", "key Up 2\nkey Ctrl+D\n"},
        {"a cut", "key Up 3\nkey Ctrl+X\n"},
        {"a paste", "key Up 2\nkey Ctrl+C\nkey Ctrl+V\n"},
        {"a row of the bank account window", kBankRow},
        {"a row of the due dates", kDueRow},
        {"a row of the credit card", kCardRow},
        // Undo books the row first, as a save would, and takes it back: Redo makes it again.
        {"a row still being typed", "type 05.12.2003\nkey Tab 2\ntype 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        withHome(s);
        const auto r = s.run(kOpenHome + saveAs("before") + c.change + saveAs("after") + kUndo +
                             saveAs("undone") + kRedo + saveAs("redone") + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string before = s.read("before.vcd");
        ASSERT_FALSE(before.empty());
        EXPECT_NE(s.read("after.vcd"), before) << "the change changed nothing";
        EXPECT_EQ(s.read("undone.vcd"), before);
        EXPECT_EQ(s.read("redone.vcd"), s.read("after.vcd"));
    }
}

TEST(Undo, TheEditMenuItemsUndoAndRedoByMouse) {
    Session s;
    withHome(s);
    const auto r =
        s.run(kOpenHome + "key Up 2\nkey Ctrl+D\n" + steps::menuClick(85, 100, 40) +
              saveAs("undone") + steps::menuClick(85, 100, 58) + saveAs("redone") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.exportRows("undone.vcd", "cash"), (Rows{kRowA, kRowB, kRowC}));
    EXPECT_EQ(s.exportRows("redone.vcd", "cash"), (Rows{kRowA, kRowC}));
}

// The entry an undo or redo restores is shown with the cursor on it: Delete right after it
// takes that entry.
TEST(Undo, TheCursorStandsOnTheEntryRestored) {
    struct Case {
        const char* name;
        std::string script;
        Rows saved;
    };
    const Case cases[] = {
        {"an edit that moved C to the front, undone",
         "key Up\nkey Backspace 12\ntype 01.11.2003\nkey Up\n" + std::string(kUndo),
         {kRowA, kRowB}},
        {"B deleted, undone", "key Up 2\nkey Ctrl+D\n" + std::string(kUndo), {kRowA, kRowC}},
        {"a row sorted in front, undone and redone",
         cashRow("01.11.2003", "", "20", "", "Gift") + kUndo + kRedo,
         {kRowA, kRowB, kRowC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        withHome(s);
        const auto r = s.run(kOpenHome + c.script + "key Ctrl+D\nkey Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), c.saved);
    }
}

// An undo or redo that first books the row being typed leaves the cursor where typing
// replaces the cell, as after a key that booked the row: never appended to the cell's text.
TEST(Undo, TypingAfterAnUndoThatBookedTheTypedRowReplacesTheCell) {
    struct Case {
        const char* name;
        std::string steps;
        Rows saved;
    };
    const Case cases[] = {
        {"undo", kUndo, {kRowA, kRowB, "2003-12-20,0,50,,C"}},
        {"undo and redo", std::string(kUndo) + kRedo, {kRowA, kRowB, "2003-12-20,0,77,,C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        withHome(s);
        const auto r = s.run(kOpenHome + "key Up\nkey Tab 2\ntype 77\n" + c.steps +
                             "type 20.12.2003\nkey Up\nkey Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), c.saved);
    }
    // The same in the bank account window: the undo leaves the cursor on the entry's number.
    Session s;
    const auto r = s.run(kBankRow + "key Up\nkey Tab 2\ntype Rent\n" + kUndo + "type 14\nkey Up\n" +
                         saveAs("books") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.exportRows("books.vcd", "bank"), Rows{"2003-12-01,14,Pay,,1000"});
}

// Escape with nothing typed changes nothing in the bank account window either: no step to
// undo, and nothing to save, also with the cursor on an entry after a redo or a save.
TEST(Undo, EscapeWithNothingTypedInTheBankAccountWindowIsNoChange) {
    const std::string twoRows =
        "key F6\ntype 13\nkey Tab\ntype 05.12.2003\nkey Tab\ntype Pay\nkey Tab 2\ntype 1000\n"
        "key Tab\ntype 14\nkey Tab\ntype 06.12.2003\nkey Tab\ntype Rent\nkey Tab\ntype 300\n";
    {
        // The undo takes back the redone row, not an empty step made by Escape.
        Session s;
        const auto r =
            s.run(twoRows + kUndo + kRedo + "key Esc\n" + kUndo + saveAs("books") + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.exportRows("books.vcd", "bank"), Rows{"2003-12-05,13,Pay,,1000"});
    }
    {
        // Saved, then Escape on an entry: Exit has nothing to ask about.
        Session s;
        const auto r = s.run(twoRows + "key Up\n" + saveAs("books") +
                             "key Esc\nkey Ctrl+Q\nscreenshot running.png\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.exportRows("books.vcd", "bank").size(), 2u);
        EXPECT_FALSE(s.exists("running.png")) << "Exit asked after Escape";
    }
}

TEST(Undo, StepsOfEverySheetAreUndoneInTurnFromAnyOfThem) {
    Session s;
    withHome(s);
    const std::string changes[] = {cashRow("01.11.2003", "", "20", "", "Gift"), kDueRow, kCardRow,
                                   kBankRow};
    std::string script = kOpenHome + saveAs("s0");
    for (int i = 0; i < 4; ++i) script += changes[i] + saveAs("s" + std::to_string(i + 1));
    // From the bank account window, where the last row was typed.
    for (int i = 0; i < 4; ++i) script += kUndo + saveAs("u" + std::to_string(i + 1));
    for (int i = 0; i < 4; ++i) script += kRedo;
    script += saveAs("again") + "key Ctrl+Q\n";
    const auto r = s.run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(s.read("s" + std::to_string(i) + ".vcd"),
                  s.read("s" + std::to_string(i - 1) + ".vcd"));
        EXPECT_EQ(s.read("u" + std::to_string(i) + ".vcd"),
                  s.read("s" + std::to_string(4 - i) + ".vcd"));
    }
    EXPECT_EQ(s.read("again.vcd"), s.read("s4.vcd"));
}

TEST(Undo, AThousandChangesUndoneGiveTheStartFile) {
    Session s;
    withHome(s);
    std::string script = kOpenHome + saveAs("before");
    // A row typed in (sorted in by its date), the last entry copied and pasted, the last entry
    // deleted: each leaves the cursor on the empty row after the entries.
    for (int i = 0; i < 1000; ++i) {
        switch (i % 3) {
            case 0:
                script += cashRow(std::to_string(1 + i % 28) + ".11.2003", "", "", "1",
                                  "R" + std::to_string(i));
                break;
            case 1:
                script += "key Up\nkey Ctrl+C\nkey Ctrl+V\n";
                break;
            default:
                script += "key Up\nkey Ctrl+D\n";
                break;
        }
    }
    script += saveAs("after");
    for (int i = 0; i < 1000; ++i) script += kUndo;
    script += saveAs("undone");
    for (int i = 0; i < 1000; ++i) script += kRedo;
    script += saveAs("redone") + "key Ctrl+Q\n";
    const auto r = s.run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GT(s.exportRows("after.vcd", "cash").size(), 300u);
    EXPECT_EQ(s.read("undone.vcd"), s.read("before.vcd"));
    EXPECT_EQ(s.read("redone.vcd"), s.read("after.vcd"));
}

// An undo after a save changes the document again: the exit question asks, and Yes saves the
// undone entries.
TEST(Undo, UndoAfterASaveIsAChangeToSave) {
    Session s;
    withHome(s);
    ASSERT_EQ(s.run(kOpenHome + saveAs("before") + "key Ctrl+Q\n").status, 0);
    const std::string before = s.read("before.vcd");
    const auto r = s.run("key Ctrl+O\n" + fileName("before") + "key F5\n" +
                         "key Up 2\nkey Ctrl+D\nkey Ctrl+S\n" + kUndo + "key Ctrl+Q\nkey Alt+Y\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("before.vcd"), before);
    EXPECT_EQ(s.exportRows("before.vcd", "cash"), (Rows{kRowA, kRowB, kRowC}));
}

// A deletion undone in a document that is not the one it was made in would put its entry
// there: New and Open leave nothing to undo, and Undo only says so.
TEST(Undo, NewAndOpenLeaveNothingToUndo) {
    Session s;
    withHome(s);
    s.importCash("other.vcd", "2004-01-05,,7,,Other\n");
    const std::string other = s.read("other.vcd");
    auto r = s.run(kOpenHome + "key Up 3\nkey Ctrl+D\nkey Ctrl+N\nkey Alt+N\n" + kUndo +
                   "key Alt+O\n" + saveAs("blank") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* sheet : {"cash", "bank", "due", "card"}) {
        EXPECT_TRUE(s.exportRows("blank.vcd", sheet).empty()) << sheet;
    }
    r = s.run(kOpenHome + "key Up 3\nkey Ctrl+D\nkey Ctrl+O\nkey Alt+N\n" + fileName("other") +
              "key F5\n" + kUndo + "key Alt+O\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.exportRows("other.vcd", "cash"), Rows{"2004-01-05,0,7,,Other"});
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), (Rows{kRowA, kRowB, kRowC}));
}

// OK in the personal form is a step as well: Undo puts the personal block of Vellic.cfg back
// as it was, Redo as typed, and the rest of the file stays as it is.
TEST(Undo, APersonalFormChangeIsAStep) {
    const std::string display = "Display {\n\tdriver = VGA;\n\tscreen = 640x480;\n}\nEnglish\n";
    const std::string empty =
        "Personal Information {\n\tFirst Name = ;\n\tLast Name = ;\n}\n" + display;
    const std::string typed =
        "Personal Information {\n\tFirst Name = Jana;\n\tLast Name = Novakova;\n"
        "\tAddress = ;\n\tCity = ;\n\tCountry = ;\n\tPhone Number = ;\n\tE-mail = ;\n}\n" +
        display;
    const std::string form = "key Ctrl+E\ntype Jana\nkey Tab\ntype Novakova\nkey Alt+O\n";
    struct Case {
        const char* name;
        std::string after;  // after the cashbook was shown, B deleted and the form kept
        std::string settings;
        Rows saved;
    };
    const Case cases[] = {
        {"kept", "", typed, {kRowA, kRowC}},
        {"undone", kUndo, empty, {kRowA, kRowC}},
        {"undone with the deletion before it",
         std::string(kUndo) + kUndo,
         empty,
         {kRowA, kRowB, kRowC}},
        {"undone and redone", std::string(kUndo) + kRedo, typed, {kRowA, kRowC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        withHome(s);
        s.write("Vellic.cfg", empty);
        const auto r = s.run(kOpenHome + "key Up 2\nkey Ctrl+D\n" + form + c.after +
                             "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.read("Vellic.cfg"), c.settings);
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), c.saved);
    }
}

// A run that ends without a save after an undo leaves the undone document in the journal.
TEST(Undo, TheRecoveryJournalKeepsWhatUndoAndRedoDid) {
    const std::string script = kOpenHome + "key Up 2\nkey Ctrl+D\n" +
                               cashRow("01.11.2003", "", "20", "", "Gift") + kUndo + kUndo + kRedo;
    Session saved;
    withHome(saved);
    ASSERT_EQ(saved.run(script + "key Ctrl+S\nkey Ctrl+Q\n").status, 0);
    EXPECT_EQ(saved.exportRows("home.vcd", "cash"), (Rows{kRowA, kRowC}));

    Session s;
    s.keepJournals(true);
    withHome(s);
    ASSERT_EQ(s.run(script).status, 0);
    ASSERT_EQ(s.run("key Alt+R\nkey Ctrl+S\n").status, 0);
    EXPECT_EQ(s.read("home.vcd"), saved.read("home.vcd"));
}

}  // namespace undo_test
