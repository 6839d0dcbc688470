// vellicor-tool import of bank statements: the formats, the rules, the dry run, the duplicates
// and the bank references kept in the data file.
#include "ToolTestSupport.h"
#include "format/ExtensionRecord.h"

namespace {

std::string statementFile(const char* name) {
    return std::string(VELLICOR_SOURCE_DIR) + "/tests/import/data/" + name;
}

std::string rulesFile(const char* name) {
    return std::string(VELLICOR_SOURCE_DIR) + "/data/import-rules/" + name;
}

std::vector<std::string> textsOf(const std::string& vcd, DataFile::Kind kind) {
    DataFile file;
    EXPECT_EQ(file.load(fileText(vcd)), 1);
    std::vector<std::string> texts;
    for (const auto& e : file.sheet(kind).entries) texts.emplace_back(e->getDescription().data());
    return texts;
}

// Each format, guessed from the content: the good rows are booked in date order, each refused
// row is named with its line and reason, and the summary counts them; the references go into
// the data file.
TEST_F(ToolTest, StatementsOfEachFormatAreBooked) {
    struct Case {
        std::string statement;
        std::vector<std::string> extra;
        const char* sheet;
        DataFile::Kind kind;
        const char* summary;
        std::vector<std::string> refusals;
        size_t references;
    };
    const Case cases[] = {
        {statementFile("statement.ofx"),
         {},
         "bank",
         DataFile::Kind::Bank,
         "3 entries added to the bank sheet, 0 skipped as duplicates, 1 refused",
         {":32: refused: the transaction has no amount (TRNAMT)"},
         3},
        {statementFile("statement.camt053.xml"),
         {"--codepage", "895"},
         "bank",
         DataFile::Kind::Bank,
         "3 entries added to the bank sheet, 0 skipped as duplicates, 2 refused",
         {":40: refused: the entry is not booked (status PDNG)",
          ":55: refused: the entry has no amount (Amt)"},
         3},
        {statementFile("statement.qif"),
         {},
         "card",
         DataFile::Kind::Card,
         "3 entries added to the card sheet, 0 skipped as duplicates, 2 refused",
         {":15: refused: the record has no amount (T)"},
         0},
        {statementFile("de-bank.csv"),
         {"--rules", rulesFile("de-bank.rules")},
         "cash",
         DataFile::Kind::Cash,
         "4 entries added to the cash sheet, 0 skipped as duplicates, 2 refused",
         {":8: refused: both a debit and a credit are given"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::filesystem::remove(path("s.vcd"));
        std::vector<std::string> args{"import",      c.statement, "--into",
                                      path("s.vcd"), "--sheet",   c.sheet};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 1) << run.err;  // some rows were refused
        EXPECT_NE(run.out.find(": " + std::string(c.summary) + "\n"), std::string::npos) << run.out;
        for (const std::string& refusal : c.refusals) {
            EXPECT_NE(run.err.find(c.statement + refusal + "\n"), std::string::npos) << run.err;
        }
        DataFile file;
        ASSERT_EQ(file.load(fileText(path("s.vcd"))), 1);
        EXPECT_TRUE(file.getProblems().empty());
        const auto& entries = file.sheet(c.kind).entries;
        EXPECT_TRUE(
            std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                return std::atol(a->getFunction(0).data()) < std::atol(b->getFunction(0).data());
            }));
        EXPECT_EQ(file.extensions().entryData(ExtensionRecord::bankReferences).size(),
                  c.references);
    }
}

