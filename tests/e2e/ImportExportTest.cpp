// File / Import (Ctrl+L) and File / Export (Ctrl+W) in scripted sessions: a statement chosen in
// the file dialog is listed row by row before anything is booked, OK books the new rows and
// Cancel nothing, one Undo takes it back, a second import of the same statement adds nothing, a
// bank's CSV is read by a rules file found beside it, the bank's references are kept with their
// entries; and what the program exports is byte for byte what vellicor-tool exports from the saved
// file.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Session.h"

namespace import_export_test {

using steps::fileName;
using Rows = std::vector<std::string>;

const std::string kStatement =
    "date,code,income,expense,text\n"
    "2003-12-01,3,100,,Salary\n"
    "2003-12-02,,,30,Books\n"
    "2003-12-02,,,30,Books\n";
const Rows kBefore = {"2003-11-30,0,5,,Before"};
const Rows kImported = {"2003-11-30,0,5,,Before", "2003-12-01,3,100,,Salary",
                        "2003-12-02,0,,30,Books", "2003-12-02,0,,30,Books"};

// A US bank's download, read by its rules file: four rows, one refused for its amount.
const std::string kUsBank =
    "Posting Date,Description,Amount,Type,Balance,Check or Slip #\n"
    "12/05/2003,\"RENT PAYMENT - OAK APARTMENTS\",\"-$1,450.00\",ACH_DEBIT,\"$2,104.16\",\n"
    "12/06/2003,\"WHOLE FOODS MARKET #10234 AUSTIN TX\",-$86.12,DEBIT_CARD,\"$2,018.04\",\n"
    "12/08/2003,\"CHECK 1042\",-$120.00,CHECK_PAID,\"$1,898.04\",1042\n"
    "12/10/2003,\"PAYROLL ACME CORP\",$3.0.0,ACH_CREDIT,,\n";
const std::string kUsRules =
    "name = US bank\nseparator = ,\nencoding = utf-8\nskip = 1\ndate-format = MM/DD/YYYY\n"
    "decimal = .\nthousands = ,\ncurrency = $ USD\ndate = 1\ntext = 2\namount = 3\nnumber = 6\n";

// The File menu's Import item by the mouse, and the OK button of the import dialog.
const std::string kImportByMouse = steps::menuClick(30, 40, 40 + 18 * 4);
const std::string kImportOkClick = "click 389 434\n";

class ImportExport : public ::testing::Test {
protected:
    void SetUp() override {
        s.importCash("home.vcd", "2003-11-30,,5,,Before\n");
        s.write("st.csv", kStatement);
    }
    // Opens home.vcd, runs `script`, saves and quits.
    void run(const std::string& script) {
        const auto r =
            s.run("key Ctrl+O\n" + fileName("home") + script + "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
    }
    Session s;
};

TEST_F(ImportExport, TheListedRowsAreBookedOnOkAndNothingOnCancel) {
    struct Case {
        const char* name;
        std::string script;
        Rows cash;
    };
    const std::string importStatement = "key F5\nkey Ctrl+L\n" + fileName("st.csv");
    const Case cases[] = {
        {"keys, OK", importStatement + "key Enter\n", kImported},
        {"keys, Cancel", importStatement + "key Esc\n", kBefore},
        {"Cancel by its key", importStatement + "key Alt+C\n", kBefore},
        {"mouse, OK", "key F5\n" + kImportByMouse + fileName("st.csv") + kImportOkClick, kImported},
        // The second import finds every row in the sheet: nothing more is booked.
        {"twice", importStatement + "key Enter\n" + importStatement + "key Enter\n", kImported},
        // One Undo takes the whole import back, Redo books it again.
        {"undone", importStatement + "key Enter\nkey Ctrl+Z\n", kBefore},
        {"undone and redone", importStatement + "key Enter\nkey Ctrl+Z\nkey Ctrl+U\n", kImported},
        {"a typed row, then the import undone",
         "key F5\n" + steps::cashRow("1.1.2004", "", "", "7", "Typed") + "key Ctrl+L\n" +
             fileName("st.csv") + "key Enter\nkey Ctrl+Z\n",
         {"2003-11-30,0,5,,Before", "2004-01-01,0,,7,Typed"}},
        // The next row typed after the import is a new entry, not a change of an imported one.
        {"a row typed after the import",
         importStatement + "key Enter\n" + steps::cashRow("1.1.2004", "", "", "7", "Typed"),
         {"2003-11-30,0,5,,Before", "2003-12-01,3,100,,Salary", "2003-12-02,0,,30,Books",
          "2003-12-02,0,,30,Books", "2004-01-01,0,,7,Typed"}},
        // The file dialog cancelled, or a file that is not there: nothing changes.
        {"no file chosen", "key F5\nkey Ctrl+L\nkey Esc\n", kBefore},
        {"a missing file", "key F5\nkey Ctrl+L\n" + fileName("nosuch.csv") + "key Enter\n",
         kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.importCash("fresh.vcd", "2003-11-30,,5,,Before\n");
        s.write("home.vcd", s.read("fresh.vcd"));
        run(c.script);
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), c.cash);
    }
}

// The preview lists each row with its verdict and the counts: the second time every row is a
// duplicate.
TEST_F(ImportExport, ThePreviewShowsNewAndDuplicateRows) {
    const std::string importStatement = "key F5\nkey Ctrl+L\n" + fileName("st.csv");
    const auto r = s.run("key Ctrl+O\n" + fileName("home") + importStatement +
                         "screenshot first.png\n" + "key Enter\n" + importStatement +
                         "screenshot second.png\nkey Esc\nkey Ctrl+S\n" + "key Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture first = s.picture("first.png");
    const Picture second = s.picture("second.png");
    ASSERT_TRUE(first.loaded());
    ASSERT_TRUE(second.loaded());
    // The status line and the verdict column differ; the dates and amounts do not.
    EXPECT_GT(first.differences(second, 40, 95, 300, 110), 0);
    EXPECT_GT(first.differences(second, 85, 133, 175, 170), 0);
    EXPECT_EQ(first.differences(second, 175, 133, 370, 170), 0);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), kImported);
}

