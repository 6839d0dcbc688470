// A row typed but not left yet, in the grid sheets and in the bank account window: a save keeps
// it and the save questions ask about it, booked exactly as leaving the row by Tab books it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace pending_row_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

// The question box stands over this part of the screen.
constexpr int kBoxX0 = 130, kBoxY0 = 110, kBoxX1 = 510, kBoxY1 = 240;

// 30 cashbook entries, one a day in January and February 2003.
std::string thirtyCashEntries() {
    std::string csv = "date,code,income,expense,text\n";
    for (int i = 1; i <= 30; ++i) {
        const int month = (i - 1) / 28 + 1, day = (i - 1) % 28 + 1;
        csv += "2003-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") +
               std::to_string(day) + ",," + std::to_string(i) + ",,E" + std::to_string(i) + "\n";
    }
    return csv;
}

struct Case {
    const char* name;
    const char* sheet;  // the sheet's name for the tool
    std::string csv;    // cashbook entries of the file opened first, if any
    std::string typing;
    // Tab keys that leave the typed row from where the typing left the cursor.
    std::string leave;
    std::string entry;  // the typed row as the saved file holds it
    size_t count;       // entries of the sheet in the saved file
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        // The typed row has the earlier date: it goes in front of the booked one and the
        // cursor goes to the row after it. The cursor is left in the expense cell.
        {"cashbook", "cash", "",
         "key F5\n" + cashRow("05.12.2003", "3", "100", "", "Wages") +
             "type 01.12.2003\nkey Tab 3\ntype 20.5\n",
         "key Tab 2\n", "2003-12-01,0,,20.5,", 2},
        // Number, date, description, (withdrawal), deposit; the balance is stepped over.
        {"bank account", "bank", "",
         "key F6\ntype 12\nkey Tab\ntype 05.12.2003\nkey Tab\ntype Rent\nkey Tab\ntype 450\n"
         "key Tab 2\ntype 13\nkey Tab\ntype 01.12.2003\nkey Tab\ntype Pay\nkey Tab 2\n"
         "type 1000\n",
         "key Tab\n", "2003-12-01,13,Pay,,1000", 2},
        {"due dates", "due", "",
         "key F7\ntype 10.5.2003\nkey Tab\ntype 2.5.2003\nkey Tab\n"
         "type -45.5\n",
         "key Tab 2\n", "2003-05-10,2003-05-02,-45.5,", 1},
        {"credit card", "card", "",
         "key F8\ntype 04.01.2004\nkey Tab\ntype 7\nkey Tab 2\n"
         "type 19.99\n",
         "key Tab 2\n", "2004-01-04,7,,19.99,", 1},
        // Paging to the first page booked the row already; the save has nothing left to book.
        {"cashbook, paged away", "cash", thirtyCashEntries(),
         "key F5\ntype 15.01.2003\nkey Tab 2\ntype 99\nkey PgUp\n", "", "2003-01-15,0,99,,", 31},
    };
    return list;
}

// The script that opens the case's file, if it has one, and types the row.
std::string prepare(Session& s, const Case& c) {
    if (c.csv.empty()) return c.typing;
    s.importCsv("home.vcd", "cash", c.csv);
    return "key Ctrl+O\n" + fileName("home") + c.typing;
}

void expectEntrySaved(Session& s, const std::string& file, const Case& c) {
    const Rows rows = s.exportRows(file, c.sheet);
    EXPECT_EQ(rows.size(), c.count);
    int found = 0;
    for (const std::string& line : rows)
        if (line == c.entry) ++found;
    EXPECT_EQ(found, 1) << ::testing::PrintToString(rows);
}

TEST(PendingRow, SaveAsKeepsTheTypedRowAsLeavingItByTabWould) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The same session twice: once the row is saved as it is, once it is left by Tab first.
        Session pending, left;
        const std::string save = "key F12\n" + fileName("books") + "screenshot saved.png\n";
        auto r = pending.run(prepare(pending, c) + save + "key Ctrl+Q\nscreenshot running.png\n");
        EXPECT_EQ(r.status, 0);
        r = left.run(prepare(left, c) + c.leave + save);
        EXPECT_EQ(r.status, 0);
        ASSERT_TRUE(pending.exists("books.vcd"));
        expectEntrySaved(pending, "books.vcd", c);
        // The same entries in the same order, and the same screen: row, cursor and balances.
        EXPECT_EQ(pending.read("books.vcd"), left.read("books.vcd"));
        const Picture a = pending.picture("saved.png"), b = left.picture("saved.png");
        ASSERT_TRUE(a.loaded() && b.loaded());
        EXPECT_EQ(a.differences(b), 0);
        // Everything is saved now: Exit does not ask.
        EXPECT_FALSE(pending.exists("running.png"));
    }
}

