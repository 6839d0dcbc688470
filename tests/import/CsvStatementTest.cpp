/*
 * Runs CSV bytes through CsvStatement::read() under a set of import rules and compares the outcome
 * as lines of text. Entries come first and refused rows after them, each with its line number in
 * the file. A refused row normally leaves its neighbours readable, while a fault of the rules as a
 * whole goes into the statement's problem and yields no rows. The code page matters throughout,
 * because a character it lacks can cause a row to be refused.
 */
#include "ImportTestSupport.h"
#include "import/CsvStatement.h"
#include "import/StatementReader.h"

namespace {

using Lines = std::vector<std::string>;

// Expects the file as a whole to be accepted, so a test of a whole-file problem has to call
// CsvStatement::read() itself. The check is not a fatal one because those cannot be used in a
// function that returns a value.
Lines readCsv(const std::string& bytes, const ImportRules& rules, DataFile::Kind kind, int page) {
    Statement statement(kind, page, &rules);
    CsvStatement::read(bytes, statement);
    EXPECT_EQ(statement.problem, "");
    return described(statement);
}

// The example rules of the four banks read statements written the way those banks write them.
TEST(CsvStatementTest, ExampleRulesReadTheirBanksStatements) {
    struct Case {
        const char* rules;
        const char* statement;
        DataFile::Kind kind;
        int page;
        Lines expected;
    };
    const Case cases[] = {
        {"cz-bank.rules",
         "cz-bank.csv",
         DataFile::Kind::Cash,
         895,
         {"4: 2003-12-05 -4500 Bytové družstvo Nájem prosinec code 7 ref 5501234567",
          "5: 2003-12-06 -312.5 Potraviny Albert code 3 ref 5501234568",
          "6: 2003-12-10 32150 Zaměstnavatel s.r.o. Mzda 11/2003 ref 5501234569",
          "7: 2003-12-11 -2000 Výběr z bankomatu ref 5501234570",
          "8 refused: amount: \"-2 000,0x\" is not an amount"}},
        {"es-bank.rules",
         "es-bank.csv",
         DataFile::Kind::Bank,
         437,
         {"4: 2003-12-05 -450 RECIBO ALQUILER DICIEMBRE",
          "5: 2003-12-06 -37.45 Mercadona (supermercado)",
          // Code page 437 has no capital Ó: the small letter stands in.
          "6: 2003-12-09 1820 NóMINA NOVIEMBRE",
          "7 refused: date: \"31/13/2003\" is outside the dates a sheet holds"}},
        {"de-bank.rules",
         "de-bank.csv",
         DataFile::Kind::Card,
         437,
         {"4: 2003-12-05 -450 Hausverwaltung Müller Miete Dezember",
          "5: 2003-12-06 -62 Stadtwerke Köln Strom Abschlag 12/2003 code 5",
          "6: 2003-12-08 -23.17 Lebensmittel REWE code 3",
          "7: 2003-12-10 2310.55 Arbeitgeber AG Gehalt November",
          "8 refused: both a debit and a credit are given",
          "9 refused: 3 fields, at least 7 expected"}},
        {"us-bank.rules",
         "us-bank.csv",
         DataFile::Kind::Bank,
         437,
         {"2: 2003-12-05 -1450 RENT PAYMENT - OAK APARTMENTS",
          "3: 2003-12-06 -86.12 Groceries, Whole Foods",
          "4: 2003-12-08 -120 CHECK 1042 number 1042", "6: 2003-12-15 2512.9 PAYROLL ACME CORP",
          "5 refused: amount: \"$3.0.0\" is not an amount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        EXPECT_EQ(readCsv(testData(c.statement), exampleRules(c.rules), c.kind, c.page),
                  c.expected);
    }
}

// The same row in each character set the rules name gives the same entry.
TEST(CsvStatementTest, EveryEncodingGivesTheSameText) {
    struct Case {
        const char* encoding;
        std::string row;  // "Žluťoučký kůň" or "Café Ärger" in the set's bytes
        int page;
        // Left empty for the row that has to be refused.
        const char* text;
    };
    // Code page 895 holds the Czech letters and 437 the accented ones of the other text. The three
    // Czech rows differ in their bytes, such as C5 BD, 8E and AE for the first letter, yet must
    // give the same text.
    const Case cases[] = {
        {"utf-8", "1.12.2003;\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88;-1", 895,
         "Žluťoučký kůň"},
        {"windows-1250", "1.12.2003;\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2;-1", 895, "Žluťoučký kůň"},
        {"iso-8859-2", "1.12.2003;\xAElu\xBBou\xE8k\xFD k\xF9\xF2;-1", 895, "Žluťoučký kůň"},
        {"windows-1252", "1.12.2003;Caf\xE9 \xC4rger \x80;-1", 437, ""},
        {"windows-1252", "1.12.2003;Caf\xE9 \xC4rger;-1", 437, "Café Ärger"},
        {"iso-8859-1", "1.12.2003;Caf\xE9 \xC4rger;-1", 437, "Café Ärger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + c.text);
        const ImportRules rules = rulesOf(std::string("separator = ;\nencoding = ") + c.encoding +
                                          "\ndate = 1\ntext = 2\namount = 3\n");
        const Lines lines = readCsv(c.row + "\n", rules, DataFile::Kind::Cash, c.page);
        // Fatal, because lines[0] is read next and would not exist in an empty result.
        ASSERT_EQ(lines.size(), 1u);
        if (*c.text) {
            EXPECT_EQ(lines[0], std::string("1: 2003-12-01 -1 ") + c.text);
        } else {
            // The euro sign is a character of Windows-1252 but not of code page 437.
            EXPECT_EQ(lines[0],
                      "1 refused: the character U+20AC (€) cannot be stored in code page 437");
        }
    }
    // Bytes that are not text of the set, and a file that is not UTF-8 read as UTF-8.
    const ImportRules cp1252 = rulesOf("encoding = cp1252\ndate = 1\ntext = 2\namount = 3\n");
    EXPECT_EQ(readCsv("1.12.2003,a\x81,1\n", cp1252, DataFile::Kind::Cash, 437),
              Lines{"1 refused: column 2: the byte 0x81 is not a character of WINDOWS-1252"});
    const ImportRules utf8 = rulesOf("encoding = utf-8\ndate = 1\ntext = 2\namount = 3\n");
    // E9 opens a sequence of three bytes in UTF-8, but a comma follows it, so the text is broken.
    // The same bytes are read as "Café" below, where no encoding is named.
    EXPECT_EQ(readCsv("1.12.2003,Caf\xE9,1\n", utf8, DataFile::Kind::Cash, 437),
              Lines{"1 refused: column 2: the text is not valid UTF-8"});
    // Without an encoding, a file that is not UTF-8 is taken as Windows-1252.
    const ImportRules guessed = rulesOf("date = 1\ntext = 2\namount = 3\n");
    EXPECT_EQ(readCsv("1.12.2003,Caf\xE9,1\n", guessed, DataFile::Kind::Cash, 437),
              Lines{"1: 2003-12-01 1 Café"});
}

// Every reason a row is refused, each on its own line, with the good rows still read.
TEST(CsvStatementTest, EachRefusedRowSaysWhy) {
    // The highest column named is 6, which is why a row of 2 fields is refused with "at least 6
    // expected". With a comma as the decimal sign, 1,50 is an amount and 1.5 is not.
    const ImportRules rules = rulesOf(
        "separator = ;\nquote = '\ndate-format = DD.MM.YYYY\ndecimal = ,\ndate = 1\n"
        "text = 2\ndebit = 3\ncredit = 4\nreference = 5\nnumber = 6\n");
    // One character over the limit, which makes 32767 where 32766 fit. The reference further down
    // goes one over its own limit in the same way, 256 against 255.
    const std::string longText(Statement::maxText + 1, 'x');
    const std::string csv =
        "01.12.2003;fine;1,50;;R1;7\n"
        "02.12.2003;short\n"
        "2003-12-03;bad date;1;;;\n"
        "04.12.2003;bad debit;1.5;;;\n"
        "05.12.2003;bad credit;;x;;\n"
        "06.12.2003;both;1;2;;\n"
        "07.12.2003;bad number;1;;;seven\n"
        "08.12.2003;\xE2\x82\xAC sign;1;;;\n"
        "09.12.2003;" +
        longText +
        ";1;;;\n"
        "10.12.2003;long ref;1;;" +
        std::string(Statement::maxReference + 1, 'r') +
        ";\n"
        "11.12.2003;neither;;;;\n"
        "12.12.2003;'quote' after;1;;;\n"
        "13.12.2003;'never closed;1;;;\n";
    EXPECT_EQ(readCsv(csv, rules, DataFile::Kind::Bank, 437),
              (Lines{"1: 2003-12-01 -1.5 fine number 7 ref R1", "11: 2003-12-11 0 neither",
                     "2 refused: 2 fields, at least 6 expected",
                     "3 refused: date: \"2003-12-03\" is not a date like DD.MM.YYYY",
                     "4 refused: debit: \"1.5\" is not an amount",
                     "5 refused: credit: \"x\" is not an amount",
                     "6 refused: both a debit and a credit are given",
                     "7 refused: number: \"seven\" is not a whole number from -32768 to 32767",
                     "8 refused: the character U+20AC (€) cannot be stored in code page 437",
                     "9 refused: the text has 32767 characters, at most 32766 fit",
                     "10 refused: the bank's reference has 256 characters, at most 255 are kept",
                     "12 refused: text follows the closing quote of a field; the lines after "
                     "it are not read"}));
}

TEST(CsvStatementTest, RulesWithoutALayoutRefuseTheFile) {
    // Only the date column is named. The missing text column is reported for the file as a whole,
    // and the row is not read although its three fields look usable.
    const ImportRules rules = rulesOf("separator = ;\ndate = 1\n");
    Statement statement(DataFile::Kind::Cash, 437, &rules);
    // Called directly and not through readCsv(), which would count the expected problem as a
    // failure.
    CsvStatement::read("1.12.2003;x;1\n", statement);
    EXPECT_EQ(statement.problem, "the rules give no text column (text = N, M, ...)");
    EXPECT_TRUE(statement.rows.empty());
}

}  // namespace