// Rows of the tool's own columns are taken all or none, as the tool takes them: with one row
// refused OK books nothing and the dialog stays until Cancel.
TEST_F(ImportExport, AToolCsvWithARefusedRowBooksNothing) {
    s.write("bad.csv", kStatement + "2003-12-40,,,1,Bad day\n");
    run("key F5\nkey Ctrl+L\n" + fileName("bad.csv") + "key Enter\nkey Enter\nkey Esc\n");
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), kBefore);
}

// The rules file beside the statement is offered: chosen (its button, Alt+N), the bank's
// layout is read and the sheet shown (the bank account's window) takes the rows.
TEST_F(ImportExport, ABankCsvIsReadByTheRulesFileBesideIt) {
    s.write("us.csv", kUsBank);
    s.write("us-bank.rules", kUsRules);
    run("key F6\nkey Ctrl+L\n" + fileName("us.csv") + "key Alt+N\nkey Enter\n");
    EXPECT_EQ(s.exportRows("home.vcd", "bank"),
              (Rows{"2003-12-05,0,RENT PAYMENT - OAK APARTMENTS,1450,",
                    "2003-12-06,0,WHOLE FOODS MARKET #10234 AUSTIN TX,86.12,",
                    "2003-12-08,1042,CHECK 1042,120,"}));
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), kBefore);
}

// The bank's references go into the file with their entries, also when entries booked later
// sort in before them: the tool then finds every row of the statement in the sheet.
TEST_F(ImportExport, TheBanksReferencesAreKeptWithTheirEntries) {
    std::ifstream ofx(std::string(VELLICOR_E2E_DATA) + "/../../import/data/statement.ofx",
                      std::ios::binary);
    const std::string statement{std::istreambuf_iterator<char>(ofx),
                                std::istreambuf_iterator<char>()};
    ASSERT_FALSE(statement.empty());
    s.write("st.ofx", statement);
    run("key F6\nkey Ctrl+L\n" + fileName("st.ofx") + "key Enter\n" +
        steps::row({"1", "1.12.2003", "Earlier", "10"}));
    const auto dry = s.runProgram({Session::tool(), "import", "st.ofx", "--into", "home.vcd",
                                   "--sheet", "bank", "--dry-run"});
    EXPECT_NE(dry.out.find("0 new rows, 3 duplicates, 1 refused"), std::string::npos) << dry.out;
    const auto json = s.runProgram({Session::tool(), "export", "home.vcd", "--sheet", "bank"});
    EXPECT_NE(json.out.find("\"description\": \"Oak Apartments Rent December\", \"number\": 0, "
                            "\"reference\": \"200312050001\""),
              std::string::npos)
        << json.out;
}

