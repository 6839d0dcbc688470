/*
 * Runs the tool's commands through runTool on files under path() and pins exit status, standard
 * output, error output and the files left behind. Status 0 means success, 1 a problem with a file
 * and 2 a command line that is not accepted. Several tests start from the bytes of exampleFile,
 * which lack the card record, so that sound sheets and a missing one can both be asked for. The
 * balance tests fill their file by importing CSV first. The last test starts the built program as
 * a process instead.
 */
#include "ToolTestSupport.h"

namespace {

// The entries of the interface example: bank "Rent", a cash entry, a due date; no card record.
std::string exampleFile() {
    DataFile file;
    auto bank = std::make_unique<BankEntry>();
    bank->setDate(dateOf("5.12.2003"));
    // A negative amount is money going out: the CSV export shows this one as a withdrawal of 450.
    bank->setAmount(-450);
    bank->setDescription("Rent");
    bank->setNumber(12);
    file.sheet(DataFile::Kind::Bank).entries.push_back(std::move(bank));
    auto cash = std::make_unique<CashEntry>();
    cash->setDate(dateOf("6.12.2003"));
    cash->setAmount(0.1);
    // The quotes and the backslash both need escaping in JSON, while CSV doubles the quotes and
    // leaves the backslash alone.
    cash->setDescription("Tea \"green\"\\\x82");  // 0x82 is é in both code pages
    cash->setCode(3);
    file.sheet(DataFile::Kind::Cash).entries.push_back(std::move(cash));
    auto due = std::make_unique<DueDateEntry>();
    // The due date and the entry's own date differ, so an export that swapped the two would be
    // noticed.
    due->setDueDate(dateOf("10.12.2003"));
    due->setDate(dateOf("5.12.2003"));
    due->setAmount(-99.99);
    due->setDescription("Phone");
    file.sheet(DataFile::Kind::Due).entries.push_back(std::move(due));
    std::string bytes;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a string.
    EXPECT_EQ(file.build(bytes), 1);
    // Drop the card record (the last 10 bytes) so that one sheet is missing.
    return bytes.substr(0, bytes.size() - 10);
}

TEST_F(ToolTest, NewMakesTheFortyFiveByteFileAndNeverReplacesOne) {
    ToolRun r = runTool({"new", path("MONEY")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = fileText(path("MONEY.vcd"));
    // The 45 bytes are the 5 of the signature VCRDX and four records of 10 bytes, one for each
    // empty sheet: ID (2), length of what follows (4), version (2) and entry count (2).
    ASSERT_EQ(bytes.size(), 45u);
    DataFile empty;
    std::string expected;
    empty.build(expected);
    EXPECT_EQ(bytes, expected);
    // The length 15 has to be given because the literal holds zero bytes; without it the string
    // would end after "VCRDXe". The first record reads ID 101 (the letter e), length 4, version 1,
    // count 0.
    EXPECT_EQ(bytes.substr(0, 15), std::string("VCRDXe\0\4\0\0\0\1\0\0\0", 15));

    // This text is no data file, so the refusal does not depend on what the existing file holds.
    writeText(path("MONEY.vcd"), "precious");
    r = runTool({"new", path("MONEY.vcd")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("already exists"), std::string::npos);
    EXPECT_EQ(fileText(path("MONEY.vcd")), "precious");
}

// As in the program, ".vcd" is added to a name whose last part has no dot, whatever dots the
// folders before it hold.
TEST_F(ToolTest, NewAddsTheExtensionByTheNameAfterTheLastSlash) {
    std::filesystem::create_directory(path("my.files"));
    // The dots of "my.files", ".." and "." stand before the last slash and must not pass for an
    // extension. "kept.dat" has a dot in its last part and keeps its name.
    const struct {
        std::string given, made;
    } cases[] = {{path("my.files/home"), path("my.files/home.vcd")},
                 {path("my.files/../plain"), path("plain.vcd")},
                 {path("my.files/./other"), path("my.files/other.vcd")},
                 {path("my.files/kept.dat"), path("my.files/kept.dat")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const ToolRun r = runTool({"new", c.given});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fileText(c.made).size(), 45u);
    }
    // The names as given must stay unused: the file is made under the extended name, not under
    // both.
    EXPECT_FALSE(std::filesystem::exists(path("my.files/home")));
    EXPECT_FALSE(std::filesystem::exists(path("plain")));
}

TEST_F(ToolTest, BadCommandLinesExitWithTwo) {
    const std::string f = path("MONEY.vcd");
    // f is a real, sound file, so status 2 has to come from the arguments. a.csv is not made: the
    // import lines must be refused before its absence is noticed.
    ASSERT_EQ(runTool({"new", f}).status, 0);
    // The list has a missing and an unknown command, missing and surplus operands, an option
    // without its value, one given twice, options of another command and unknown values. It also
    // has options that need others: a CSV export needs --sheet, and import needs both --into and
    // --sheet.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"bogus"},
        {"new"},
        {"new", f, "--sheet", "cash"},
        {"check"},
        {"check", f, f},
        {"export"},
        {"export", f, "--format", "xml"},
        {"export", f, "--format", "csv"},
        {"export", f, "--sheet", "savings"},
        {"export", f, "--codepage", "850"},
        {"export", f, "--sheet"},
        {"export", f, "--sheet", "cash", "--sheet", "bank"},
        {"import", path("a.csv")},
        {"import", path("a.csv"), "--into", f},
        {"import", path("a.csv"), "--sheet", "cash"},
        {"import", path("a.csv"), "--into", f, "--sheet", "cash", "--period", "day"},
        {"balance", f, "--period", "fortnight"},
        {"balance", f, "--sheet", "wallet"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
}

TEST_F(ToolTest, HelpForTheToolAndEachCommand) {
    ToolRun r = runTool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* command : {"new", "check", "export", "import", "balance"}) {
        // The blanks around the name make this match an indented entry of the command list, not
        // the word inside a sentence.
        EXPECT_NE(r.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        ToolRun c = runTool({command, "--help"});
        EXPECT_EQ(c.status, 0);
        // rfind from position 0 can match at the very start alone, so this tests for a prefix.
        EXPECT_EQ(c.out.rfind(std::string("Usage: vellicor-tool ") + command, 0), 0u) << c.out;
    }
}

TEST_F(ToolTest, JsonExportHasTheFixedLayout) {
    writeText(path("x.vcd"), exampleFile());
    ToolRun r = runTool({"export", path("x.vcd")});
    // The card record is missing, which is a problem: still exported, but exit 1.
    EXPECT_EQ(r.status, 1);
    // The whole text is compared, so blanks, line breaks and the order of keys are fixed too. An
    // entry starts with date, weekday, amount and description, followed by the field of its sheet:
    // number, code or due. Friday, 5 December gives weekday 5, and the byte 0x82 comes out as the
    // UTF-8 pair C3 A9. The sheet that was not found has no version key.
    EXPECT_EQ(
        r.out,
        "{\"sheets\": [\n"
        "  {\"sheet\": \"bank\", \"id\": 101, \"found\": true, \"version\": 1, \"entries\": [\n"
        "     {\"date\": \"2003-12-05\", \"weekday\": 5, \"amount\": -450, \"description\": "
        "\"Rent\", \"number\": 12}]},\n"
        "  {\"sheet\": \"cash\", \"id\": 102, \"found\": true, \"version\": 1, \"entries\": [\n"
        "     {\"date\": \"2003-12-06\", \"weekday\": 6, \"amount\": 0.1, \"description\": "
        "\"Tea \\\"green\\\"\\\\\xC3\xA9\", \"code\": 3}]},\n"
        "  {\"sheet\": \"due\", \"id\": 106, \"found\": true, \"version\": 1, \"entries\": [\n"
        "     {\"date\": \"2003-12-05\", \"weekday\": 5, \"amount\": -99.99, \"description\": "
        "\"Phone\", \"due\": \"2003-12-10\"}]},\n"
        "  {\"sheet\": \"card\", \"id\": 105, \"found\": false, \"entries\": []}],\n"
        " \"problems\": [\"card sheet (ID 105): no sheet record\"]}\n");
    // The problem appears twice: in the JSON, and on the error output with the path in front.
    EXPECT_EQ(r.err, path("x.vcd") + ": card sheet (ID 105): no sheet record\n");

    // With -o the JSON goes to the file and standard output stays empty. With --sheet the list
    // opens with the chosen sheet.
    ToolRun one = runTool({"export", path("x.vcd"), "--sheet", "due", "-o", path("due.json")});
    EXPECT_EQ(one.out, "");
    const std::string due = fileText(path("due.json"));
    EXPECT_EQ(due.rfind("{\"sheets\": [\n  {\"sheet\": \"due\"", 0), 0u) << due;
    EXPECT_EQ(due.find("\"bank\""), std::string::npos);
}

TEST_F(ToolTest, JsonDatesComeFromTheStoredFields) {
    DataFile file;
    auto cash = std::make_unique<CashEntry>();
    cash->setDate(dateOf("31.2.2003"));  // kept as day 31 of February
    file.sheet(DataFile::Kind::Cash).entries.push_back(std::move(cash));
    // save returns 0 on success, unlike build, which returns 1.
    ASSERT_EQ(file.save(path("feb.vcd")), 0);
    ToolRun r = runTool({"export", path("feb.vcd"), "--sheet", "cash"});
    EXPECT_EQ(r.status, 0);
    // February 2003 has 28 days, so day 31 runs three days over: the weekday is that of 3 March, a
    // Monday (1), while the date keeps the stored 31. The amount was not set and reads 0.
    EXPECT_NE(r.out.find("{\"date\": \"2003-02-31\", \"weekday\": 1, \"amount\": 0,"),
              std::string::npos)
        << r.out;
}

TEST_F(ToolTest, CsvExportOfEachSheet) {
    writeText(path("x.vcd"), exampleFile());
    struct Case {
        const char* sheet;
        std::string csv;
    };
    // The sign picks the column: -450 is a withdrawal of 450 and 0.1 an income, with the other
    // column left empty. The due sheet has one signed amount instead. Lines end in CR LF, and the
    // missing card sheet still gives its header line.
    const Case cases[] = {
        {"bank", "date,number,text,withdrawal,deposit\r\n2003-12-05,12,Rent,450,\r\n"},
        {"cash",
         "date,code,income,expense,text\r\n2003-12-06,3,0.1,,\"Tea \"\"green\"\"\\\xC3\xA9\"\r\n"},
        {"due", "due,date,amount,text\r\n2003-12-10,2003-12-05,-99.99,Phone\r\n"},
        {"card", "date,code,income,expense,text\r\n"},
    };
    for (const Case& c : cases) {
        ToolRun r = runTool({"export", path("x.vcd"), "--format", "csv", "--sheet", c.sheet});
        EXPECT_EQ(r.out, c.csv) << c.sheet;
    }
}

TEST_F(ToolTest, CheckReportsEachProblemOnItsOwnLine) {
    // These ten bytes put back an empty card record: ID 105 (the letter i), length 4, version 1,
    // count 0.
    const std::string good = exampleFile() + std::string("i\0\4\0\0\0\1\0\0\0", 10);
    writeText(path("good.vcd"), good);
    ToolRun r = runTool({"check", path("good.vcd")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, path("good.vcd") + ": ok\n");

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The bank record starts at 5, and its 6 bytes of ID and length put the version at 11. It
    // holds 28 bytes, so the cash record starts at 5 + 6 + 28 = 39; its count follows ID, length
    // and version, at 39 + 8 = 47.
    std::string twoProblems = good;
    twoProblems[11] = 2;                            // bank version 2
    twoProblems.replace(39 + 8, 2, "\x05\x00", 2);  // cash count 5 (cash record at 39)
    // Cut to 30 bytes, the bank record has 30 - 11 = 19 of its 28 bytes left, and its first entry
    // starts at 15, behind version and count. The lines stand in the order of the output: the
    // sheets first, then the record that was cut.
    const Case cases[] = {
        {"truncated",
         good.substr(0, 30),
         {"bank sheet (ID 101): entry 1 of 1 at offset 15 cannot be read: the file ends inside it",
          "cash sheet (ID 102): no sheet record", "due sheet (ID 106): no sheet record",
          "card sheet (ID 105): no sheet record",
          "record of ID 101 at offset 5 claims 28 bytes, but only 19 follow"}},
        {"two damaged records",
         twoProblems,
         {"bank sheet (ID 101): version 2, expected 1 (record at offset 5)",
          "cash sheet (ID 102): entry count 5 needs at least 95 bytes, the record holds 32 "
          "(record at offset 39)"}},
        {"not a data file",
         "PK\3\4 something else",
         {"not a Vellicor data file: it does not "
          "start with \"VCRDX\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path("bad.vcd"), c.bytes);
        ToolRun bad = runTool({"check", path("bad.vcd")});
        EXPECT_EQ(bad.status, 1);
        std::string expected;
        for (const auto& line : c.lines) expected += path("bad.vcd") + ": " + line + "\n";
        // The start of the output is compared, so lines after the listed ones do not fail the
        // test.
        EXPECT_EQ(bad.out.substr(0, expected.size()), expected) << bad.out;
    }

    // check reports an unreadable file on standard output, like its other findings.
    ToolRun missing = runTool({"check", path("absent.vcd")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("absent.vcd: cannot read"), std::string::npos);
}

TEST_F(ToolTest, BalanceShowsPeriodsTotalsAndChanges) {
    // Row d has neither income nor expense. It counts as 0 and still opens a period of its own in
    // the report by day.
    const std::string csv =
        "date,code,income,expense,text\n"
        "1.3.2003,,10,,a\n1.3.2003,,5,,b\n2.3.2003,,,7,c\n2.4.2003,,,,d\n10.4.2003,,20,,e\n";
    writeText(path("c.csv"), csv);
    ASSERT_EQ(runTool({"import", path("c.csv"), "--into", path("m.vcd"), "--sheet", "cash"}).status,
              0);
    struct Case {
        const char* period;
        std::vector<std::string> rows;
    };
    // The change is the difference from the period before in percent of that period's size: (-7 -
    // 15) / 15 gives -146.67. From -7 to 0 gives +100.00, as the base is taken without its sign.
    // The first period shows 100.00, and so does 20 after 0. By month, 10 + 5 - 7 = 8, and (20 -
    // 8) / 8 gives 150.00. A period carries the date of its first entry.
    const Case cases[] = {
        {"day",
         {"    1.3.2003       |           15.00      |        100.00",
          "    2.3.2003       |           -7.00      |       -146.67",
          "    2.4.2003       |            0.00      |        100.00",
          "    10.4.2003      |           20.00      |        100.00"}},
        {"month",
         {"    1.3.2003       |            8.00      |        100.00",
          "    2.4.2003       |           20.00      |        150.00"}},
    };
    for (const Case& c : cases) {
        ToolRun r = runTool({"balance", path("m.vcd"), "--period", c.period});
        EXPECT_EQ(r.status, 0);
        std::string expected = "       Date        |        Total         |     Change [100%]\n" +
                               std::string(19, '-') + "+" + std::string(22, '-') + "+" +
                               std::string(21, '-') + "\n";
        for (const auto& row : c.rows) expected += row + "\n";
        EXPECT_EQ(r.out, expected) << c.period;
    }
    // A sheet without entries gives the header and the rule, hence two line ends.
    ToolRun empty = runTool({"balance", path("m.vcd"), "--sheet", "card"});
    EXPECT_EQ(std::count(empty.out.begin(), empty.out.end(), '\n'), 2);
}

// Totals and changes wider than the columns' nine characters widen their columns: every line
// keeps its bars under the header's, and the figures stay whole.
TEST_F(ToolTest, BalanceColumnsWidenToTheWidestFigure) {
    // Three times 9999999.99 is 29999999.97, and the fall from there to 5 rounds to -100.00. From
    // 0.01 to 9999999.99 the change is 9999999.98 / 0.01 * 100 = 99999999800.00.
    const struct {
        const char* name;
        std::string rows;
        std::vector<std::string> figures;
    } cases[] = {
        {"a total of 11 characters",
         "1.3.2003,,9999999.99,,a\n1.3.2003,,9999999.99,,b\n1.3.2003,,9999999.99,,c\n"
         "2.3.2003,,5,,d\n",
         {"29999999.97", "5.00", "-100.00"}},
        {"a change of 14 characters",
         "1.3.2003,,0.01,,a\n2.3.2003,,9999999.99,,b\n",
         {"0.01", "99999999800.00"}},
        {"a large payment", "1.3.2003,,,9999999.99,a\n1.3.2003,,,9999999.99,b\n", {"-19999999.98"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path("c.csv"), "date,code,income,expense,text\n" + c.rows);
        // Import adds to an existing file, so the entries of the case before would otherwise count
        // in these totals.
        std::filesystem::remove(path("m.vcd"));
        ASSERT_EQ(
            runTool({"import", path("c.csv"), "--into", path("m.vcd"), "--sheet", "cash"}).status,
            0);
        const ToolRun r = runTool({"balance", path("m.vcd"), "--period", "day"});
        EXPECT_EQ(r.status, 0);
        std::istringstream lines(r.out);
        std::string header, line;
        ASSERT_TRUE(std::getline(lines, header));
        const size_t first = header.find('|'), second = header.find('|', first + 1);
        ASSERT_NE(second, std::string::npos);
        while (std::getline(lines, line)) {
            // The rule line has a plus where the other lines have a bar, so both characters are
            // looked for.
            EXPECT_EQ(line.find_first_of("|+"), first) << line;
            EXPECT_EQ(line.find_first_of("|+", first + 1), second) << line;
        }
        for (const std::string& figure : c.figures) {
            const size_t at = r.out.find(" " + figure);
            ASSERT_NE(at, std::string::npos) << figure << "\n" << r.out;
            // A blank or a line end must follow the figure; a digit there would mean that the
            // match is just the front of a longer number.
            EXPECT_NE(std::string(" \n").find(r.out[at + 1 + figure.size()]), std::string::npos)
                << figure << "\n"
                << r.out;
        }
    }
}

// A command that needs some sheets reads those; only check (and the whole export) looks at
// every sheet. The example file has no card record.
TEST_F(ToolTest, CommandsReadTheSheetsTheyNeed) {
    writeText(path("x.vcd"), exampleFile());
    const std::string missingCard = path("x.vcd") + ": card sheet (ID 105): no sheet record\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Without --sheet, balance and summary do not need the card sheet, while summary of both does.
    // check puts the problem on standard output, so its error output is empty although the status
    // is 1.
    const Case cases[] = {
        {{"balance", path("x.vcd")}, 0, ""},
        {{"balance", path("x.vcd"), "--sheet", "bank"}, 0, ""},
        {{"balance", path("x.vcd"), "--sheet", "card"}, 1, missingCard},
        {{"export", path("x.vcd"), "--sheet", "due"}, 0, ""},
        {{"export", path("x.vcd"), "--format", "csv", "--sheet", "cash"}, 0, ""},
        {{"export", path("x.vcd"), "--format", "ledger", "--sheet", "bank"}, 0, ""},
        {{"export", path("x.vcd"), "--sheet", "card"}, 1, missingCard},
        {{"export", path("x.vcd")}, 1, missingCard},
        {{"summary", path("x.vcd")}, 0, ""},
        {{"summary", path("x.vcd"), "--sheet", "both"}, 1, missingCard},
        {{"check", path("x.vcd")}, 1, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
    // The JSON of one sound sheet lists no problems of the others.
    ToolRun due = runTool({"export", path("x.vcd"), "--sheet", "due"});
    EXPECT_NE(due.out.find("\"problems\": []"), std::string::npos) << due.out;
    EXPECT_NE(due.out.find("\"Phone\""), std::string::npos) << due.out;
    // The cash report is the one of the whole file with its card record.
    std::string whole = exampleFile();
    whole += std::string("i\0\4\0\0\0\1\0\0\0", 10);
    writeText(path("whole.vcd"), whole);
    EXPECT_EQ(runTool({"balance", path("x.vcd")}).out, runTool({"balance", path("whole.vcd")}).out);
}

// The built program itself: exit statuses reach the shell.
TEST_F(ToolTest, ProgramExitStatuses) {
    std::string output;
    // runProgram takes the text for standard input as its second argument and fills the third with
    // the output.
    EXPECT_EQ(runProgram({VELLICOR_TOOL_PROGRAM, "new", path("p.vcd")}, "", output), 0);
    EXPECT_EQ(fileText(path("p.vcd")).size(), 45u);
    EXPECT_EQ(runProgram({VELLICOR_TOOL_PROGRAM, "check", path("p.vcd")}, "", output), 0);
    // The signature with no sheet record behind it is a damaged file, so check ends with 1.
    writeText(path("p.vcd"), "VCRDX");
    EXPECT_EQ(runProgram({VELLICOR_TOOL_PROGRAM, "check", path("p.vcd")}, "", output), 1);
    EXPECT_EQ(runProgram({VELLICOR_TOOL_PROGRAM, "frobnicate"}, "", output), 2);
}

}  // namespace
