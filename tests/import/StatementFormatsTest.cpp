/*
 * Feeds small OFX, CAMT.053, QIF and CSV inputs to StatementReader and compares what comes out as
 * plain text. Each check goes through readAs, which has the reader fill a Statement made for one
 * sheet kind and one code page, then turns it into lines with described(). In those lists the
 * accepted entries stand first and the refused rows after them, each group in file order and each
 * line led by its line number in the input. Faults of a single row appear as refusals, while a
 * file that cannot be taken at all yields no lines and sets the statement's problem.
 */
#include "ImportTestSupport.h"
#include "import/StatementReader.h"

namespace {

using Lines = std::vector<std::string>;
using Format = StatementReader::Format;

Lines readAs(const std::string& bytes, Format format, DataFile::Kind kind, int page,
             const ImportRules* rules = nullptr, std::string* problem = nullptr) {
    Statement statement(kind, page, rules);
    StatementReader::read(bytes, format, statement);
    // A caller that expects the whole file to be turned down passes a pointer and checks the text
    // itself. For the others a non-empty problem fails the test, so an unexpected rejection is not
    // mistaken for a statement without rows.
    if (problem) {
        *problem = statement.problem;
    } else {
        EXPECT_EQ(statement.problem, "");
    }
    return described(statement);
}

TEST(StatementFormatsTest, OfxAndQfx) {
    // The SGML form in Windows-1252; a time with its zone keeps the day the bank wrote; a
    // transaction without TRNAMT is refused.
    EXPECT_EQ(readAs(testData("statement.ofx"), Format::Ofx, DataFile::Kind::Bank, 437),
              (Lines{"16: 2003-12-05 -450 Oak Apartments Rent December ref 200312050001",
                     "24: 2003-12-06 -12.5 Café Flör number 1042 ref 200312060002",
                     "38: 2003-12-15 2512.9 Payroll Acme Corp ref 200312150004",
                     "32 refused: the transaction has no amount (TRNAMT)"}));
    // The XML form of a credit card statement, with a rule on the text.
    const ImportRules rules = rulesOf("[rule]\ncolumn = text\nmatch = book*\ncode = 12\n");
    // The lower-case pattern book* matches "Bookshop Café", so that row gets code 12, while the
    // payment matches no rule and stays without a code.
    EXPECT_EQ(readAs(testData("statement.qfx"), Format::Ofx, DataFile::Kind::Card, 437, &rules),
              (Lines{"8: 2003-12-07 -19.99 Bookshop Café code 12 ref CC-0001",
                     "15: 2003-12-12 100 Payment, thank you ref CC-0002"}));
    // Each reason an OFX transaction is refused: the statement above with other transactions.
    const std::string full = testData("statement.ofx");
    // Both markers must be in the sample file. If the closing one were gone, find would give npos
    // and the substr(to) below would throw.
    const size_t from = full.find("<STMTTRN>");
    const size_t to = full.find("</BANKTRANLIST>");
    const std::string ofx =
        full.substr(0, from) +
        "<STMTTRN><TRNTYPE>DEBIT<TRNAMT>-1<FITID>A1<NAME>no date</STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19691231<TRNAMT>-1<FITID>A2<NAME>too early</STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20031201<TRNAMT>-1<FITID>A3<NAME>\x80</STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20031202<TRNAMT>-1<FITID>" +
        std::string(300, '7') +
        "<NAME>long reference</STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20031203<TRNAMT>-1<FITID>A5<NAME>fine</STMTTRN>\n" +
        full.substr(to);
    const Lines lines = readAs(ofx, Format::Ofx, DataFile::Kind::Bank, 437);
    // The lines are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 5u);
    // The good transaction is the last in the file but comes first here, because accepted entries
    // are listed before refusals.
    EXPECT_EQ(lines[0], "20: 2003-12-03 -1 fine ref A5");
    EXPECT_EQ(lines[1], "16 refused: the transaction has no date (DTPOSTED)");
    EXPECT_EQ(lines[2], "17 refused: DTPOSTED \"19691231\" is not a date a sheet holds");
    // The euro sign of Windows-1252 (the file's CHARSET) is not in code page 437.
    EXPECT_EQ(lines[3], "18 refused: the character U+20AC (€) cannot be stored in code page 437");
    // libofx keeps at most its own length of a FITID; what it keeps is still too long for us.
    EXPECT_EQ(lines[4].substr(0, 36), "19 refused: the bank's reference has");

    std::string problem;
    EXPECT_EQ(readAs("date,code\n", Format::Ofx, DataFile::Kind::Bank, 437, nullptr, &problem),
              Lines{});
    EXPECT_EQ(problem, "not an OFX file (no OFXHEADER or <OFX>)");
}

TEST(StatementFormatsTest, Camt053) {
    EXPECT_EQ(readAs(testData("statement.camt053.xml"), Format::Camt053, DataFile::Kind::Bank, 895),
              (Lines{"9: 2003-12-05 -4500 Bytové družstvo Nájem prosinec ref 5501234567",
                     "26: 2003-12-10 32150 Zaměstnavatel s.r.o. Mzda 11/2003 ref MZDA-2003-11",
                     "47: 2003-12-11 -2000 Výběr z bankomatu ref 5501234570",
                     "40 refused: the entry is not booked (status PDNG)",
                     "55 refused: the entry has no amount (Amt)"}));
}

TEST(StatementFormatsTest, CamtRefusals) {
    const std::string head =
        "<?xml version=\"1.0\"?>\n<c:Document xmlns:c=\"urn:iso:std:iso:20022:tech:xsd:camt.053."
        "001.08\"><c:BkToCstmrStmt><c:Stmt>\n";
    const std::string tail = "</c:Stmt></c:BkToCstmrStmt></c:Document>\n";
    // One entry per line keeps the expected numbers easy to work out: entry n is on line n + 2.
    const auto entry = [](const std::string& inside) {
        return "<c:Ntry>" + inside + "</c:Ntry>\n";
    };
    // Only the first entry states its status. The later ones leave it out and are refused for
    // other reasons, so a missing status is not itself reported.
    const std::string booked = "<c:Sts><c:Cd>BOOK</c:Cd></c:Sts>";
    // The first entry has just a value date, which stands in for the missing booking date. Each of
    // the next six has one fault. The last closes Amt with the wrong tag, which ends the parsing,
    // yet the entries before it must survive.
    const std::string xml =
        head +
        entry("<c:Amt>1.5</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd>" + booked +
              "<c:ValDt><c:Dt>2003-12-01</c:Dt></c:ValDt><c:NtryRef>V8</c:NtryRef>"
              "<c:AddtlNtryInf>ok</c:AddtlNtryInf>") +
        entry(
            "<c:Amt>1,5</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd><c:BookgDt><c:Dt>2003-12-01</c:Dt>"
            "</c:BookgDt>") +
        entry(
            "<c:Amt>-1</c:Amt><c:CdtDbtInd>CRDT</c:CdtDbtInd><c:BookgDt><c:Dt>2003-12-01</c:Dt>"
            "</c:BookgDt>") +
        entry(
            "<c:Amt>1</c:Amt><c:CdtDbtInd>UP</c:CdtDbtInd><c:BookgDt><c:Dt>2003-12-01</c:Dt>"
            "</c:BookgDt>") +
        entry("<c:Amt>1</c:Amt><c:CdtDbtInd>DBIT</c:CdtDbtInd>") +
        entry(
            "<c:Amt>1</c:Amt><c:CdtDbtInd>DBIT</c:CdtDbtInd><c:BookgDt><c:Dt>1969-12-31</c:Dt>"
            "</c:BookgDt>") +
        entry(
            "<c:Amt>1</c:Amt><c:CdtDbtInd>DBIT</c:CdtDbtInd><c:BookgDt><c:Dt>2003-12-01</c:Dt>"
            "</c:BookgDt><c:AddtlNtryInf>\xE2\x82\xAC</c:AddtlNtryInf>") +
        "<c:Ntry><c:Amt>1</c:Nope>\n" + tail;
    // The sign comes from CdtDbtInd alone, so "-1" is refused even though it is a number, and
    // "1,5" is refused because the decimal mark must be a point.
    EXPECT_EQ(readAs(xml, Format::Camt053, DataFile::Kind::Bank, 437),
              (Lines{"3: 2003-12-01 1.5 ok ref V8",
                     "4 refused: the amount \"1,5\" is not an amount like 12.50",
                     "5 refused: the amount \"-1\" is not an amount like 12.50",
                     "6 refused: CdtDbtInd \"UP\" is neither CRDT nor DBIT",
                     "7 refused: the entry has no booking or value date",
                     "8 refused: the date \"1969-12-31\" is not a date a sheet holds",
                     "9 refused: the character U+20AC (€) cannot be stored in code page 437",
                     "10 refused: the XML is broken: mismatched tag; the rest of the file is "
                     "not read"}));
    // A document type declaration (the way to entity expansion attacks) stops the reader.
    std::string problem;
    const std::string doctype =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>\n"
        "<Document><BkToCstmrStmt><Stmt><Ntry><Amt>1</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
        "<BookgDt><Dt>2003-12-01</Dt></BookgDt><AddtlNtryInf>&b;</AddtlNtryInf></Ntry></Stmt>"
        "</BkToCstmrStmt></Document>\n";
    EXPECT_EQ(readAs(doctype, Format::Camt053, DataFile::Kind::Bank, 437, nullptr, &problem),
              Lines{});
    EXPECT_EQ(problem, "line 2: a document type declaration is not taken");
    // This is well-formed XML, so the missing statement element is what gets reported.
    EXPECT_EQ(readAs("<Document/>", Format::Camt053, DataFile::Kind::Bank, 437, nullptr, &problem),
              Lines{});
    EXPECT_EQ(problem, "not a CAMT.053 statement (no BkToCstmrStmt element)");
    EXPECT_EQ(readAs("not xml", Format::Camt053, DataFile::Kind::Bank, 437, nullptr, &problem),
              Lines{});
    EXPECT_EQ(problem, "line 1: the XML is broken: syntax error");
}

TEST(StatementFormatsTest, Qif) {
    // Windows-1252 text (not UTF-8), Quicken's dates with and without the apostrophe, the
    // memo kept when it differs from the payee.
    EXPECT_EQ(readAs(testData("statement.qif"), Format::Qif, DataFile::Kind::Bank, 437),
              (Lines{"2: 2003-12-05 -450 Oak Apartments Rent December number 101",
                     "9: 2003-12-06 -1012.5 Café Flör", "22: 2003-12-15 2512.9 Payroll Acme Corp",
                     "15 refused: the record has no amount (T)",
                     "18 refused: date: \"13/40/2003\" is outside the dates a sheet holds"}));
    // The account block's "TBank" must not be taken for an amount, and the category list is passed
    // over without a refusal. The last record has no closing ^ and ends with the file, but still
    // counts.
    const std::string qif =
        "!Account\nNChecking\nTBank\n^\n!Type:Bank\nD5.12.2003\nT-1\nPdots\n^\n"
        "D2003-12-06\nT2\nPiso\n^\nD12/7/2003\nT1.234,5\nPeuro\n^\nT3\nPno date\n^\n"
        "!Type:Cat\nNFood\n^\n!Type:Invst\nD12/8/2003\nT5\n^\n!Type:CCard\nD12/9/03\nT-7\n";
    EXPECT_EQ(readAs(qif, Format::Qif, DataFile::Kind::Card, 437),
              (Lines{"6: 2003-12-05 -1 dots", "10: 2003-12-06 2 iso", "29: 2003-12-09 -7",
                     "14 refused: amount: \"1.234,5\" is not an amount",
                     "18 refused: the record has no date (D)",
                     "25 refused: investment transactions are not taken"}));
    // The rules give a European QIF's dates and amounts.
    const ImportRules rules = rulesOf("date-format = DD/MM/YYYY\ndecimal = ,\nthousands = .\n");
    // Without these rules 07/12/2003 would be read month first, as 12 July, and an amount written
    // like 1.234,50 would be refused as above.
    EXPECT_EQ(readAs("!Type:Bank\nD07/12/2003\nT-1.234,50\nPMiete\n^\n", Format::Qif,
                     DataFile::Kind::Bank, 437, &rules),
              Lines{"2: 2003-12-07 -1234.5 Miete"});
}

TEST(StatementFormatsTest, FormatNamesAndGuesses) {
    struct Case {
        std::string start;
        Format format;
    };
    // A byte order mark, blank space and lower case must not hide the OFX header. An XML
    // declaration alone decides nothing, since OFX and CAMT.053 can both start with one. Whatever
    // is not recognised, the empty start included, counts as CSV.
    const Case cases[] = {
        {"OFXHEADER:100\nDATA:OFXSGML\n", Format::Ofx},
        {"\xEF\xBB\xBF\r\n  ofxheader:100", Format::Ofx},
        {"<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?><OFX>", Format::Ofx},
        {"<OFX><SIGNONMSGSRSV1>", Format::Ofx},
        {"<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053\">",
         Format::Camt053},
        {"!Type:Bank\nD12/5/03\n", Format::Qif},
        {"!Option:AutoSwitch\n!Account\n", Format::Qif},
        {"date,code,income,expense,text\n", Format::Csv},
        {"Datum;Text;Betrag\n", Format::Csv},
        {"", Format::Csv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(StatementReader::guess(c.start), c.format);
    }
    for (const char* name : {"csv", "ofx", "camt053", "qif"}) {
        // The next line dereferences the result, so an unknown name must stop the test here.
        ASSERT_TRUE(StatementReader::formatNamed(name));
        EXPECT_STREQ(StatementReader::name(*StatementReader::formatNamed(name)), name);
    }
    EXPECT_FALSE(StatementReader::formatNamed("xls"));
}

// Without rules a CSV file is read with the columns of the tool's export; each bad row is
// refused with its line and the good ones are kept.
TEST(StatementFormatsTest, CsvWithoutRulesReadsTheExportColumns) {
    const std::string csv =
        "date,code,income,expense,text\n"
        "2003-12-05,3,,12.50,\"Caf\xC3\xA9, au lait\"\n"
        "2003-12-06,300,,1,bad code\n"
        "2003-12-07,,1,2,both\n"
        "2003-12-08,1,,1\n"
        "2003-12-09,,5,,ok\n";
    EXPECT_EQ(
        readAs(csv, Format::Csv, DataFile::Kind::Cash, 437),
        (Lines{"2: 2003-12-05 -12.5 Café, au lait code 3", "6: 2003-12-09 5 ok",
               "3 refused: \"300\" is not a whole number from 0 to 255",
               "4 refused: both income and expense are given", "5 refused: 4 fields, 5 expected"}));
    EXPECT_EQ(readAs("date;text\n", Format::Csv, DataFile::Kind::Bank, 437),
              Lines{"1 refused: the header row must be: date,number,text,withdrawal,deposit"});
}

}  // namespace