// Export writes what the tool writes from the saved file, byte for byte, in each format, for
// all four sheets and for the one shown.
TEST_F(ImportExport, ExportIsTheToolsExportOfTheSameEntries) {
    s.importCsv("home.vcd", "bank",
                "date,number,text,withdrawal,deposit\n2003-12-03,1,Rent to landlord,450,\n"
                "2003-12-20,2,\"Salary \"\"bank\"\"\",,1000.5\n");
    s.importCsv("home.vcd", "due", "due,date,amount,text\n2004-01-15,2003-06-01,-75,Insurance\n");
    s.importCsv("home.vcd", "card",
                "date,code,income,expense,text\n2003-12-07,4,,19.99,=Café; books\n");
    struct Case {
        const char* name;
        std::string keys;  // from the dialog's start: the cashbook, JSON
        const char* written;
        std::vector<std::string> toolArgs;
    };
    // The dialog starts on the sheet shown, the cashbook; the sheet button steps on to the bank
    // account, the due dates, the credit card and all four.
    const std::string allFour = "key Alt+S\nkey Alt+S\nkey Alt+S\nkey Alt+S\n";
    const Case cases[] = {
        {"json, all", allFour, "home.json", {"--format", "json"}},
        // CSV takes one sheet: all four become the cashbook, and all four again for ledger.
        {"ledger, all", allFour + "key Alt+F\nkey Alt+F\n", "home.ledger", {"--format", "ledger"}},
        {"csv, cashbook", "key Alt+F\n", "home-cash.csv", {"--format", "csv", "--sheet", "cash"}},
        {"csv, credit card",
         "key Alt+F\nkey Alt+S\nkey Alt+S\nkey Alt+S\n",
         "home-card.csv",
         {"--format", "csv", "--sheet", "card"}},
        {"json, bank", "key Alt+S\n", "home-bank.json", {"--format", "json", "--sheet", "bank"}},
        {"ledger, due dates",
         "key Alt+F\nkey Alt+F\nkey Alt+S\nkey Alt+S\n",
         "home-due.ledger",
         {"--format", "ledger", "--sheet", "due"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("key Ctrl+W\n" + c.keys + "key Enter\nkey Enter\n");
        std::vector<std::string> args = {Session::tool(), "export", "home.vcd", "-o", "tool.out"};
        args.insert(args.end(), c.toolArgs.begin(), c.toolArgs.end());
        const auto r = s.runProgram(args);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(s.exists(c.written));
        EXPECT_FALSE(s.read("tool.out").empty());
        EXPECT_EQ(s.read(c.written), s.read("tool.out"));
    }
}

// The shown sheet is the one offered, and an export never replaces a data file.
TEST_F(ImportExport, ExportStartsWithTheShownSheetAndNeverWritesOverADataFile) {
    run("key F6\nkey Ctrl+W\nkey Enter\nkey Enter\n");
    const auto r =
        s.runProgram({Session::tool(), "export", "home.vcd", "--sheet", "bank", "-o", "tool.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("home-bank.json"), s.read("tool.json"));

    // Not saved afterwards: the file on disk is what the export left.
    const std::string before = s.read("home.vcd");
    std::string keys;
    for (size_t i = 0; i < std::string("home.json").size(); ++i) keys += "key Backspace\n";
    const auto refused = s.run("key Ctrl+O\n" + fileName("home") + "key Ctrl+W\n" + keys +
                               "type home.vcd\nkey Enter\nkey Enter\nkey Ctrl+Q\n");
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_EQ(s.read("home.vcd"), before);
}

// A file of the chosen name is replaced only when the question is answered Yes; Enter keeps it.
TEST_F(ImportExport, ExportAsksBeforeReplacingAFile) {
    run("key Ctrl+W\nkey Enter\nkey Enter\n");
    const std::string first = s.read("home-cash.json");
    ASSERT_FALSE(first.empty());
    const std::string typed = steps::cashRow("1.1.2004", "", "", "7", "Typed");
    run(typed + "key Ctrl+W\nkey Enter\nkey Enter\n");
    EXPECT_EQ(s.read("home-cash.json"), first);
    run("key Ctrl+W\nkey Enter\nkey Alt+Y\nkey Enter\n");
    const auto r =
        s.runProgram({Session::tool(), "export", "home.vcd", "--sheet", "cash", "-o", "tool.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.read("home-cash.json"), first);
    EXPECT_EQ(s.read("home-cash.json"), s.read("tool.json"));
}

}  // namespace import_export_test
