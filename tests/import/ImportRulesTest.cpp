/*
 * Pins down how ImportRules turns the text of a rules file into settings, and how those settings
 * then read the dates, amounts and texts of a statement. Text goes through parse, either directly
 * where a fault is expected or through rulesOf where it must succeed. The date and amount tests
 * skip that step and set the fields of a fresh ImportRules themselves, so a parser fault cannot
 * disturb them. Most tests are tables whose loop traces the case at hand, and refusals are checked
 * along with the reason given for them.
 */
#include "ImportTestSupport.h"

namespace {

// Each fault of a rules file is named with its line.
TEST(ImportRulesTest, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        // Counted from 1, with blank and comment lines included.
        size_t line;
        const char* why;
    };
    const Case cases[] = {
        {"# comment\nseparator ;\n", 2, "a line must be KEY = VALUE or [rule]"},
        {"[layout]\n", 1, "a line must be KEY = VALUE or [rule]"},
        {"colour = red\n", 1, "unknown key \"colour\""},
        {"separator = ;;\n", 1, "\";;\" is not one character (or tab, space, comma, semicolon)"},
        {"encoding = utf-16\n", 1,
         "unknown encoding \"utf-16\" (utf-8, windows-1250, windows-1252, iso-8859-1 or "
         "iso-8859-2)"},
        {"skip = -1\n", 1, "skip must be a number of lines from 0 to 1000"},
        {"date-format = MM/YYYY\n", 1,
         "a date format needs the day (D or DD), the month (M or MM) and the year (YYYY or YY)"},
        {"decimal = ;\n", 1, "the decimal mark is . or ,"},
        {"thousands = _\n", 1, "the thousands separator is none, space, . , or '"},
        {"tolerance = 40\n", 1, "the tolerance is a number of days from 0 to 31"},
        {"text = 2, x\n", 1, "\"x\" is not a column number from 1 to 1000"},
        {"amount = 0\n", 1, "\"0\" is not a column number from 1 to 1000"},
        {"decimal = ,\nthousands = ,\n", 2,
         "the decimal mark and the thousands separator are the same"},
        {"[rule]\nmatch = *\ncode = 256\n", 3, "a code is a number from 0 to 255"},
        {"[rule]\nmatch =\n", 2, "the pattern is empty"},
        {"[rule]\nwhen = x\n", 2, "unknown key \"when\" in a rule (column, match, code, text)"},
        {"[rule]\ncolumn = 2\ncode = 1\n", 1, "the rule has no match = PATTERN"},
        {"\n[rule]\nmatch = x\n", 2, "the rule sets neither a code nor a text"},
        {"[rule]\nmatch = x\ntext = \xFF\n", 3, "the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ImportRules rules;
        size_t line = 0;
        std::string why;
        EXPECT_FALSE(ImportRules::parse(c.text, rules, line, why));
        EXPECT_EQ(line, c.line);
        // The wording is compared exactly, so changing a message in the parser means changing it
        // here too.
        EXPECT_EQ(why, c.why);
    }
}

TEST(ImportRulesTest, ReadsEveryKey) {
    // The text also carries what editors and people add: a byte order mark, CRLF endings on the
    // first lines, a doubled blank between currencies, uneven blanks around commas and a section
    // name in capitals. None of it may end up in a value.
    const ImportRules r = rulesOf(
        "\xEF\xBB\xBF# a bank\r\nname = My bank\r\nseparator = tab\nquote = none\n"
        "encoding = Latin2\nskip = 4\ndate-format = YYYYMMDD\ndecimal = ,\nthousands = space\n"
        "currency = Kč  CZK\ndate = 2\ntext = 3,5 , 4\ndebit = 6\ncredit = 7\nreference = 1\n"
        "number = 8\ntolerance = 3\n[RULE]\ncolumn = text\nmatch = *a?c*\ntext = ABC\n"
        "[rule]\ncolumn = 9\nmatch = x\ncode = 0\n");
    EXPECT_EQ(r.name, "My bank");
    EXPECT_EQ(r.separator, '\t');
    // Zero stands for no quote character at all.
    EXPECT_EQ(r.quote, 0);
    EXPECT_EQ(r.encoding, "ISO-8859-2");
    EXPECT_EQ(r.skip, 4u);
    EXPECT_EQ(r.dateFormat, "YYYYMMDD");
    EXPECT_EQ(r.decimal, ',');
    EXPECT_EQ(r.thousands, " ");
    EXPECT_EQ(r.currency, (std::vector<std::string>{"Kč", "CZK"}));
    EXPECT_EQ(r.dateColumn, 2u);
    // The columns stay in the order written, not sorted.
    EXPECT_EQ(r.textColumns, (std::vector<size_t>{3, 5, 4}));
    EXPECT_EQ(r.debitColumn, 6u);
    EXPECT_EQ(r.creditColumn, 7u);
    EXPECT_EQ(r.referenceColumn, 1u);
    EXPECT_EQ(r.numberColumn, 8u);
    EXPECT_EQ(r.tolerance, 3);
    // The highest column the layout itself names, here number = 8. The second rule's column 9 does
    // not raise it.
    EXPECT_EQ(r.lastColumn(), 8u);
    ASSERT_EQ(r.rules.size(), 2u);
    // Column 0 stands for the row's text; real columns are numbered from 1.
    EXPECT_EQ(r.rules[0].column, 0u);
    // An unset code is -1 because 0 is a code a rule may set, as the second rule does.
    EXPECT_EQ(r.rules[0].code, -1);
    EXPECT_TRUE(r.rules[0].setsText);
    EXPECT_EQ(r.rules[0].text, "ABC");
    EXPECT_EQ(r.rules[1].column, 9u);
    EXPECT_EQ(r.rules[1].code, 0);
    EXPECT_FALSE(r.rules[1].setsText);
    // An empty answer means the layout is usable: debit and credit columns are enough without an
    // amount column.
    EXPECT_EQ(r.layoutProblem(), "");
}

TEST(ImportRulesTest, DatesInTheirFormat) {
    struct Case {
        const char* format;
        const char* text;
        const char* date;  // empty: refused
    };
    // A doubled letter demands two digits, while a single one takes one or two, so D accepts both
    // 5 and 05. A time after a blank or a T is ignored, but other trailing text refuses the date.
    // Two-digit years turn at 70: 70 is 1970 and 69 is 2069. A full year 1969 is refused. With no
    // format set, both 2003-12-05 and 5.12.2003 are read.
    const Case cases[] = {
        {"DD.MM.YYYY", "05.12.2003", "2003-12-05"},
        {"DD.MM.YYYY", "5.12.2003", ""},
        {"D.M.YYYY", "5.12.2003", "2003-12-05"},
        {"D.M.YYYY", " 05.1.2003 ", "2003-01-05"},
        {"MM/DD/YYYY", "12/05/2003", "2003-12-05"},
        {"MM/DD/YYYY", "12/05/2003 10:22:01", "2003-12-05"},
        {"YYYY-MM-DD", "2003-12-05T10:22:01", "2003-12-05"},
        {"YYYY-MM-DD", "2003-12-05x", ""},
        {"YYYYMMDD", "20031205", "2003-12-05"},
        {"DD/MM/YY", "05/12/03", "2003-12-05"},
        {"DD/MM/YY", "05/12/70", "1970-12-05"},
        {"DD/MM/YY", "05/12/69", "2069-12-05"},
        {"DD.MM.YYYY", "32.12.2003", ""},
        {"DD.MM.YYYY", "05.13.2003", ""},
        {"DD.MM.YYYY", "05.12.1969", ""},
        {"DD.MM.YYYY", "05-12-2003", ""},
        {"DD.MM.YYYY", "", ""},
        {"", "2003-12-05", "2003-12-05"},
        {"", "5.12.2003", "2003-12-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        ImportRules rules;
        rules.dateFormat = c.format;
        Date date;
        std::string why;
        const bool ok = rules.parseDate(c.text, date, why);
        EXPECT_EQ(ok, *c.date != 0) << why;
        if (ok) {
            EXPECT_EQ(FieldText::isoDate(date), c.date);
        } else {
            // Only the presence of a reason is checked here, not its wording.
            EXPECT_NE(why, "");
        }
    }
}

TEST(ImportRulesTest, AmountsWithMarksSignsAndCurrency) {
    struct Case {
        char decimal;
        const char* thousands;
        const char* text;
        double value;
        bool ok;
    };
    // A blank as thousands separator also covers the no-break space (C2 A0) and the narrow one (E2
    // 80 AF), and the Unicode minus (E2 88 92) counts as a sign. Those literals are split because
    // a hexadecimal escape would otherwise swallow the digits after it. A separator needs digits
    // on both sides and may not follow the decimal mark, so "1,", ",1" and "1.5,0" are refused.
    const Case cases[] = {
        {',', " ", "-4 500,00", -4500.0, true},
        {',', " ",
         "-4\xC2\xA0"
         "500,00",
         -4500.0, true},
        {',', " ",
         "4\xE2\x80\xAF"
         "500,5 Kč",
         4500.5, true},
        {',', ".", "1.820,00", 1820.0, true},
        {',', ".", "1.820.000,10", 1820000.1, true},
        {',', ".", "450,00-", -450.0, true},
        {'.', ",", "-$1,450.00", -1450.0, true},
        {'.', ",", "($12.50)", -12.5, true},
        {'.', ",", "+3", 3.0, true},
        {'.', ",",
         "\xE2\x88\x92"
         "7.25",
         -7.25, true},
        {'.', "'", "1'234.5", 1234.5, true},
        {'.', "", "0.10", 0.1, true},
        {'.', "", "1,234.5", 0, false},
        {'.', ",", "1,", 0, false},
        {'.', ",", ",1", 0, false},
        {'.', ",", "1.5,0", 0, false},
        {'.', ",", "1.2.3", 0, false},
        {'.', "", "1e3", 0, false},
        {'.', "", "", 0, false},
        {'.', "", "-", 0, false},
        {'.', "", ".", 0, false},
        {'.', "", "--1", 0, false},
        {'.', "", "abc", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ImportRules rules;
        rules.decimal = c.decimal;
        rules.thousands = c.thousands;
        rules.currency = {"$", "Kč"};
        double value = 99.0;
        std::string why;
        EXPECT_EQ(rules.parseAmount(c.text, value, why), c.ok) << why;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        } else {
            // The message quotes the text without its outer blanks.
            EXPECT_EQ(why, "\"" + std::string(FieldText::trim(c.text)) + "\" is not an amount");
        }
    }
}

TEST(ImportRulesTest, PatternsAndTheFirstMatchingRule) {
    // Must outlive the table, which keeps only a pointer to its characters.
    const std::string manyX(200, 'x');
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // A pattern must cover the whole text, so "albert" alone does not match "ALBERT HM". Case is
    // ignored beyond ASCII too, and ? takes one character rather than one byte: á is two bytes in
    // UTF-8. The last case has no y to find; a matcher retrying every star could place the four
    // x's in some 64 million ways among 200 before giving up.
    const Case cases[] = {
        {"*albert*", "ALBERT HM 0412", true},
        {"albert", "ALBERT HM", false},
        {"nájem*", "Nájem prosinec", true},
        {"?ájem*", "Nájem", true},
        {"N?jem", "Nájem", true},
        {"*", "", true},
        {"?", "", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*x*x*x*x*y", manyX.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(ImportRules::matches(c.pattern, c.text), c.matches);
    }
    const ImportRules r = rulesOf(
        "[rule]\ncolumn = 2\nmatch = *shop*\ncode = 4\n"
        "[rule]\ncolumn = text\nmatch = *coffee*\ncode = 1\ntext = Coffee\n"
        "[rule]\ncolumn = 1\nmatch = *\ncode = 9\n");
    const std::vector<std::string> columns{"x", " Book SHOP "};
    // The second rule would match this text as well, but the first one, matching on column 2,
    // comes earlier and wins.
    EXPECT_EQ(r.firstMatch("coffee", &columns)->code, 4);
    // Without columns, a rule that names a column number cannot match, so only the text rule is
    // left.
    EXPECT_EQ(r.firstMatch("Coffee to go", nullptr)->code, 1);
    const std::vector<std::string> one{"x"};
    // The row has no column 2, so the first rule is passed over; "tea" fails the second, and the
    // third takes column 1.
    EXPECT_EQ(r.firstMatch("tea", &one)->code, 9);
    EXPECT_EQ(r.firstMatch("tea", nullptr), nullptr);
}

}  // namespace
