// vellicor-tool summary and chart: the summary window's figures line for line, the sheets,
// periods, ranges and formats, the charts as pictures, and the command lines they refuse.
#include <algorithm>
#include <random>

#include "SummaryReport.h"
#include "ToolTestSupport.h"
#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "windows/SummaryFrame.h"

namespace {

// Appends one entry to the sheet of the given kind, which takes over its ownership. The sign of
// the amount makes it income or expense, and the code is stored in one byte, so it has to lie
// within 0 to 255.
void add(DataFile& file, DataFile::Kind kind, const char* date, double amount, int code) {
    auto e = std::make_unique<CashEntry>();
    e->setDate(dateOf(date));
    e->setAmount(amount);
    e->setCode(static_cast<uint8_t>(code));
    file.sheet(kind).entries.push_back(std::move(e));
}

// A cashbook and a credit card with named codes.
std::string codedFile() {
    DataFile file;
    for (const auto& info : DataFile::sheetInfos) file.sheet(info.kind).found = true;
    add(file, DataFile::Kind::Cash, "2.12.2003", -30, 3);
    add(file, DataFile::Kind::Cash, "6.12.2003", 1500, 9);
    add(file, DataFile::Kind::Cash, "3.1.2004", -20, 3);
    add(file, DataFile::Kind::Card, "4.12.2003", -70, 3);
    // Code 12 gets no name below, so the reports also have to show a code that is without one.
    add(file, DataFile::Kind::Card, "9.1.2004", -250, 12);
    CodeNames names;
    names.set(3, "Groceries", CodeNames::Kind::Expense);
    names.set(9, "Salary", CodeNames::Kind::Income);
    // The names go into the file's extensions, so they must be written before build() turns the
    // file into bytes. EXPECT is used because a gtest ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(names.write(file.extensions()));
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

// The expected text comes from SummaryReport and SummaryFrame themselves, so the loop checks that
// the options reach them correctly. The figures as such are pinned by the CSV text further down.
TEST_F(ToolTest, SummaryGivesTheWindowsLinesForEachSheetPeriodAndRange) {
    writeText(path("coded.vcd"), codedFile());
    DataFile file;
    ASSERT_EQ(file.load(fileText(path("coded.vcd"))), 1);
    struct Case {
        std::vector<std::string> options;
        CodeSummary::Sheets sheets;
        CodeSummary::Period period;
        std::optional<Date> from, to;
    };
    // The first case fixes the defaults, cash and month. The last one gives its two limits in
    // different date forms; it leaves out the cash entry of 2.12.2003 and the card entry of
    // 9.1.2004.
    const Case cases[] = {
        {{}, CodeSummary::Sheets::Cash, CodeSummary::Period::Month, {}, {}},
        {{"--sheet", "card"}, CodeSummary::Sheets::Card, CodeSummary::Period::Month, {}, {}},
        {{"--sheet", "both", "--period", "year"},
         CodeSummary::Sheets::Both,
         CodeSummary::Period::Year,
         {},
         {}},
        {{"--sheet", "both", "--from", "2003-12-03", "--to", "5.1.2004"},
         CodeSummary::Sheets::Both,
         CodeSummary::Period::Month,
         dateOf("3.12.2003"),
         dateOf("5.1.2004")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"summary", path("coded.vcd")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun r = runTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto result = SummaryReport::compute(file, c.sheets, c.period, c.from, c.to);
        const CodeNames names = SummaryReport::names(file);
        EXPECT_EQ(r.out, SummaryFrame::reportText(result, names)) << args.back();
    }
    // Both sheets, from the 3rd of December: the card's groceries of the 4th count, the
    // cashbook's of the 2nd do not; the card's code 12 in January has no name.
    const ToolRun r = runTool({"summary", path("coded.vcd"), "--sheet", "both", "--from",
                               "2003-12-03", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The share is a code's part of its period's expense: in January 20 / 270 = 7.4 and 250 / 270
    // = 92.6, while pure income has 0.0. The last line adds up both periods: 1500 - (70 + 270) =
    // 1160.
    EXPECT_EQ(r.out,
              "period,code,name,count,income,expense,total,share\n"
              "2003-12,3,Groceries,1,0.00,-70.00,-70.00,100.0\n"
              "2003-12,9,Salary,1,1500.00,0.00,1500.00,0.0\n"
              "2003-12,,Total,2,1500.00,-70.00,1430.00,100.0\n"
              "2004-01,3,Groceries,1,0.00,-20.00,-20.00,7.4\n"
              "2004-01,12,,1,0.00,-250.00,-250.00,92.6\n"
              "2004-01,,Total,2,0.00,-270.00,-270.00,100.0\n"
              ",,Total,4,1500.00,-340.00,1160.00,100.0\n");
    const ToolRun json = runTool({"summary", path("coded.vcd"), "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // rfind with position 0 matches only at the very start, so this is a test for a prefix. No
    // sheet or period was given, so the defaults must appear.
    EXPECT_EQ(json.out.rfind("{\"sheet\": \"cash\", \"period\": \"month\"", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"name\": \"Salary\", \"kind\": \"income\""), std::string::npos);
}

// Status 2 stands for a command line that makes no sense, status 1 for a file that cannot be read
// or must not be written.
TEST_F(ToolTest, SummaryAndChartRefuseWhatTheyCannotDo) {
    writeText(path("coded.vcd"), codedFile());
    const std::string file = path("coded.vcd");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // other.vcd does not exist, so its refusal cannot depend on what the file holds. Bank is
    // refused only together with --by code; the plain chart below accepts it.
    const Case cases[] = {
        {{"summary", file, "--sheet", "bank"}, 2, "unknown sheet bank"},
        {{"summary", file, "--period", "week"}, 2, "unknown period week"},
        {{"summary", file, "--format", "xml"}, 2, "unknown format xml"},
        {{"summary", file, "--from", "32.1.2003"}, 2, "--from 32.1.2003"},
        {{"summary", file, "--to", "tomorrow"}, 2, "--to tomorrow"},
        {{"summary"}, 2, "give one data file"},
        {{"summary", path("missing.vcd")}, 1, "cannot read"},
        {{"chart", file}, 2, "-o OUT.png or OUT.svg is missing"},
        {{"chart", file, "-o", path("x.gif")}, 2, "ends in .png or .svg"},
        {{"chart", file, "--by", "month", "-o", path("x.png")}, 2, "unknown --by month"},
        {{"chart", file, "--by", "code", "--sheet", "bank", "-o", path("x.png")}, 2, "no codes"},
        {{"chart", file, "--period", "hour", "-o", path("x.png")}, 2, "unknown period hour"},
        {{"chart", file, "-o", file}, 1, "is a data file"},
        {{"chart", file, "-o", path("other.vcd")}, 1, "is a data file"},
    };
    // Taken before the loop because one case names the input file itself as the chart's output.
    const std::string before = fileText(file);
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The message belongs to the error stream alone, so redirected output stays empty.
        EXPECT_TRUE(r.out.empty()) << c.says;
    }
    EXPECT_EQ(fileText(file), before);
    EXPECT_FALSE(std::filesystem::exists(path("x.png")));
    EXPECT_FALSE(std::filesystem::exists(path("other.vcd")));
}

TEST_F(ToolTest, ChartWritesAPngOfTheScreensSizeAndAnSvgOfTheSameShapes) {
    writeText(path("coded.vcd"), codedFile());
    // Each run writes over the c.png of the one before. The bank sheet has no entries here, yet
    // its picture must have the full size too.
    for (const char* sheet : {"bank", "cash", "card", "both"}) {
        const ToolRun r =
            runTool({"chart", path("coded.vcd"), "--sheet", sheet, "-o", path("c.png")});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string png = fileText(path("c.png"));
        // The signature takes 8 bytes, the first chunk's length and type 4 each, then width and
        // height 4 each: 24 bytes, which be32 reads without a check of its own.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // The width and height in the header: the statistics window's chart.
        auto be32 = [&png](size_t at) {
            // PNG numbers have the highest byte first: 544 is 0, 0, 2, 32. The casts keep a byte
            // from 128 up from becoming negative where char is signed, which would set all the
            // higher bits.
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), 544) << sheet;
        EXPECT_EQ(be32(20), 360) << sheet;
    }
    const ToolRun r = runTool(
        {"chart", path("coded.vcd"), "--sheet", "both", "--period", "year", "-o", path("c.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = fileText(path("c.svg"));
    // The background, the two legend boxes and, for 2003 and 2004, income in 2003 and expense
    // in both years.
    auto count = [&svg](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    // 2003 has income of 1500 and expense of 30 + 70 = 100; 2004 has only expense, 20 + 250 = 270,
    // so three bars are drawn.
    EXPECT_EQ(count("<rect "), 1u + 2u + 3u) << svg;
    // With the > and the closing tag around it, only a text that ends in the year right after its
    // opening tag counts.
    EXPECT_EQ(count(">2003</text>"), 1u);
    EXPECT_EQ(count(">2004</text>"), 1u);
    EXPECT_EQ(count(">Cashbook + card - balance by year</text>"), 1u);
    // Six characters of the closing tag and the line break make 7, which shows that the file was
    // written to its end.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