TEST(PendingRow, SaveOfANamedFileKeepsTheTypedRow) {
    const Case& c = cases()[0];
    Session s;
    // The first save books the row in front of Wages and leaves the cursor on Wages; the
    // next row is typed on the empty row below and kept by Save under the name now known.
    const auto r = s.run(c.typing + "key F12\n" + fileName("books") +
                         "key Down\ntype 07.12.2003\nkey Tab 2\ntype 8\nkey Ctrl+S\n" +
                         "key Ctrl+Q\nscreenshot running.png\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("books.vcd", "cash"),
              (Rows{"2003-12-01,0,,20.5,", "2003-12-05,3,100,,Wages", "2003-12-07,0,8,,"}));
    EXPECT_FALSE(s.exists("running.png"));
}

TEST(PendingRow, ExitAsksAboutTheTypedRowAndEachAnswerIsKept) {
    struct Answer {
        const char* name;
        std::string keys;
        bool saved;
    };
    const Answer answers[] = {
        {"no", "key Alt+N\n", false},
        {"yes", "key Alt+Y\n" + fileName("books"), true},
    };
    // The first two cases: a row only typed is the one change there is.
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases()[i];
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(c.name) + ", " + a.name);
            Session s;
            const auto r = s.run(c.typing + "screenshot typed.png\nkey Ctrl+Q\n" +
                                 "screenshot asked.png\n" + a.keys + "screenshot running.png\n");
            EXPECT_EQ(r.status, 0);
            const Picture typed = s.picture("typed.png"), asked = s.picture("asked.png");
            ASSERT_TRUE(typed.loaded() && asked.loaded());
            EXPECT_GT(typed.differences(asked, kBoxX0, kBoxY0, kBoxX1, kBoxY1), 10000);
            // Either answer ends the program.
            EXPECT_FALSE(s.exists("running.png"));
            EXPECT_EQ(s.dataFileCount(), a.saved ? 1 : 0);
            if (a.saved) expectEntrySaved(s, "books.vcd", c);
        }
    }
}

TEST(PendingRow, NewOpenAndRestartAskAboutTheTypedRow) {
    struct Command {
        const char* name;
        const char* key;
        const char* after;  // closes what follows the save
    };
    const Command commands[] = {
        {"new", "key Ctrl+N\n", ""},
        {"open", "key Ctrl+O\n", "key Esc\n"},
        {"restart", "key Ctrl+R\n", ""},
    };
    const Case& c = cases()[1];
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        Session s;
        const auto r = s.run(c.typing + "screenshot typed.png\n" + command.key +
                             "screenshot asked.png\nkey Alt+Y\n" + fileName("books") +
                             command.after + "screenshot after.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture typed = s.picture("typed.png"), asked = s.picture("asked.png");
        ASSERT_TRUE(typed.loaded() && asked.loaded());
        EXPECT_GT(typed.differences(asked, kBoxX0, kBoxY0, kBoxX1, kBoxY1), 10000);
        expectEntrySaved(s, "books.vcd", c);
    }
}

TEST(PendingRow, GoingToASheetBooksTheRowTypedInTheBankAccountWindow) {
    const Case& c = cases()[1];
    for (const char* key : {"F5", "F6", "F7", "F8"}) {
        SCOPED_TRACE(key);
        Session s;
        // The window goes (or, for F6, opens afresh); Exit then asks about the row.
        const auto r = s.run(c.typing + "key " + key + "\nkey Ctrl+Q\nscreenshot asked.png\n" +
                             "key Alt+Y\n" + fileName("books"));
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.exists("asked.png"));
        expectEntrySaved(s, "books.vcd", c);
    }
}

}  // namespace pending_row_test

