// The window's title says where the user is: the program, the file's name (or that there is
// none), a `*` while there are unsaved changes, and the shown sheet. Headless runs write each
// new title to the file VELLICOR_TITLE_LOG names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Session.h"

namespace title_test {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// F5, one booked cashbook entry, Save (the name asked for), the due dates, the bank account
// window, another entry there, and Save again (the name known).
const char* const kSession =
    "key F5\n"
    "type 05.12.2003\n"
    "key Tab 2\n"
    "type 250\n"
    "key Tab 2\n"
    "type Rent\n"
    "key Tab\n"
    "key Ctrl+S\n"
    "type house\n"
    "key Enter\n"
    "key F7\n"
    "key F6\n"
    "type 7\n"
    "key Tab\n"
    "type 06.12.2003\n"
    "key Tab 2\n"
    "type 10\n"
    "key Tab 3\n"
    "key Ctrl+S\n";

TEST(Title, FileNameMarkAndSheetFollowTheSession) {
    struct Case {
        const char* language;  // Vellic.cfg's word, "" for none
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"",
         {"Vellicor - unnamed", "Vellicor - unnamed - Cashbook", "Vellicor - unnamed* - Cashbook",
          "Vellicor - house.vcd - Cashbook", "Vellicor - house.vcd - Due dates",
          "Vellicor - house.vcd - Bank account", "Vellicor - house.vcd* - Bank account",
          "Vellicor - house.vcd - Bank account"}},
        // The names come from the language's own texts, in UTF-8.
        {"Cesky",
         {"Vellicor - bez názvu", "Vellicor - bez názvu - Pokladní kniha",
          "Vellicor - bez názvu* - Pokladní kniha", "Vellicor - house.vcd - Pokladní kniha",
          "Vellicor - house.vcd - Splatnosti", "Vellicor - house.vcd - Bankovní účet",
          "Vellicor - house.vcd* - Bankovní účet", "Vellicor - house.vcd - Bankovní účet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Session s;
        if (*c.language) s.write("Vellic.cfg", std::string(c.language) + "\n");
        s.setEnv("VELLICOR_TITLE_LOG", s.path("titles.txt"));
        const auto r = s.run(kSession);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines(s.read("titles.txt")), c.titles);
        ASSERT_TRUE(s.exists("house.vcd"));
        EXPECT_EQ(s.exportRows("house.vcd", "bank").size(), 1u);
    }
}

}  // namespace title_test
