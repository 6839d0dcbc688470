// Search (Ctrl+F) and Search again (Ctrl+G) in scripted sessions: what the dialog finds by
// text (with and without accents, in English and in Czech), by amount and by dates, over all
// four sheets or one, and that choosing a result puts the cursor on that very entry: the
// script then deletes the entry under the cursor (or, in the bank account window, changes its
// number) and the saved file shows which entry that was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace search_test {

using steps::fileName;
using Rows = std::vector<std::string>;

const std::string kCash =
    "2003-12-01,,100,,Salary\n"
    "2003-12-02,,,450,Rent December\n"
    "2003-12-09,,50,,Café refund\n"
    "2004-01-02,,,75.5,Insurance car\n";
const std::string kBank =
    "date,number,text,withdrawal,deposit\n"
    "2003-12-03,1,Rent to landlord,450,\n"
    "2003-12-20,2,Salary bank,,1000\n";
const std::string kDue = "due,date,amount,text\n2004-01-15,2003-06-01,-75,Insurance house\n";

const Rows kAllCash = {"2003-12-01,0,100,,Salary", "2003-12-02,0,,450,Rent December",
                       "2003-12-09,0,50,,Café refund", "2004-01-02,0,,75.5,Insurance car"};
const Rows kAllBank = {"2003-12-03,1,Rent to landlord,450,", "2003-12-20,2,Salary bank,,1000"};
const Rows kAllDue = {"2004-01-15,2003-06-01,-75,Insurance house"};

Rows without(Rows rows, size_t index) {
    rows.erase(rows.begin() + static_cast<long>(index));
    return rows;
}

// The dialog's fields are reached with Tab: text, amount, first date, second date, results.
std::string searchFor(const std::string& text, const std::string& amount = "",
                      const std::string& from = "", const std::string& to = "") {
    std::string s = "key Ctrl+F\n";
    for (const std::string* field : {&text, &amount, &from, &to}) {
        if (!field->empty()) s += "type " + *field + "\n";
        s += "key Tab\n";
    }
    // Back in the text field, Enter searches.
    return s + "key Tab\nkey Enter\n";
}

class Search : public ::testing::Test {
protected:
    void SetUp() override {
        s.importCash("home.vcd", kCash);
        s.importCsv("home.vcd", "bank", kBank);
        s.importCsv("home.vcd", "due", kDue);
    }
    // Opens home.vcd on the cashbook, runs `script`, saves and quits.
    void run(const std::string& script) {
        const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + script +
                             "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
    }
    Session s;
};

