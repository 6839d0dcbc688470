// The personal form takes the keys typed into it alone: nothing reaches the sheet or the bank
// account window under it, and its own keys close it over either.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace {

using Rows = std::vector<std::string>;

TEST(PersonalForm, TypingIntoTheFormLeavesTheSheetUnderItAlone) {
    struct Case {
        const char* name;
        std::string under;  // what is shown under the form
        std::string close;  // the form's key that closes it
    };
    const Case cases[] = {
        {"cashbook, OK", "key F5\n", "key Alt+O\n"},
        {"due dates, Cancel", "key F7\n", "key Alt+C\n"},
        {"bank account, Escape", "key F6\n", "key Esc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run(c.under + "screenshot before.png\nkey Ctrl+E\ntype 12\nkey Tab\n" +
                             "type Novak\n" + c.close + "screenshot after.png\nkey Ctrl+Q\n" +
                             "screenshot running.png\n");
        EXPECT_EQ(r.status, 0);
        // The form is gone and the screen under it is as it was.
        const Picture before = s.picture("before.png"), after = s.picture("after.png");
        ASSERT_TRUE(before.loaded() && after.loaded());
        EXPECT_EQ(before.differences(after), 0);
        // Nothing was typed into a sheet, so Exit does not ask.
        EXPECT_FALSE(s.exists("running.png"));
        EXPECT_FALSE(s.logHas("Error converting string"));
    }
}

}  // namespace
