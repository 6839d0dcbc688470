// The JSON export carries the marks the data file keeps for single entries: "cleared" on bank
// bookings marked cleared or reconciled, "repeat" on due entries that repeat; entries without
// them have neither key.

#include "ToolTestSupport.h"
#include "format/RepeatRule.h"

namespace {

std::unique_ptr<Entry> bank(const char* date, double amount, const char* text, int16_t number) {
    BankEntry e;
    e.setDate(dateOf(date));
    e.setAmount(amount);
    e.setDescription(text);
    e.setNumber(number);
    return e.clone();
}

std::unique_ptr<Entry> due(const char* date, double amount, const char* text) {
    DueDateEntry e;
    e.setDueDate(dateOf(date));
    e.setDate(dateOf(date));
    e.setAmount(amount);
    e.setDescription(text);
    return e.clone();
}

}  // namespace

TEST_F(ToolTest, JsonExportCarriesClearedAndRepeat) {
    DataFile file;
    auto& bookings = file.sheet(DataFile::Kind::Bank).entries;
    bookings.push_back(bank("3.11.2003", 1000, "Salary", 1));
    bookings.push_back(bank("5.11.2003", -450, "Rent", 2));
    bookings.push_back(bank("20.11.2003", -30, "Not yet", 3));
    auto& dues = file.sheet(DataFile::Kind::Due).entries;
    dues.push_back(due("31.1.2004", -450, "Rent"));
    dues.push_back(due("15.2.2004", -75, "Insurance"));
    dues.push_back(due("1.3.2004", -20, "Once"));
    // Cleared (1) and reconciled (2) marks; a monthly rule, and a yearly one with an end; a
    // rule that only names the sheet to pay into is no repeat.
    file.extensions().setEntryData(
        ExtensionRecord::clearedMarks,
        {{{101, 0}, std::string(1, '\1')}, {{101, 1}, std::string(1, '\2')}});
    RepeatRule monthly = RepeatRule::repeating(dateOf("31.1.2004"), 1, RepeatRule::Unit::month);
    RepeatRule yearly =
        RepeatRule::repeating(dateOf("15.2.2004"), 2, RepeatRule::Unit::year, dateOf("15.2.2010"));
    RepeatRule choiceOnly;
    choiceOnly.payInto = RepeatRule::PayInto::bank;
    file.extensions().setEntryData(
        ExtensionRecord::repeatRules,
        {{{106, 0}, monthly.pack()}, {{106, 1}, yearly.pack()}, {{106, 2}, choiceOnly.pack()}});
    ASSERT_EQ(file.save(path("m.vcd")), 0);

    ToolRun r = runTool({"export", path("m.vcd")});
    ASSERT_EQ(r.status, 0) << r.err;
    const char* expected[] = {
        "\"description\": \"Salary\", \"number\": 1, \"cleared\": true}",
        "\"description\": \"Rent\", \"number\": 2, \"cleared\": true}",
        "\"description\": \"Not yet\", \"number\": 3}",
        "\"due\": \"2004-01-31\", \"repeat\": {\"every\": 1, \"unit\": \"month\"}}",
        "\"due\": \"2004-02-15\", \"repeat\": {\"every\": 2, \"unit\": \"year\", \"until\": "
        "\"2010-02-15\"}}",
        "\"description\": \"Once\", \"due\": \"2004-03-01\"}",
    };
    for (const char* piece : expected) {
        EXPECT_NE(r.out.find(piece), std::string::npos) << piece << "\n" << r.out;
    }
    // A file without marks exports as before: neither key.
    DataFile plain;
    plain.sheet(DataFile::Kind::Bank).entries.push_back(bank("3.11.2003", 1000, "Salary", 1));
    ASSERT_EQ(plain.save(path("p.vcd")), 0);
    ToolRun p = runTool({"export", path("p.vcd")});
    EXPECT_EQ(p.out.find("cleared"), std::string::npos);
    EXPECT_EQ(p.out.find("repeat"), std::string::npos);
}
