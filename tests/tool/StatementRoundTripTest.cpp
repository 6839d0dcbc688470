#include "ToolTestSupport.h"
#include "import/SheetExport.h"
#include "import/StatementReader.h"

namespace {

std::string recordOf(const Entry& entry) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    entry.write(out);
    return out.str();
}

// The tool's CSV export of each sheet, read back as a statement with no rules (the format
// guessed from the content), gives the same entries byte for byte and refuses nothing.
TEST(StatementRoundTripTest, CsvExportReadsBackAsTheSameEntries) {
    struct Case {
        DataFile::Kind kind;
        int page;
    };
    const Case cases[] = {{DataFile::Kind::Bank, 895},
                          {DataFile::Kind::Cash, 437},
                          {DataFile::Kind::Due, 437},
                          {DataFile::Kind::Card, 895}};
    // Texts with the separator, quotes, a line break and letters of each code page.
    const char* const texts[] = {"Rent, \"December\"", "two\nlines", "\x80\xA0\x9F", "", "0.1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(DataFile::info(c.kind).name);
        DataFile file;
        auto& entries = file.sheet(c.kind).entries;
        for (int i = 0; i < 5; ++i) {
            auto entry = DataFile::makeEntry(c.kind, texts[i]);
            entry->setDate(
                Date(static_cast<uint8_t>(i * 7 + 1), static_cast<int16_t>(i + 1), 2003));
            entry->setAmount(i % 2 ? -12.34 * i : 0.1 * i);
            if (auto* bank = dynamic_cast<BankEntry*>(entry.get()))
                bank->setNumber(static_cast<int16_t>(i - 2));
            if (auto* cash = dynamic_cast<CashEntry*>(entry.get()))
                cash->setCode(static_cast<uint8_t>(i * 60));
            if (auto* due = dynamic_cast<DueDateEntry*>(entry.get())) {
                due->setDueDate(Date(static_cast<uint8_t>(i + 10), 6, 2004));
            }
            entries.push_back(std::move(entry));
        }
        const std::string csv = SheetExport::csv(file, c.kind, c.page);
        const StatementReader::Format format = StatementReader::guess(csv);
        EXPECT_EQ(format, StatementReader::Format::Csv);
        Statement statement(c.kind, c.page);
        StatementReader::read(csv, format, statement);
        EXPECT_EQ(statement.problem, "");
        EXPECT_TRUE(statement.refused.empty()) << statement.refused.front().why;
        ASSERT_EQ(statement.rows.size(), entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(recordOf(*statement.rows[i].entry), recordOf(*entries[i])) << i;
        }
    }
}

}  // namespace