// The same statement twice adds nothing (and leaves the file as it was); an overlapping one
// adds only its new rows; with references (OFX) and without (QIF), same-day repeats counted.
TEST_F(ToolTest, ImportingAgainAddsOnlyNewRows) {
    for (const char* name : {"statement.ofx", "statement.qif"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(path("d.vcd"));
        const std::vector<std::string> args{"import",      statementFile(name), "--into",
                                            path("d.vcd"), "--sheet",           "bank"};
        ASSERT_EQ(runTool(args).status, 1);
        const std::string once = fileText(path("d.vcd"));
        const ToolRun again = runTool(args);
        EXPECT_NE(again.out.find("0 entries added to the bank sheet, 3 skipped as duplicates"),
                  std::string::npos)
            << again.out;
        EXPECT_EQ(fileText(path("d.vcd")), once);
    }
    // Two coffees on the 5th in the statement, one already in the sheet: one is new; the
    // rows after the overlap are new.
    writeText(path("first.qif"), "!Type:Bank\nD12/5/2003\nT-2.50\nPCoffee\n^\n");
    writeText(path("second.qif"),
              "!Type:Bank\nD12/5/2003\nT-2.50\nPCoffee\n^\nD12/5/2003\nT-2.50\nPCoffee\n^\n"
              "D12/6/2003\nT-9\nPLunch\n^\n");
    std::filesystem::remove(path("c.vcd"));
    ASSERT_EQ(
        runTool({"import", path("first.qif"), "--into", path("c.vcd"), "--sheet", "bank"}).status,
        0);
    const ToolRun second =
        runTool({"import", path("second.qif"), "--into", path("c.vcd"), "--sheet", "bank"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("2 entries added to the bank sheet, 1 skipped as duplicate, 0 "
                              "refused"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(textsOf(path("c.vcd"), DataFile::Kind::Bank),
              (std::vector<std::string>{"Coffee", "Coffee", "Lunch"}));
}

// The dry run lists every row in the file's order as new, duplicate or refused and writes
// nothing, neither a new file nor into an existing one.
TEST_F(ToolTest, DryRunListsEveryRowAndWritesNothing) {
    const std::string ofx = statementFile("statement.ofx");
    const ToolRun fresh = runTool({"import", ofx, "--into", path("n.vcd"), "--sheet", "bank",
                                   "--dry-run", "--format", "ofx"});
    EXPECT_EQ(fresh.status, 1);
    EXPECT_FALSE(std::filesystem::exists(path("n.vcd")));
    EXPECT_EQ(fresh.out,
              ofx +
                  ":16: new 2003-12-05 -450 \"Oak Apartments Rent December\" (reference "
                  "200312050001)\n" +
                  ofx +
                  ":24: new 2003-12-06 -12.5 \"Caf\xC3\xA9 Fl\xC3\xB6r\" (reference "
                  "200312060002)\n" +
                  ofx + ":32: refused: the transaction has no amount (TRNAMT)\n" + ofx +
                  ":38: new 2003-12-15 2512.9 \"Payroll Acme Corp\" (reference 200312150004)\n" +
                  path("n.vcd") +
                  ": 3 new rows, 0 duplicates, 1 refused; nothing written (dry run)\n");

    writeText(path("one.qif"),
              "!Type:Bank\nD12/5/2003\nT-450\nPOak Apartments\nMRent December\n^\n");
    ASSERT_EQ(
        runTool({"import", path("one.qif"), "--into", path("n.vcd"), "--sheet", "bank"}).status, 0);
    const std::string before = fileText(path("n.vcd"));
    // Without references the OFX rows are matched by date, amount and text: the rent is
    // there already.
    const ToolRun dry =
        runTool({"import", ofx, "--into", path("n.vcd"), "--sheet", "bank", "--dry-run"});
    EXPECT_NE(dry.out.find(ofx + ":16: new 2003-12-05"), std::string::npos) << dry.out;
    EXPECT_EQ(fileText(path("n.vcd")), before);
    writeText(path("same.qif"),
              "!Type:Bank\nD12/5/2003\nT-450\nPOak Apartments\nMRent December\n^\n");
    const ToolRun dup = runTool(
        {"import", path("same.qif"), "--into", path("n.vcd"), "--sheet", "bank", "--dry-run"});
    EXPECT_EQ(dup.status, 0);
    EXPECT_EQ(dup.out, path("same.qif") +
                           ":2: duplicate 2003-12-05 -450 \"Oak Apartments Rent December\"\n" +
                           path("n.vcd") +
                           ": 0 new rows, 1 duplicate, 0 refused; nothing "
                           "written (dry run)\n");
    EXPECT_EQ(fileText(path("n.vcd")), before);
}

// The references stay with their entries when later imports sort rows in before them, and the
// JSON export shows them.
TEST_F(ToolTest, ReferencesFollowTheirEntriesIntoTheExport) {
    ASSERT_EQ(runTool({"import", statementFile("statement.ofx"), "--into", path("r.vcd"), "--sheet",
                       "bank"})
                  .status,
              1);
    writeText(path("early.qif"), "!Type:Bank\nD12/1/2003\nT-1\nPEarly\n^\n");
    ASSERT_EQ(
        runTool({"import", path("early.qif"), "--into", path("r.vcd"), "--sheet", "bank"}).status,
        0);
    const ToolRun json = runTool({"export", path("r.vcd"), "--sheet", "bank"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"description\": \"Early\", \"number\": 0}"), std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"description\": \"Oak Apartments Rent December\", \"number\": 0, "
                            "\"reference\": \"200312050001\"}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"number\": 1042, \"reference\": \"200312060002\"}"),
              std::string::npos);
}

TEST_F(ToolTest, StatementAndRulesFaultsImportNothing) {
    writeText(path("bad.rules"), "separator = ;\ndate = 1\ncolour = red\n");
    writeText(path("s.csv"), "1.12.2003;x;1\n");
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--rules", path("bad.rules")}, 1, path("bad.rules") + ":3: unknown key \"colour\"\n"},
        {{"--rules", path("missing.rules")}, 1, path("missing.rules") + ": cannot read: "},
        {{"--format", "ofx"}, 1, path("s.csv") + ": not an OFX file (no OFXHEADER or <OFX>)\n"},
        {{"--format", "xls"}, 2, "unknown format xls (csv, ofx, camt053 or qif)"},
        {{}, 1, path("s.csv") + ": a bank's CSV statement is read with its rules file: --rules"},
        {{"--format", "camt053"},
         1,
         path("s.csv") + ": line 1: the XML is broken: not well-formed (invalid token)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args{"import",      path("s.csv"), "--into",
                                      path("f.vcd"), "--sheet",     "cash"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(path("f.vcd")));
    }
}

// The example Czech rules in a file of code page 437: the rows with Czech letters are refused,
// and the tool says once, after them, that --codepage 895 stores those letters; with it they
// are booked and nothing more is said. The dry run says it too.
TEST_F(ToolTest, CzechLettersRefusedInCodePage437PointToCodePage895) {
    const std::string hint = statementFile("cz-bank.csv") +
                             ": code page 437 lacks letters of these texts; --codepage 895 "
                             "stores Czech letters\n";
    struct Case {
        std::vector<std::string> extra;
        bool hinted;
    };
    const Case cases[] = {{{}, true}, {{"--dry-run"}, true}, {{"--codepage", "895"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.empty() ? "" : c.extra[0]);
        std::filesystem::remove(path("cz.vcd"));
        std::vector<std::string> args{
            "import",  statementFile("cz-bank.csv"), "--into", path("cz.vcd"), "--sheet", "bank",
            "--rules", rulesFile("cz-bank.rules")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 1) << run.err;  // the row with a broken amount is always refused
        const size_t at = run.err.find(hint);
        EXPECT_EQ(at != std::string::npos, c.hinted) << run.err;
        if (at != std::string::npos) {
            EXPECT_EQ(run.err.find(hint, at + 1), std::string::npos) << run.err;
            EXPECT_NE((run.out + run.err).find("cannot be stored in code page 437"),
                      std::string::npos);
        }
    }
}

}  // namespace
