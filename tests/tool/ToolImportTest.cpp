/*
 * Imports CSV statements into data files and reads the results back with DataFile, with the export
 * command or with the Ledger program. recordsOf turns a sheet into the stored bytes of its
 * entries, so that two files can be compared entry by entry. Import is also held to being all or
 * nothing: where a row, a code page or the target file is refused, the target's bytes are compared
 * with those from before. Imports add to what a file holds, so a test that needs a fresh file
 * takes a new name or removes the old file.
 */
#include <cmath>

#include "ToolTestSupport.h"

namespace {

// Loads the data file at the path vcd and writes each entry of one sheet into a string of its own,
// in sheet order. Comparing these strings covers every field that write stores, without naming the
// fields of each kind of entry.
std::vector<std::string> recordsOf(const std::string& vcd, DataFile::Kind kind) {
    DataFile file;
    // A fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(file.load(fileText(vcd)), 1);
    std::vector<std::string> records;
    for (const auto& entry : file.sheet(kind).entries) {
        std::ostringstream out(std::ios::out | std::ios::binary);
        entry->write(out);
        records.push_back(out.str());
    }
    return records;
}

// Quoting, line breaks inside quotes, national letters of each code page; export then import
// gives the same entries, byte for byte.
TEST_F(ToolTest, ImportThenExportThenImportKeepsTheEntries) {
    struct Case {
        const char* sheet;
        DataFile::Kind kind;
        const char* page;
        std::string csv;
    };
    // The input is uneven on purpose: both date forms, rows out of date order, CR LF and LF,
    // doubled quotes, 1e3 for 1000, the codes 0 and 255 at the ends of the range, a negative
    // number, and an expense of 0 with an empty text. Export writes one fixed form, so out.csv may
    // differ from in.csv while the entries may not.
    const Case cases[] = {
        {"cash", DataFile::Kind::Cash, "437",
         "date,code,income,expense,text\r\n"
         "2003-12-05,3,,12.50,\"Caf\xC3\xA9, \"\"Na\xC3\xAFve\"\"\"\r\n"
         "1.12.2003,,100,,Start \xC2\xBD\r\n"
         "6.12.2003,255,0.1,,\"\xC3\x84rger\"\r\n"},
        {"card", DataFile::Kind::Card, "895",
         "date,code,income,expense,text\n"
         "7.12.2003,1,,20,\"P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD "
         "k\xC5\xAF\xC5\x88\"\n"
         "8.12.2003,0,,0,\"\"\n"},
        {"bank", DataFile::Kind::Bank, "895",
         "date,number,text,withdrawal,deposit\n"
         "5.12.2003,12,N\xC3\xA1jem,450,\n"
         "2003-12-24,-3,\"V\xC3\xA1no\xC4\x8Dn\xC3\xAD, d\xC3\xA1rek\",,1200.5\n"},
        {"due", DataFile::Kind::Due, "437",
         "due,date,amount,text\n"
         "2003-12-10,5.12.2003,-99.99,Phone\n"
         "1.12.2003,1.12.2003,1e3,\"a,b\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        writeText(path("in.csv"), c.csv);
        ToolRun first = runTool({"import", path("in.csv"), "--into", path("a.vcd"), "--sheet",
                                 c.sheet, "--codepage", c.page});
        ASSERT_EQ(first.status, 0) << first.err;
        ToolRun exported = runTool({"export", path("a.vcd"), "--format", "csv", "--sheet", c.sheet,
                                    "--codepage", c.page, "-o", path("out.csv")});
        ASSERT_EQ(exported.status, 0) << exported.err;
        // b.vcd is filled from the tool's own export, so equal records show that export dropped
        // nothing that import needs.
        ToolRun second = runTool({"import", path("out.csv"), "--into", path("b.vcd"), "--sheet",
                                  c.sheet, "--codepage", c.page});
        ASSERT_EQ(second.status, 0) << second.err;
        const auto a = recordsOf(path("a.vcd"), c.kind);
        // The comparison adds 1 for cash, whose CSV has three rows where the others have two.
        // Without this check, two imports that both took no rows would pass as equal.
        EXPECT_EQ(a.size(), 2u + (c.kind == DataFile::Kind::Cash));
        EXPECT_EQ(recordsOf(path("b.vcd"), c.kind), a);
        // If the files stayed, the next case would add to them and meet the entries and the code
        // page of this one.
        std::filesystem::remove(path("a.vcd"));
        std::filesystem::remove(path("b.vcd"));
    }
}

TEST_F(ToolTest, ImportStoresTheCodePageBytesAndSortsByDate) {
    writeText(path("in.csv"),
              "date,code,income,expense,text\n"
              "9.12.2003,,1,,later\n"
              "5.12.2003,,2,,\"\xC4\x8C\xC3\xA9\"\n");  // Č é
    ASSERT_EQ(runTool({"import", path("in.csv"), "--into", path("m.vcd"), "--sheet", "cash",
                       "--codepage", "895"})
                  .status,
              0);
    DataFile file;
    ASSERT_EQ(file.load(fileText(path("m.vcd"))), 1);
    // This reference is used again after the second load below, which refills the same sheet.
    const auto& entries = file.sheet(DataFile::Kind::Cash).entries;
    ASSERT_EQ(entries.size(), 2u);
    // In code page 895, Č and é are the bytes 0x80 and 0x82. The row of 5.12. comes first although
    // the CSV has it second.
    EXPECT_STREQ(entries[0]->getDescription().data(), "\x80\x82");
    EXPECT_STREQ(entries[1]->getDescription().data(), "later");
    EXPECT_TRUE(file.getProblems().empty());

    // A second import appends; equal dates keep the order they came in.
    writeText(path("more.csv"), "date,code,income,expense,text\n5.12.2003,,3,,third\n");
    // The new entry of 5.12. goes behind the one already there and before that of 9.12., which
    // puts it at index 1.
    ASSERT_EQ(
        runTool({"import", path("more.csv"), "--into", path("m.vcd"), "--sheet", "cash"}).status,
        0);
    file.load(fileText(path("m.vcd")));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_STREQ(entries[1]->getDescription().data(), "third");
}

// The statement's texts are stored in the page the file's texts are in: a Czech file records
// Kamenicky and takes Czech letters without --codepage; a file of one page refuses texts of
// the other unless its own texts read the same in both.
TEST_F(ToolTest, ImportStoresTheTextsInTheFilesCodePage) {
    // The literal is split after \x8C because a hex escape takes in all hex digits that follow,
    // and the "a" of "aj" is one. The same holds for "ada" below.
    const std::string czech =
        "date,code,income,expense,text\n5.12.2003,,2,,\"\xC4\x8C"
        "aj\"\n";
    writeText(path("cz.csv"), czech);  // Čaj
    ASSERT_EQ(runTool({"import", path("cz.csv"), "--into", path("k.vcd"), "--sheet", "cash",
                       "--codepage", "895"})
                  .status,
              0);
    DataFile file;
    ASSERT_EQ(file.load(fileText(path("k.vcd"))), 1);
    EXPECT_EQ(file.extensions().recordedCodePage(), 895);

    writeText(path("more.csv"),
              "date,code,income,expense,text\n6.12.2003,,3,,\"\xC5\x99"
              "ada\"\n");  // řada
    // Code page 437 has no ř, so this import can succeed just because the page is taken from the
    // file.
    ASSERT_EQ(
        runTool({"import", path("more.csv"), "--into", path("k.vcd"), "--sheet", "cash"}).status,
        0);
    // No --codepage here either: export has to find the page in the file to turn the byte 0x80
    // back into Č.
    ToolRun exported = runTool({"export", path("k.vcd"), "--format", "csv", "--sheet", "cash"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("\xC4\x8C"
                                "aj"),
              std::string::npos)
        << exported.out;
    EXPECT_NE(exported.out.find("\xC5\x99"
                                "ada"),
              std::string::npos)
        << exported.out;

    // Texts of page 437 would be read wrong among the Czech ones: nothing imported.
    const std::string before = fileText(path("k.vcd"));
    // ñ is a letter of page 437 that page 895 lacks, and the texts already in the file have
    // letters that read differently in the two pages.
    writeText(path("es.csv"), "date,code,income,expense,text\n7.12.2003,,4,,\"a\xC3\xB1o\"\n");
    ToolRun refused = runTool({"import", path("es.csv"), "--into", path("k.vcd"), "--sheet", "cash",
                               "--codepage", "437"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("code page 895"), std::string::npos) << refused.err;
    EXPECT_EQ(fileText(path("k.vcd")), before);

    // A file of plain texts takes the page given, and records it.
    writeText(path("plain.csv"), "date,code,income,expense,text\n1.12.2003,,1,,Rent\n");
    // "Rent" is plain ASCII and has the same bytes in both pages, so the next import may still
    // settle on 895 without changing how it reads.
    ASSERT_EQ(
        runTool({"import", path("plain.csv"), "--into", path("p.vcd"), "--sheet", "cash"}).status,
        0);
    ASSERT_EQ(runTool({"import", path("cz.csv"), "--into", path("p.vcd"), "--sheet", "cash",
                       "--codepage", "895"})
                  .status,
              0);
    ASSERT_EQ(file.load(fileText(path("p.vcd"))), 1);
    EXPECT_EQ(file.extensions().recordedCodePage(), 895);
}

// Any bad row: every bad row is named by its line, and the data file is not touched.
TEST_F(ToolTest, BadRowsAreRefusedWithTheirLineNumbers) {
    ASSERT_EQ(runTool({"new", path("m.vcd")}).status, 0);
    writeText(path("seed.csv"), "date,code,income,expense,text\n1.1.2003,,5,,seed\n");
    ASSERT_EQ(
        runTool({"import", path("seed.csv"), "--into", path("m.vcd"), "--sheet", "cash"}).status,
        0);
    // All cases below run against this one file and must leave these bytes alone, so no case
    // depends on those before it.
    const std::string before = fileText(path("m.vcd"));
    struct Case {
        const char* name;
        std::string csv;
        const char* codepage;
        std::vector<std::string> lines;  // "LINE: text" expected in the error output
    };
    const Case cases[] = {
        {"amount with a comma",
         "date,code,income,expense,text\n1.1.2003,,5,,ok\n\"2.1.2003\",,\"1,5\",,x\n",
         "437",
         {":3: \"1,5\" is not an amount like -12.50"}},
        {"after a quoted line break",
         "date,code,income,expense,text\n1.1.2003,,5,,\"two\nlines\"\n31.13.2003,,1,,x\n",
         "437",
         {":4: \"31.13.2003\" is outside the dates a sheet holds"}},
        {"two bad rows",
         "date,code,income,expense,text\n1.1.2003,256,1,,x\nxx,,1,,y\n",
         "437",
         {":2: \"256\" is not a whole number from 0 to 255",
          ":3: \"xx\" is not a date like 2003-12-05 or 5.12.2003"}},
        {"letter missing from the code page",
         "date,code,income,expense,text\n1.1.2003,,1,,\xC5\x99\xC3\xADzek\n",
         "437",
         {":2: the character U+0159 (\xC5\x99) cannot be stored in code page 437"}},
        {"negative expense",
         "date,code,income,expense,text\n1.1.2003,,,-389.90,Shop\n",
         "437",
         {":2: a negative expense is not taken: give it as a positive expense"}},
        {"negative income",
         "date,code,income,expense,text\n1.1.2003,,-5,,x\n",
         "437",
         {":2: a negative income is not taken: give it as a positive expense"}},
        {"both income and expense",
         "date,code,income,expense,text\n1.1.2003,,1,2,x\n",
         "437",
         {":2: both income and expense are given"}},
        {"missing field",
         "date,code,income,expense,text\n1.1.2003,,1,x\n",
         "437",
         {":2: 4 fields, 5 expected"}},
        {"wrong header",
         "date,income,expense,text\n1.1.2003,1,,x\n",
         "437",
         {":1: the header row must be: date,code,income,expense,text"}},
        {"unclosed quote",
         "date,code,income,expense,text\n1.1.2003,,1,,\"open\n\n",
         "437",
         {":2: a quoted field is not closed"}},
        {"invalid UTF-8",
         "date,code,income,expense,text\n1.1.2003,,1,,\xFF\n",
         "895",
         {":2: the text is not valid UTF-8 (byte 1)"}},
        {"control character",
         "date,code,income,expense,text\n1.1.2003,,1,,\"a\tb\"\n",
         "437",
         {":2: the character U+0009 cannot be stored in code page 437"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path("bad.csv"), c.csv);
        ToolRun r = runTool({"import", path("bad.csv"), "--into", path("m.vcd"), "--sheet", "cash",
                             "--codepage", c.codepage});
        EXPECT_EQ(r.status, 1);
        for (const auto& line : c.lines) {
            // With the path in front and the line end behind, the match takes in the whole
            // message, so extra words at its end would fail.
            EXPECT_NE(r.err.find(path("bad.csv") + line + "\n"), std::string::npos) << r.err;
        }
        EXPECT_NE(r.err.find("nothing imported"), std::string::npos);
        EXPECT_EQ(fileText(path("m.vcd")), before);
    }
    // Data file, the copy of its previous version, seed and bad CSV: no temporary file left
    // behind.
    EXPECT_EQ(filesInDir(), 4u);
    // The copy comes from the seed import, which replaced the empty file that new had made.
    EXPECT_TRUE(std::filesystem::exists(path("m.vcd~")));
}

TEST_F(ToolTest, ImportCreatesTheFileButRefusesADamagedOne) {
    writeText(path("in.csv"), "due,date,amount,text\n10.12.2003,5.12.2003,-5,x\n");
    // The target has no dot in its name, so import adds ".vcd" as new does.
    ToolRun r = runTool({"import", path("in.csv"), "--into", path("NEW"), "--sheet", "due"});
    EXPECT_EQ(r.status, 0) << r.err;
    DataFile file;
    ASSERT_EQ(file.load(fileText(path("NEW.vcd"))), 1);
    EXPECT_TRUE(file.getProblems().empty());
    EXPECT_EQ(file.sheet(DataFile::Kind::Due).entries.size(), 1u);

    // This file has the signature but no sheet records. Import must stop with 1 and leave the five
    // bytes as they are, not take the file for an empty one and fill it.
    writeText(path("damaged.vcd"), "VCRDX");
    r = runTool({"import", path("in.csv"), "--into", path("damaged.vcd"), "--sheet", "due"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(fileText(path("damaged.vcd")), "VCRDX");
}

// Ledger reads the journal, and its account totals agree with the balance command.
TEST_F(ToolTest, LedgerAcceptsTheJournalAndAgreesWithBalance) {
    if (!programAvailable("ledger")) GTEST_SKIP() << "ledger is not installed";
    // These texts hold characters that mean something to Ledger around a payee: an opening
    // parenthesis starts a code, * and ! mark a state, and two blanks with a semicolon start a
    // note. The journal has to present them so that Ledger reads them as text. The last row has no
    // amount and counts as 0.
    writeText(path("cash.csv"),
              "date,code,income,expense,text\n"
              "1.12.2003,,100,,Start\n5.12.2003,3,,12.35,\"(Caf\xC3\xA9)  ; not a note\"\n"
              "6.1.2004,,,0.1,* starred\n7.1.2004,,,,!\n");
    writeText(
        path("bank.csv"),
        "date,number,text,withdrawal,deposit\n5.12.2003,12,Rent,450,\n6.12.2003,,,,1200.55\n");
    writeText(path("card.csv"), "date,code,income,expense,text\n7.12.2003,,,20,Books\n");
    writeText(path("due.csv"), "due,date,amount,text\n10.12.2003,5.12.2003,-99.99,Phone\n");
    for (const char* sheet : {"cash", "bank", "card", "due"}) {
        const std::string csv = path((std::string(sheet) + ".csv").c_str());
        // The first import makes m.vcd, and the following ones each add their sheet to it.
        ASSERT_EQ(runTool({"import", csv, "--into", path("m.vcd"), "--sheet", sheet}).status, 0);
    }
    ToolRun journal = runTool({"export", path("m.vcd"), "--format", "ledger"});
    ASSERT_EQ(journal.status, 0);

    struct Account {
        const char* sheet;
        const char* account;
    };
    for (const Account& a : {Account{"cash", "Assets:Cash"}, Account{"bank", "Assets:Bank"},
                             Account{"card", "Liabilities:CreditCard"}}) {
        SCOPED_TRACE(a.account);
        std::string total;
        // "-f -" makes Ledger read the journal from standard input. The options and the format
        // reduce its answer to one bare number, without account name or total line, which stod can
        // read.
        ASSERT_EQ(runProgram({"ledger", "-f", "-", "balance", "--no-total", "--flat", "-F",
                              "%(quantity(display_total))\n", a.account},
                             journal.out, total),
                  0);
        ToolRun balance =
            runTool({"balance", path("m.vcd"), "--sheet", a.sheet, "--period", "year"});
        double sum = 0;
        std::istringstream lines(balance.out);
        std::string line;
        int row = 0;
        while (std::getline(lines, line)) {
            // The first two lines are the header and the rule. Behind the first bar of a row, stod
            // reads the total and stops at the blanks before the next bar.
            if (++row <= 2) continue;
            sum += std::stod(line.substr(line.find('|') + 1));
        }
        // The sum over the periods is the account's total however the entries fall into years:
        // cash gives 100 - 12.35 - 0.1 = 87.55 and bank 1200.55 - 450 = 750.55. The tolerance of a
        // tenth of a cent absorbs binary rounding, while a difference of one cent still fails.
        EXPECT_NEAR(std::stod(total), sum, 0.001) << total;
    }
    // The due date is a comment only; the payee texts survived as descriptions.
    std::string payees;
    ASSERT_EQ(runProgram({"ledger", "-f", "-", "payees"}, journal.out, payees), 0);
    // The two blanks before the semicolon in the CSV are one here; with two, Ledger would cut the
    // payee off and keep the rest as a note.
    EXPECT_NE(payees.find("(Caf\xC3\xA9) ; not a note"), std::string::npos) << payees;
    EXPECT_NE(payees.find("* starred"), std::string::npos) << payees;
    EXPECT_EQ(payees.find("Phone"), std::string::npos);
    std::string all;
    ASSERT_EQ(runProgram({"ledger", "-f", "-", "balance"}, journal.out, all), 0);
    EXPECT_EQ(all.find("Phone"), std::string::npos);
}

}  // namespace

namespace {

// An import keeps what the file holds beyond the sheets: the extension record comes back
// byte for byte behind the sheets' records.
TEST_F(ToolTest, ImportKeepsTheExtensionRecord) {
    DataFile before;
    // The length 3 has to be given: the first byte is zero and would otherwise end the string at
    // once.
    before.extensions().setSection(0x7F01, std::string("\x00\x01\xFF", 3));
    std::string bytes;
    ASSERT_EQ(before.build(bytes), 1);
    writeText(path("a.vcd"), bytes);
    writeText(path("in.csv"), "date,code,income,expense,text\n5.12.2003,,,12.50,Bread\n");
    ToolRun run = runTool({"import", path("in.csv"), "--into", path("a.vcd"), "--sheet", "cash"});
    ASSERT_EQ(run.status, 0) << run.err;

    DataFile after;
    ASSERT_EQ(after.load(fileText(path("a.vcd"))), 1);
    EXPECT_TRUE(after.getProblems().empty());
    EXPECT_EQ(after.sheet(DataFile::Kind::Cash).entries.size(), 1u);
    ASSERT_NE(after.extensions().section(0x7F01), nullptr);
    EXPECT_EQ(*after.extensions().section(0x7F01), std::string("\x00\x01\xFF", 3));
    const std::string saved = fileText(path("a.vcd"));
    // The new cash entry lengthens the file and moves what lies behind it, so the two tails are
    // taken from the end and not from a fixed offset.
    EXPECT_EQ(saved.substr(saved.size() - 17), bytes.substr(bytes.size() - 17));
}

}  // namespace
