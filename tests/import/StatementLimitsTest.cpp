// Every statement reader books only what a cell holds: amounts up to 9,999,999.99 either way,
// and days the month has. The tool's own CSV keeps the stored dates its export writes.
#include "ImportTestSupport.h"
#include "import/StatementReader.h"

namespace {

using Lines = std::vector<std::string>;
using Format = StatementReader::Format;

// The page is fixed at 437 and the problem must stay empty, so whatever these tests see turned
// down is a single row, not a whole file.
Lines readAs(const std::string& bytes, Format format, DataFile::Kind kind,
             const ImportRules* rules = nullptr) {
    Statement statement(kind, 437, rules);
    StatementReader::read(bytes, format, statement);
    EXPECT_EQ(statement.problem, "");
    return described(statement);
}

std::string ofxWith(const std::string& transactions) {
    const std::string full = testData("statement.ofx");
    return full.substr(0, full.find("<STMTTRN>")) + transactions +
           full.substr(full.find("</BANKTRANLIST>"));
}

// The name also serves as the FITID, so an accepted row reads like "A8 ref A8". The newline gives
// each row its own line number.
std::string ofxRow(const char* posted, const char* amount, const char* name) {
    return std::string("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>") + posted + "<TRNAMT>" + amount +
           "<FITID>" + name + "<NAME>" + name + "</STMTTRN>\n";
}

std::string camtWith(const std::string& entries) {
    return "<?xml version=\"1.0\"?>\n<Document><BkToCstmrStmt><Stmt>\n" + entries +
           "</Stmt></BkToCstmrStmt></Document>\n";
}

std::string camtRow(const char* booked, const char* amount, const char* side, const char* text) {
    return std::string("<Ntry><Amt>") + amount + "</Amt><CdtDbtInd>" + side +
           "</CdtDbtInd><BookgDt><Dt>" + booked + "</Dt></BookgDt><AddtlNtryInf>" + text +
           "</AddtlNtryInf></Ntry>\n";
}

// Shared endings of the expected messages; each case puts the line number and the offending amount
// or date in front.
const char* const tooLarge = " is too large (at most 9999999.99)";
const char* const noSuchDay = ": no such day in that month";

TEST(StatementLimitsTest, ReadersRefuseAmountsBeyondACellAndDaysTheMonthLacks) {
    const ImportRules rules = rulesOf(
        "separator = ;\ndate-format = DD.MM.YYYY\ndecimal = ,\nthousands = space\ndate = 1\n"
        "text = 2\namount = 3\n");
    // The kind comes last and has a default, so only the case for the Cash sheet needs to name it.
    struct Case {
        const char* name;
        std::string bytes;
        Format format;
        const ImportRules* rules;
        Lines expected;
        DataFile::Kind kind = DataFile::Kind::Bank;
    };
    // The cases sit on both sides of each limit: 9999999.99 is kept and 10000000 refused, 29
    // February is kept for 2004 and refused for 2003. Where a format's amounts have no exponent,
    // 1e3 is refused for its form, although 1000 would fit. A long run of digits has the right
    // form and fails on size instead, shown as 1e+20. OFX takes "-12,50" with a comma as -12.5.
    const Case cases[] = {
        {"bank CSV with rules",
         "30.02.2003;feb;1,00\n31.04.2003;apr;1,00\n29.02.2003;not leap;1,00\n"
         "29.02.2004;leap;1,00\n31.12.2003;largest;-9 999 999,99\n"
         "01.12.2003;too large;-10 000 000,00\n01.12.2003;huge;99999999999999999999\n",
         Format::Csv,
         &rules,
         {"4: 2004-02-29 1 leap", "5: 2003-12-31 -9999999.99 largest",
          std::string("1 refused: the date 2003-02-30") + noSuchDay,
          std::string("2 refused: the date 2003-04-31") + noSuchDay,
          std::string("3 refused: the date 2003-02-29") + noSuchDay,
          std::string("6 refused: amount: -10000000.00") + tooLarge,
          std::string("7 refused: amount: 1e+20") + tooLarge}},
        {"OFX",
         ofxWith(ofxRow("20030230", "-1", "A1") + ofxRow("20031201", "1e300", "A2") +
                 ofxRow("20031201", "99999999999999999999", "A3") +
                 ofxRow("20031201", "-1e3", "A4") + ofxRow("20031201", "0x10", "A5") +
                 ofxRow("20031201", "inf", "A6") + ofxRow("20031201", "NaN", "A7") +
                 ofxRow("20031201", "-12,50", "A8") + ofxRow("20031201", "+9999999.99", "A9") +
                 ofxRow("20031201", "-10000000", "A10")),
         Format::Ofx,
         nullptr,
         {"23: 2003-12-01 -12.5 A8 ref A8", "24: 2003-12-01 9999999.99 A9 ref A9",
          std::string("16 refused: the date 2003-02-30") + noSuchDay,
          "17 refused: TRNAMT \"1e300\" is not an amount like -12.50",
          std::string("18 refused: amount: 1e+20") + tooLarge,
          "19 refused: TRNAMT \"-1e3\" is not an amount like -12.50",
          "20 refused: TRNAMT \"0x10\" is not an amount like -12.50",
          "21 refused: TRNAMT \"inf\" is not an amount like -12.50",
          "22 refused: TRNAMT \"NaN\" is not an amount like -12.50",
          std::string("25 refused: amount: -10000000.00") + tooLarge}},
        {"CAMT.053",
         camtWith(camtRow("2003-02-30", "1", "DBIT", "feb") +
                  camtRow("2003-12-01", "10000000.00", "DBIT", "too large") +
                  camtRow("2003-12-01", "1e3", "CRDT", "exponent") +
                  camtRow("2003-12-01", "9999999.99", "CRDT", "largest")),
         Format::Camt053,
         nullptr,
         {"6: 2003-12-01 9999999.99 largest",
          std::string("3 refused: the date 2003-02-30") + noSuchDay,
          std::string("4 refused: amount: -10000000.00") + tooLarge,
          "5 refused: the amount \"1e3\" is not an amount like 12.50"}},
        {"QIF",
         "!Type:Bank\nD02/30/2003\nT-1\nPfeb\n^\nD12/1/2003\nT-10,000,000.00\nPtoo large\n^\n"
         "D12/2/2003\nT9,999,999.99\nPlargest\n^\nD2/29/2004\nT1\nPleap\n^\n"
         "D12/3/2003\nT1e3\nPexponent\n^\n",
         Format::Qif,
         nullptr,
         {"10: 2003-12-02 9999999.99 largest", "14: 2004-02-29 1 leap",
          std::string("2 refused: the date 2003-02-30") + noSuchDay,
          std::string("6 refused: amount: -10000000.00") + tooLarge,
          "18 refused: amount: \"1e3\" is not an amount"}},
        // The tool's own CSV: its export writes the stored day 31 of February as it stands, and
        // the due sheet's exponents are read as before; only the amounts beyond a cell go.
        {"the tool's own CSV",
         "date,code,income,expense,text\n1.12.2003,,1e300,,huge\n2.12.2003,,,10000000,expense\n"
         "31.2.2003,,1,,kept as stored\n4.12.2003,,9999999.99,,largest\n",
         Format::Csv,
         nullptr,
         {"4: 2003-02-31 1 kept as stored", "5: 2003-12-04 9999999.99 largest",
          std::string("2 refused: amount: 1e+300") + tooLarge,
          std::string("3 refused: amount: -10000000.00") + tooLarge},
         DataFile::Kind::Cash},
    };
    for (const Case& c : cases) {
        // The cases share one comparison, so the trace is what tells which format failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAs(c.bytes, c.format, c.kind, c.rules), c.expected);
    }
}

TEST(StatementLimitsTest, TheDueSheetsCsvKeepsItsExponentsWithinACell) {
    // Both rows use an exponent, which is a valid form here, so size alone decides: 1e3 becomes
    // 1000 and is kept, while -1e7 is -10000000 and goes beyond the cell.
    EXPECT_EQ(
        readAs("due,date,amount,text\n1.12.2003,1.12.2003,1e3,a\n"
               "2.12.2003,2.12.2003,-1e7,b\n",
               Format::Csv, DataFile::Kind::Due),
        (Lines{"2: 2003-12-01 1000 a", std::string("3 refused: amount: -10000000.00") + tooLarge}));
}

// A Czech letter that code page 437 lacks marks the statement, so that the tool can say
// which page stores it; a letter neither page has does not.
TEST(StatementLimitsTest, ARefusedCzechLetterIsNoted) {
    // The three columns match the row put together in the loop below: date, text, amount.
    const ImportRules rules = rulesOf("separator = ;\ndate = 1\ntext = 2\namount = 3\n");
    struct Case {
        std::string text;
        int page;
        bool noted;
    };
    // The é in the first text exists in page 437, as the accepted "Café" shows, so it is the ž
    // that sets the mark. The same ž under page 895 can be stored and leaves the mark unset, and
    // the euro sign is refused without setting it.
    const Case cases[] = {{"Bytov\xC3\xA9 dru\xC5\xBEstvo", 437, true},
                          {"\xC5\xBDivnostensk\xC3\xBD", 437, true},
                          {"\xE2\x82\xAC 5", 437, false},
                          {"Caf\xC3\xA9", 437, false},
                          {"dru\xC5\xBEstvo", 895, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The statement is built here rather than through readAs, which returns only the described
        // lines and would lose the czechLetters flag.
        Statement statement(DataFile::Kind::Bank, c.page, &rules);
        // Date and amount are valid in each case, so the text alone decides the outcome.
        StatementReader::read("2003-12-05;" + c.text + ";1\n", Format::Csv, statement);
        EXPECT_EQ(statement.czechLetters, c.noted);
    }
}

}  // namespace
