#include <algorithm>
#include <map>

#include "ToolTestSupport.h"

namespace {

// The sheets keep a date past the end of its month (31.2.2003 is day 31 of February); ledger
// refuses a journal with such a date, so the export books it on the month's last day.

// Totals per "yyyy-mm" of a balance run by month; each row's date is its first entry's.
std::map<std::string, double> balanceByMonth(const std::string& vcd, const char* sheet) {
    ToolRun r = runTool({"balance", vcd, "--sheet", sheet, "--period", "month"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, double> totals;
    std::istringstream lines(r.out);
    std::string line;
    for (int row = 1; std::getline(lines, line); ++row) {
        if (row <= 2) continue;
        std::istringstream fields(line.substr(0, line.find('|')));
        int day = 0, month = 0, year = 0;
        char dot1 = 0, dot2 = 0;
        fields >> day >> dot1 >> month >> dot2 >> year;
        char key[16];
        std::snprintf(key, sizeof key, "%04d-%02d", year, month);
        totals[key] += std::stod(line.substr(line.find('|') + 1));
    }
    return totals;
}

// Ledger's monthly totals of one account; empty when ledger refuses the journal.
std::map<std::string, double> ledgerByMonth(const std::string& journal, const char* account) {
    std::string out;
    std::map<std::string, double> totals;
    if (runProgram({"ledger", "-f", "-", "register", "--monthly", "-F",
                    "%(format_date(date, \"%Y-%m\")) %(quantity(display_amount))\n", account},
                   journal, out) != 0) {
        ADD_FAILURE() << "ledger refused the journal:\n" << journal;
        return totals;
    }
    std::istringstream lines(out);
    std::string key;
    double amount = 0;
    while (lines >> key >> amount) totals[key] += amount;
    return totals;
}

void expectSameTotals(const std::map<std::string, double>& ledger,
                      const std::map<std::string, double>& balance) {
    ASSERT_EQ(ledger.size(), balance.size());
    for (const auto& [month, total] : balance) {
        ASSERT_TRUE(ledger.count(month)) << month;
        EXPECT_NEAR(ledger.at(month), total, 0.001) << month;
    }
}

TEST_F(ToolTest, LedgerBooksADayPastTheMonthsEndOnItsLastDay) {
    writeText(path("cash.csv"),
              "date,code,income,expense,text\n"
              "31.1.2003,,100,,January end\n"
              "3.2.2003,,,2,February 3\n"
              "31.2.2003,3,,12.5,February 31\n"
              "29.2.2003,,,1,February 29\n"
              "1.3.2003,,7,,March\n"
              "31.4.2003,,,4,April 31\n"
              "29.2.2004,,,8,Leap day\n"
              "30.2.2000,,,16,Century leap\n"
              "31.11.9999,,32,,Last year\n");
    writeText(path("bank.csv"), "date,number,text,withdrawal,deposit\n31.6.2003,12,Rent,450,\n");
    writeText(path("card.csv"), "date,code,income,expense,text\n31.9.2003,,,20,Books\n");
    for (const char* sheet : {"cash", "bank", "card"}) {
        const std::string csv = path((std::string(sheet) + ".csv").c_str());
        ASSERT_EQ(runTool({"import", csv, "--into", path("m.vcd"), "--sheet", sheet}).status, 0);
    }
    ToolRun journal = runTool({"export", path("m.vcd"), "--format", "ledger"});
    ASSERT_EQ(journal.status, 0) << journal.err;

    struct Case {
        const char* start;  // the transaction as it begins in the journal
        bool tagged;
    };
    const Case cases[] = {
        {"2003/02/28 (3) February 31\n    ; recorded: 31.2.2003\n    Assets:Cash    -12.50\n",
         true},
        {"2003/02/28 February 29\n    ; recorded: 29.2.2003\n    Assets:Cash    -1.00\n", true},
        {"2003/04/30 April 31\n    ; recorded: 31.4.2003\n", true},
        {"2000/02/29 Century leap\n    ; recorded: 30.2.2000\n", true},
        {"9999/11/30 Last year\n    ; recorded: 31.11.9999\n", true},
        {"2003/06/30 (12) Rent\n    ; recorded: 31.6.2003\n    Assets:Bank    -450.00\n", true},
        {"2003/09/30 Books\n    ; recorded: 31.9.2003\n    Liabilities:CreditCard    -20.00\n",
         true},
        // Days on the calendar keep their date and get no tag.
        {"2003/01/31 January end\n    Assets:Cash    100.00\n", false},
        {"2003/02/03 February 3\n    Assets:Cash", false},
        {"2004/02/29 Leap day\n    Assets:Cash", false},
    };
    size_t tags = 0;
    for (const Case& c : cases) {
        EXPECT_NE(journal.out.find(std::string("\n") + c.start), std::string::npos)
            << c.start << "\n--- in ---\n"
            << journal.out;
        tags += c.tagged;
    }
    size_t found = 0;
    for (size_t at = journal.out.find("; recorded: "); at != std::string::npos;
         at = journal.out.find("; recorded: ", at + 1)) {
        ++found;
    }
    EXPECT_EQ(found, tags);

    // JSON and CSV give the stored date, and the CSV reads back to the same entries.
    ToolRun json = runTool({"export", path("m.vcd"), "--sheet", "cash"});
    EXPECT_NE(json.out.find("{\"date\": \"2003-02-31\""), std::string::npos) << json.out;
    ToolRun csv =
        runTool({"export", path("m.vcd"), "--format", "csv", "--sheet", "cash", "-o", path("c")});
    ASSERT_EQ(csv.status, 0);
    EXPECT_NE(fileText(path("c")).find("\r\n2003-02-31,3,,12.5,February 31\r\n"), std::string::npos)
        << fileText(path("c"));
    ASSERT_EQ(runTool({"import", path("c"), "--into", path("back.vcd"), "--sheet", "cash"}).status,
              0);
    DataFile original, back;
    ASSERT_EQ(original.load(fileText(path("m.vcd"))), 1);
    ASSERT_EQ(back.load(fileText(path("back.vcd"))), 1);
    const auto& a = original.sheet(DataFile::Kind::Cash).entries;
    const auto& b = back.sheet(DataFile::Kind::Cash).entries;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->getDate(), b[i]->getDate()) << i;

    if (!programAvailable("ledger")) GTEST_SKIP() << "ledger is not installed";
    // Each entry stays in its month: ledger's monthly totals are the balance history's.
    for (const auto& [sheet, account] :
         {std::pair{"cash", "Assets:Cash"}, std::pair{"bank", "Assets:Bank"},
          std::pair{"card", "Liabilities:CreditCard"}}) {
        SCOPED_TRACE(account);
        expectSameTotals(ledgerByMonth(journal.out, account), balanceByMonth(path("m.vcd"), sheet));
    }
    // Ledger holds the stored date as the transaction's tag.
    std::string tagged;
    ASSERT_EQ(runProgram({"ledger", "-f", "-", "register", "%recorded", "-F",
                          "%(format_date(date, \"%Y/%m/%d\")) %(tag(\"recorded\"))\n"},
                         journal.out, tagged),
              0);
    EXPECT_NE(tagged.find("2003/02/28 31.2.2003\n"), std::string::npos) << tagged;
    EXPECT_NE(tagged.find("2003/06/30 31.6.2003\n"), std::string::npos) << tagged;
}

// Fields that no sheet or import gives but a damaged file can hold: each is brought into the
// dates ledger reads (years 1400..9999), and the journal still agrees with the balance.
TEST_F(ToolTest, LedgerTakesAnyStoredDate) {
    struct Case {
        Date stored;
        const char* description;
        const char* booked;
        const char* tag;  // nullptr: the date is kept and needs none
    };
    const Case cases[] = {
        {Date(0, 5, 2003), "day 0", "2003/05/01", "0.5.2003"},
        {Date(255, 2, 2003), "day 255", "2003/02/28", "255.2.2003"},
        {Date(10, 0, 2003), "month 0", "2003/01/10", "10.0.2003"},
        {Date(31, 13, 2003), "month 13", "2003/12/31", "31.13.2003"},
        {Date(15, 6, 1969), "before the sheets' years", "1969/06/15", nullptr},
        {Date(15, 6, 1399), "before ledger's years", "1400/06/15", "15.6.1399"},
        {Date(15, 6, 20000), "past ledger's years", "9999/06/15", "15.6.20000"},
        {Date(15, 6, -1), "negative year", "1400/06/15", "15.6.-1"},
        {Date(), "never set", "1400/01/01", "0.0.0"},
    };
    DataFile file;
    double amount = 1;
    for (const Case& c : cases) {
        auto cash = std::make_unique<CashEntry>();
        cash->setDate(c.stored);
        cash->setAmount(amount);
        amount *= -2;
        cash->setDescription(c.description);
        file.sheet(DataFile::Kind::Cash).entries.push_back(std::move(cash));
    }
    ASSERT_EQ(file.save(path("odd.vcd")), 0);
    ToolRun journal = runTool({"export", path("odd.vcd"), "--format", "ledger"});
    // Days and months no calendar has are problems of the file: the export names each of them
    // and ends with 1, and writes the whole journal all the same.
    ASSERT_EQ(journal.status, 1) << journal.err;
    EXPECT_EQ(std::count(journal.err.begin(), journal.err.end(), '\n'), 5) << journal.err;
    EXPECT_NE(journal.err.find("has the date 31.13.2003, which no calendar has"), std::string::npos)
        << journal.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::string start = std::string("\n") + c.booked + " " + c.description + "\n    ";
        if (c.tag != nullptr) start += std::string("; recorded: ") + c.tag + "\n    ";
        EXPECT_NE(journal.out.find(start + "Assets:Cash"), std::string::npos) << journal.out;
    }

    if (!programAvailable("ledger")) GTEST_SKIP() << "ledger is not installed";
    std::string total;
    ASSERT_EQ(runProgram({"ledger", "-f", "-", "balance", "--no-total", "--flat", "-F",
                          "%(quantity(display_total))\n", "Assets:Cash"},
                         journal.out, total),
              0)
        << journal.out;
    ToolRun balance = runTool({"balance", path("odd.vcd"), "--period", "year"});
    double sum = 0;
    std::istringstream lines(balance.out);
    std::string line;
    for (int row = 1; std::getline(lines, line); ++row) {
        if (row > 2) sum += std::stod(line.substr(line.find('|') + 1));
    }
    EXPECT_NEAR(std::stod(total), sum, 0.001) << total;
}

}  // namespace
