#include "ImportTestSupport.h"
#include "import/DuplicateCheck.h"

namespace {

using Verdict = DuplicateCheck::Verdict;
constexpr Verdict New = Verdict::New;
constexpr Verdict Dup = Verdict::Duplicate;

struct Item {
    int day;  // of December 2003
    double amount;
    const char* text;
    const char* reference = "";
};

std::unique_ptr<Entry> entryOf(const Item& item) {
    auto entry = DataFile::makeEntry(DataFile::Kind::Cash, item.text);
    entry->setDate(Date(static_cast<uint8_t>(item.day), 12, 2003));
    entry->setAmount(item.amount);
    return entry;
}

std::vector<Verdict> check(const std::vector<Item>& sheetItems, const std::vector<Item>& rowItems,
                           int tolerance = 0) {
    std::vector<std::unique_ptr<Entry>> sheet;
    std::vector<std::string> references;
    for (const Item& item : sheetItems) {
        sheet.push_back(entryOf(item));
        references.push_back(item.reference);
    }
    std::vector<Statement::Row> rows;
    for (size_t i = 0; i < rowItems.size(); ++i) {
        rows.push_back({i + 1, entryOf(rowItems[i]), rowItems[i].reference});
    }
    return DuplicateCheck::classify(sheet, references, rows, tolerance);
}

TEST(DuplicateCheckTest, ByReference) {
    // The reference decides alone: a known one is a duplicate whatever the row says, a new
    // one is new even when an equal entry is in the sheet; a reference twice in one statement
    // is one transaction.
    EXPECT_EQ(check({{5, -4.5, "Coffee", "R1"}, {6, -4.5, "Coffee"}}, {{9, -9, "Changed", "R1"},
                                                                       {6, -4.5, "Coffee", "R2"},
                                                                       {7, 1, "x", "R3"},
                                                                       {7, 1, "x", "R3"}}),
              (std::vector<Verdict>{Dup, New, New, Dup}));
}

TEST(DuplicateCheckTest, WithoutReferenceSameDayAmountAndTextCountingRepeats) {
    const std::vector<Item> sheet{{5, -4.5, "Coffee"}, {6, -12.25, "Lunch"}};
    struct Case {
        const char* name;
        std::vector<Item> rows;
        int tolerance;
        std::vector<Verdict> expected;
    };
    const Case cases[] = {
        {"the same statement again", {{5, -4.5, "Coffee"}, {6, -12.25, "Lunch"}}, 0, {Dup, Dup}},
        {"two coffees on a day with one in the sheet",
         {{5, -4.5, "Coffee"}, {5, -4.5, "Coffee"}},
         0,
         {Dup, New}},
        {"another day", {{4, -4.5, "Coffee"}}, 0, {New}},
        {"another amount", {{5, -4.51, "Coffee"}}, 0, {New}},
        {"another text", {{5, -4.5, "coffee"}}, 0, {New}},
        {"amounts equal to the cent", {{6, -12.25000000001, "Lunch"}}, 0, {Dup}},
        {"a day off, within the tolerance",
         {{4, -4.5, "Coffee"}, {8, -12.25, "Lunch"}},
         2,
         {Dup, Dup}},
        {"outside the tolerance", {{2, -4.5, "Coffee"}}, 2, {New}},
        {"an overlapping statement",
         {{6, -12.25, "Lunch"}, {7, -3, "Bus"}, {8, -3, "Bus"}},
         0,
         {Dup, New, New}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(sheet, c.rows, c.tolerance), c.expected);
    }
    // With a tolerance each entry is matched to the nearest row's date first come: the row of
    // the 6th takes the entry of the 6th, the row of the 4th the one of the 3rd.
    EXPECT_EQ(check({{3, -1, "Bus"}, {6, -1, "Bus"}},
                    {{6, -1, "Bus"}, {4, -1, "Bus"}, {5, -1, "Bus"}}, 2),
              (std::vector<Verdict>{Dup, Dup, New}));
}

}  // namespace