TEST_F(Search, EnterOnAResultPutsTheCursorOnItsEntryInItsSheet) {
    struct Case {
        const char* name;
        std::string script;  // ends on the chosen entry
        Rows cash, bank, due;
    };
    // In the bank account window the cursor stands in the entry's number cell: a 9 added to it
    // (Shift+F2 keeps the cell's text) and leaving the row make the number 19 or 29.
    const Case cases[] = {
        {"text without its accent", searchFor("cafe") + "key Enter\nkey Ctrl+D\n",
         without(kAllCash, 2), kAllBank, kAllDue},
        {"text in capitals with its accent", searchFor("CAFÉ") + "key Enter\nkey Ctrl+D\n",
         without(kAllCash, 2), kAllBank, kAllDue},
        {"a word inside the description", searchFor("december") + "key Enter\nkey Ctrl+D\n",
         without(kAllCash, 1), kAllBank, kAllDue},
        // 450 is a cash expense and a bank withdrawal: the second result is the bank's.
        {"amount across the sheets, into the bank window",
         searchFor("", "450") + "key Down\nkey Enter\nkey 0x5500\ntype 9\nkey Down\n",
         kAllCash,
         {"2003-12-03,19,Rent to landlord,450,", "2003-12-20,2,Salary bank,,1000"},
         kAllDue},
        {"amount range",
         searchFor("", "900..1000") + "key Enter\nkey 0x5500\ntype 9\nkey Down\n",
         kAllCash,
         {"2003-12-03,1,Rent to landlord,450,", "2003-12-20,29,Salary bank,,1000"},
         kAllDue},
        {"signed amount finds only the income", searchFor("", "+100") + "key Enter\nkey Ctrl+D\n",
         without(kAllCash, 0), kAllBank, kAllDue},
        // From January 2004: the cashbook's insurance, then the due date's, by its due date.
        {"dates across the sheets, into the due dates",
         searchFor("", "", "1.2004") + "key Down\nkey Enter\nkey Ctrl+D\n",
         kAllCash,
         kAllBank,
         {}},
        {"a date range", searchFor("", "", "5.12.2003", "31.12.2003") + "key Enter\nkey Ctrl+D\n",
         without(kAllCash, 2), kAllBank, kAllDue},
        {"text and amount together",
         searchFor("insurance", "75") + "key Down\nkey Enter\n" + "key Ctrl+D\n",
         kAllCash,
         kAllBank,
         {}},
        // Alt+A steps the sheet choice: all four, cashbook, bank account, due dates.
        {"one sheet only",
         "key Ctrl+F\ntype insurance\nkey Alt+A\nkey Alt+A\nkey Alt+A\nkey Enter\nkey Enter\n"
         "key Ctrl+D\n",
         kAllCash,
         kAllBank,
         {}},
        // A double click on the second result.
        {"double click",
         searchFor("rent") + "click 100 199\nclick 100 199\nkey 0x5500\ntype 9\nkey Down\n",
         kAllCash,
         {"2003-12-03,19,Rent to landlord,450,", "2003-12-20,2,Salary bank,,1000"},
         kAllDue},
        // One click only highlights; OK shows it.
        {"click and OK",
         searchFor("salary") + "click 100 199\nkey Alt+O\nkey 0x5500\ntype 9\nkey Down\n",
         kAllCash,
         {"2003-12-03,1,Rent to landlord,450,", "2003-12-20,29,Salary bank,,1000"},
         kAllDue},
        // Escape leaves the dialog, and the cashbook, with nothing chosen.
        {"cancel", searchFor("rent") + "key Esc\nkey Up\nkey Ctrl+D\n", without(kAllCash, 3),
         kAllBank, kAllDue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session fresh;
        fresh.importCash("home.vcd", kCash);
        fresh.importCsv("home.vcd", "bank", kBank);
        fresh.importCsv("home.vcd", "due", kDue);
        const auto r = fresh.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + c.script +
                                 "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fresh.exportRows("home.vcd", "cash"), c.cash);
        EXPECT_EQ(fresh.exportRows("home.vcd", "bank"), c.bank);
        EXPECT_EQ(fresh.exportRows("home.vcd", "due"), c.due);
    }
}

TEST_F(Search, SearchAgainGoesOnFromTheCursorThroughTheSheetsAndRoundAgain) {
    // "rent" finds the cashbook's rent and the bank's. Chosen: the cashbook's; Ctrl+G: the
    // bank's (its number becomes 19); Ctrl+G again: round to the cashbook's, deleted.
    run(searchFor("rent") +
        "key Enter\nkey Ctrl+G\nkey 0x5500\ntype 9\nkey Down\nkey Ctrl+G\nkey Ctrl+D\n");
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), without(kAllCash, 1));
    EXPECT_EQ(s.exportRows("home.vcd", "bank"),
              (Rows{"2003-12-03,19,Rent to landlord,450,", "2003-12-20,2,Salary bank,,1000"}));
}

TEST_F(Search, SearchAgainWithoutAnEarlierSearchOpensTheDialog) {
    // The dialog opens with the cursor in its text field.
    run("key Ctrl+G\ntype salary\nkey Enter\nkey Enter\nkey Ctrl+D\n");
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), without(kAllCash, 0));
}

TEST_F(Search, TheDialogKeepsWhatWasTypedForTheNextSearch) {
    // The second dialog shows "insurance" and the due-date choice again.
    run("key Ctrl+F\ntype insurance\nkey Alt+A\nkey Alt+A\nkey Alt+A\nkey Esc\n"
        "key Ctrl+F\nkey Enter\nkey Enter\nkey Ctrl+D\n");
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), kAllCash);
    EXPECT_EQ(s.exportRows("home.vcd", "due"), Rows{});
}

TEST_F(Search, WhatFindsNothingOrCannotBeReadLeavesTheSheetAsItWas) {
    // Each script ends with the dialog or the notice closed: the keys then reach the cashbook
    // again, whose cursor still stands on the empty row after the entries.
    const std::string afterwards = "key Up\nkey Ctrl+D\n";
    const std::string cases[] = {
        // The search tells that nothing matches; Enter searches again, Escape closes.
        searchFor("holiday") + "key Enter\nkey Esc\n",
        // Fields that cannot be read: the search is not made, and Escape closes.
        searchFor("", "12x") + "key Enter\nkey Esc\n",
        searchFor("", "", "31.2") + "key Enter\nkey Esc\n",
        // Search again after a search that found nothing: a notice, closed with Alt+O.
        searchFor("holiday") + "key Esc\nkey Ctrl+G\nkey Alt+O\n",
    };
    for (const std::string& script : cases) {
        SCOPED_TRACE(script);
        Session fresh;
        fresh.importCash("home.vcd", kCash);
        const auto r = fresh.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + script +
                                 afterwards + "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fresh.exportRows("home.vcd", "cash"), without(kAllCash, 3));
    }
}

