// A sheet that holds the most entries its record can (32,767) in a scripted session: a row
// typed into it is not booked, a notice says why, and the row stays on the screen.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace full_sheet_test {

TEST(FullSheet, RowTypedIntoAFullSheetGetsANoticeAndStays) {
    Session s;
    std::string csv = "date,code,income,expense,text\n";
    for (int i = 0; i < 32767; ++i) csv += "2003-01-01,,1,,\n";
    s.importCsv("full.vcd", "cash", csv);
    const auto r = s.run("key Ctrl+O\ntype full\nkey Enter\nkey F5\n" +
                         steps::row({"2.1.2003", "", "5", "", "Extra"}, "") +
                         "screenshot typed.png\nkey Down\nscreenshot refused.png\nkey Alt+O\n"
                         "screenshot kept.png\nkey Ctrl+S\nkey Alt+O\nkey Esc\nkey Ctrl+Q\n"
                         "screenshot running.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture typed = s.picture("typed.png"), refused = s.picture("refused.png"),
                  kept = s.picture("kept.png");
    ASSERT_TRUE(typed.loaded() && refused.loaded() && kept.loaded());
    // The notice stood over the sheet; after it the typed row is on the screen as it was.
    EXPECT_GT(refused.count(0xAAAAAA, 60, 100, 580, 250), 10000);
    // (Only the cursor moved, to the first cell of the row.)
    EXPECT_LT(kept.differences(typed), 40);
    // Save stopped at the row too, Escape took it back, and nothing changed: Exit did not ask,
    // and the file still holds its 32,767 entries.
    EXPECT_FALSE(s.exists("running.png"));
    const auto rows = s.exportRows("full.vcd", "cash");
    EXPECT_EQ(rows.size(), 32767u);
    EXPECT_TRUE(s.logHas("32767")) << "the sheet's own line about the full sheet";
}

}  // namespace full_sheet_test
