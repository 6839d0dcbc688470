// The open dialog by the mouse: a click on a listed name puts it into the name field, a double
// click opens it.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace dialog_mouse_test {

// The names' cells: the first at pixel (24, 64) to (128, 80), the second one row below.
const std::string kFirstName = "click 40 72\n";
const std::string kSecondName = "click 40 88\n";

TEST(DialogMouse, AClickTakesTheNameAndADoubleClickOpensIt) {
    const struct {
        const char* name;
        std::string clicks;
        bool opensHome;
    } cases[] = {
        {"click, then OK by Enter", kFirstName + "key Enter\n", true},
        {"double click", kFirstName + kFirstName, true},
        {"click on another name, then back", kSecondName + kFirstName + "key Enter\n", true},
        {"click on the second", kSecondName + "key Enter\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", "2003-12-01,,100,,A\n");
        s.importCash("other.vcd", "2003-12-02,,7,,B\n");
        // A row typed after the open and saved shows which file the open read.
        const auto r = s.run("key Ctrl+O\n" + c.clicks + "key F5\n" +
                             steps::cashRow("05.12.2003", "", "1", "", "New") + "key Ctrl+S\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), c.opensHome ? 2u : 1u);
        EXPECT_EQ(s.exportRows("other.vcd", "cash").size(), c.opensHome ? 1u : 2u);
    }
}

}  // namespace dialog_mouse_test