// The fields take more than their boxes show: a text of 49 characters finds only the entry
// that has all of it (its first 31 would find both), an amount range of 18 characters reads
// whole. Enter shows the first result and Ctrl+D deletes it, so the file tells which it was.
TEST(SearchFields, TakeLongTextsWhole) {
    const std::string cash =
        "2004-01-05,,,1200,Monthly payment for the flat in Leeds for January\n"
        "2004-02-05,,,1500,Monthly payment for the flat in Leeds for February\n";
    const std::string january =
        "2004-01-05,0,,1200,Monthly payment for the flat in Leeds for January";
    struct Case {
        std::string text, amount;
        std::string left;
    } cases[] = {
        {"Monthly payment for the flat in Leeds for February", "", january},
        {"", "1300.00 .. 2000.00", january},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + c.amount);
        Session s;
        s.importCash("home.vcd", cash);
        const auto r =
            s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + searchFor(c.text, c.amount) +
                  "key Enter\nkey Ctrl+D\nkey Ctrl+S\nkey Ctrl+Q\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), Rows{c.left});
    }
}

TEST_F(Search, CzechTextsAreFoundWithAndWithoutTheirAccents) {
    for (const char* typed : {"zaloha cez", "ZÁLOHA ČEZ", "Záloha"}) {
        SCOPED_TRACE(typed);
        Session cz;
        cz.write("Vellic.cfg", "Cesky\n");
        // The entries are typed in the program, so their texts are in its code page.
        const auto r =
            cz.run("key F5\n" + steps::cashRow("2.1.2004", "", "", "300", "Nájem leden") +
                   steps::cashRow("3.1.2004", "", "", "1200", "Záloha ČEZ") +
                   steps::cashRow("4.1.2004", "", "50", "", "Vrácení zálohy") + searchFor(typed) +
                   "key Enter\nkey Ctrl+D\nkey Ctrl+S\n" + fileName("cz") + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const auto out = cz.runProgram({Session::tool(), "export", "cz.vcd", "--format", "csv",
                                        "--sheet", "cash", "--codepage", "895"});
        EXPECT_NE(out.out.find("Nájem leden"), std::string::npos) << out.out;
        EXPECT_EQ(out.out.find("Záloha ČEZ"), std::string::npos) << out.out;
        // "Záloha" alone also finds "Vrácení zálohy", which comes second: the first is gone.
        EXPECT_NE(out.out.find("Vrácení zálohy"), std::string::npos) << out.out;
    }
}

}  // namespace search_test

namespace search_test {

// The results list's thumb (at the list's right edge, x 600 to 607, from y 180) stands where the
// list is shown and drags it: taken and moved down, the list shows later results and the thumb
// stands lower; the highlighted result stays the first one, which Enter then shows.
TEST(SearchResults, TheThumbShowsWhereTheListStandsAndDragsIt) {
    Session s;
    std::string rows;
    for (int day = 1; day <= 28; ++day)
        for (const char* month : {"01", "02"})
            rows += std::string("2004-") + month + "-" + (day < 10 ? "0" : "") +
                    std::to_string(day) + ",,," + std::to_string(day) + ",Rent " + month + "\n";
    s.importCash("home.vcd", rows);
    const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + searchFor("rent") +
                         "screenshot top.png\npress 603 185\nmove 603 250\nmove 603 300\n"
                         "release 603 300\nscreenshot dragged.png\nkey Enter\nkey Ctrl+D\n"
                         "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const Picture top = s.picture("top.png"), dragged = s.picture("dragged.png");
    ASSERT_TRUE(top.loaded() && dragged.loaded());
    const auto thumbAt = [](const Picture& p, int y0, int y1) {
        return p.count(0x555555, 600, y0, 608, y1);
    };
    EXPECT_GT(thumbAt(top, 180, 190), 40);
    EXPECT_EQ(thumbAt(top, 280, 330), 0);
    EXPECT_EQ(thumbAt(dragged, 180, 190), 0);
    EXPECT_GT(thumbAt(dragged, 290, 310), 100);
    // Other results in the list's rows.
    EXPECT_GT(dragged.differences(top, 40, 185, 598, 410), 1000);
    // Enter showed the first result, 1.1.2004, whose entry was deleted.
    const Rows left = s.exportRows("home.vcd", "cash");
    ASSERT_EQ(left.size(), 55u);
    EXPECT_EQ(left.front(), "2004-01-02,0,,2,Rent 01");
}

}  // namespace search_test