namespace pending_row_test {

// An entry edited on one page and set aside by paging to a page whose row at that place is
// empty is still the edited row: Exit asks about it and Yes keeps the edit.
TEST(PendingRow, AnEditSetAsideByPagingOntoAnEmptyRowIsKept) {
    Session s;
    s.importCsv("home.vcd", "cash", thirtyCashEntries());
    const std::string before = s.read("home.vcd");
    const auto r = s.run("key Ctrl+O\n" + fileName("home") +
                         "key F5\nkey PgUp\nkey Down 7\nkey Tab 4\ntype X\nkey PgDn\n"
                         "key Ctrl+Q\nscreenshot asked.png\nkey Alt+Y\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(s.exists("asked.png")) << "Exit ended without asking about the edit";
    const Rows rows = s.exportRows("home.vcd", "cash");
    EXPECT_EQ(rows.size(), 30u);
    int edited = 0;
    for (const std::string& row : rows)
        if (row.size() > 1 && row.compare(row.size() - 1, 1, "X") == 0) ++edited;
    EXPECT_EQ(edited, 1) << ::testing::PrintToString(rows);
    EXPECT_NE(s.read("home.vcd"), before);
}

}  // namespace pending_row_test

namespace pending_row_test {

// Paging away from a row being typed, by a page key or the wheel, books the row first, as
// leaving it by a key does: what is typed next goes into the row the screen shows.
TEST(PendingRow, PagingAwayBooksTheTypedRowFirst) {
    std::string csv = "date,code,income,expense,text\n";
    for (int i = 1; i <= 28; ++i) {
        csv += "2026-11-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ",0," +
               std::to_string(i) + ",,R" + std::to_string(i) + "\n";
    }
    const std::string typing = "key F5\ntype 30.11.2026\nkey Tab 2\ntype 7\nkey Tab 2\n";
    for (const char* page : {"key PgUp\n", "wheel 300 200 -1\n"}) {
        SCOPED_TRACE(page);
        {
            // The cursor comes to the first page in the grid row it was in, on R9.
            Session s;
            s.importCsv("home.vcd", "cash", csv);
            const auto r = s.run("key Ctrl+O\n" + fileName("home") + typing + "type Pending\n" +
                                 page + "key Tab 4\ntype X\nkey Up\nkey Ctrl+S\n");
            EXPECT_EQ(r.status, 0);
            const Rows rows = s.exportRows("home.vcd", "cash");
            EXPECT_EQ(rows.size(), 29u);
            int booked = 0, edited = 0;
            for (const std::string& row : rows) {
                if (row == "2026-11-30,0,7,,Pending") ++booked;
                if (row.rfind("2026-11-09,0,9,,", 0) == 0 && row.back() == 'X') ++edited;
            }
            EXPECT_EQ(booked, 1) << ::testing::PrintToString(rows);
            EXPECT_EQ(edited, 1) << ::testing::PrintToString(rows);
        }
        {
            // A row that cannot be booked stays on its page, with its notice, to be corrected.
            Session s;
            s.importCsv("home.vcd", "cash", csv);
            const auto r = s.run("key Ctrl+O\n" + fileName("home") +
                                 "key F5\ntype 31.2.2026\nkey Tab 2\ntype 7\n" + page +
                                 "screenshot refused.png\nkey Alt+O\nkey Backspace 9\n"
                                 "type 28.2.2026\nkey Enter\nkey Ctrl+S\n");
            EXPECT_EQ(r.status, 0);
            const Picture refused = s.picture("refused.png");
            ASSERT_TRUE(refused.loaded());
            EXPECT_GT(refused.count(0xAAAAAA, 60, 100, 580, 250), 10000) << "no notice";
            const Rows rows = s.exportRows("home.vcd", "cash");
            ASSERT_EQ(rows.size(), 29u);
            EXPECT_EQ(rows.front(), "2026-02-28,0,7,,");
        }
    }
}

// Keys that leave the empty row below the entries without a text in it (Escape, or a text
// typed and erased again) give nothing to book: Exit ends without asking and a save holds no
// entry.
TEST(PendingRow, AnEmptyRowTouchedByKeysIsNoEntry) {
    struct Touch {
        const char* name;
        std::string keys;
    };
    const Touch touches[] = {
        {"cashbook, Escape", "key F5\nkey Esc\n"},
        {"bank account, Escape", "key F6\nkey Esc\n"},
        {"bank account, typed and erased", "key F6\ntype 7\nkey Backspace\n"},
        {"due dates, Escape", "key F7\nkey Esc\n"},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.name);
        {
            Session s;
            const auto r = s.run(t.keys + "key Ctrl+Q\nscreenshot running.png\n");
            EXPECT_EQ(r.status, 0);
            EXPECT_FALSE(s.exists("running.png")) << "Exit asked about an empty row";
        }
        {
            Session s;
            const auto r = s.run(t.keys + "key F12\n" + fileName("empty") + "key Ctrl+Q\n");
            EXPECT_EQ(r.status, 0);
            ASSERT_TRUE(s.exists("empty.vcd"));
            for (const char* sheet : {"bank", "cash", "due"}) {
                EXPECT_EQ(s.exportRows("empty.vcd", sheet), Rows{}) << sheet;
            }
        }
    }
}

}  // namespace pending_row_test
