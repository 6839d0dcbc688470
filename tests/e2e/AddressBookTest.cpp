// The address book in scripted sessions: addresses typed, changed, searched and deleted by keys
// and by the mouse, kept in the data file (its extension record) through save and open, and
// written by vellicor-tool export.
//
// The golden picture is tests/e2e/data/addressbook.png. After an intended change of the
// window's drawing, refresh it with
//   VELLICOR_UPDATE_GOLDEN=1 build/tests/e2e_tests --gtest_filter=AddressBook.LooksAsItDid
// and look at the new picture before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Session.h"

namespace address_book_test {

// The seven fields from the name on, with Tab between them, then Alt+A to add.
std::string typedAddress(const std::string& name, const std::string& city,
                         const std::string& phone) {
    return "key Alt+A\ntype " + name + "\nkey Tab 2\ntype " + city + "\nkey Tab 2\ntype " + phone +
           "\nkey Alt+A\n";
}

std::string addresses(Session& s, const std::string& file) {
    const auto r = s.runProgram({Session::tool(), "export", file, "-o", "out.json"});
    if (r.status != 0) return "export failed: " + r.err;
    const std::string json = s.read("out.json");
    const auto from = json.find("\"addresses\"");
    if (from == std::string::npos) return "";
    return json.substr(from, json.find(",\n \"problems\"") - from);
}

TEST(AddressBook, KeepsItsAddressesInTheDataFile) {
    Session s;
    auto r = s.run("key Ctrl+B\n" + typedAddress("Smith, Anna", "Leeds", "0113") +
                   typedAddress("Brown & Co", "York", "555") + "key Esc\nkey Ctrl+Q\nkey Alt+Y\n" +
                   steps::fileName("people"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(addresses(s, "people.vcd"),
              "\"addresses\": [\n"
              "  {\"name\": \"Brown & Co\", \"address\": \"\", \"city\": \"York\", \"country\": "
              "\"\", \"phone\": \"555\", \"email\": \"\", \"note\": \"\"},\n"
              "  {\"name\": \"Smith, Anna\", \"address\": \"\", \"city\": \"Leeds\", "
              "\"country\": \"\", \"phone\": \"0113\", \"email\": \"\", \"note\": \"\"}]");

    // Opened again: found by a search, its phone changed, the other one deleted by the mouse.
    r = s.run("key Ctrl+O\n" + steps::fileName("people") +
              "key Ctrl+B\ntype smi\nkey Tab 5\nkey Backspace 4\ntype 0114\nkey Alt+H\n"
              "key Up\nclick 70 100\nclick 545 282\nkey Esc\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(addresses(s, "people.vcd"),
              "\"addresses\": [\n"
              "  {\"name\": \"Smith, Anna\", \"address\": \"\", \"city\": \"Leeds\", "
              "\"country\": \"\", \"phone\": \"0114\", \"email\": \"\", \"note\": \"\"}]");

    // The last one deleted: the file is the sheets' file again, without the extension record.
    r = s.run("key Ctrl+O\n" + steps::fileName("people") +
              "key Ctrl+B\nkey Alt+D\nkey Esc\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(addresses(s, "people.vcd"), "");
    EXPECT_EQ(s.read("people.vcd").size(), 45u);
}

TEST(AddressBook, PrintsTheListAndLeavesTheSheetsAlone) {
    Session s;
    s.write("lp", "#!/bin/sh\necho \"$@\" >lp-args.txt\n");
    s.makeExecutable("lp");
    const auto r = s.run("key Ctrl+B\n" + typedAddress("Novak", "Praha", "123") +
                         "key Alt+P\nkey Esc\nkey Ctrl+Q\nkey Alt+N\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("printer.prn"), "Address book\n\nNovak\n    Praha\n    Phone: 123\n\n");
    EXPECT_EQ(s.read("lp-args.txt"), "printer.prn\n");
    EXPECT_EQ(s.dataFileCount(), 0);
}

TEST(AddressBook, LooksAsItDid) {
    Session s;
    const auto r =
        s.run("screenshot before.png\nkey Ctrl+B\n" + typedAddress("Smith, Anna", "Leeds", "0113") +
              typedAddress("Brown & Co", "York", "555") +
              "key Up\nscreenshot book.png\nkey Esc\nscreenshot closed.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string golden = std::string(VELLICOR_E2E_DATA) + "/addressbook.png";
    if (std::getenv("VELLICOR_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(s.path("book.png"), golden,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    s.write("golden.png", std::string(std::istreambuf_iterator<char>(in), {}));
    const Picture shot = s.picture("book.png"), want = s.picture("golden.png");
    ASSERT_TRUE(shot.loaded() && want.loaded());
    EXPECT_EQ(shot.differences(want, 10, 40, 630, 370), 0);
    EXPECT_EQ(s.picture("closed.png").differences(s.picture("before.png")), 0);
}

// The fields take more than their boxes show: a 50-digit address and e-mail addresses of 38
// and 120 characters are stored whole. The focused field shows the end of its text and the
// cursor, the others their start; nothing is drawn past a box (the fields end at x 620 on the
// screen, the window's edge is at 630).
TEST(AddressBook, FieldsTakeLongTextsWhole) {
    Session s;
    const std::string digits = "12345678901234567890123456789012345678901234567890";
    const std::string email = "firstname.lastname@example-company.com";
    const std::string longEmail = std::string(100, 'a') + "@example-company.com";
    const auto r = s.run("key Ctrl+B\nscreenshot empty.png\nkey Alt+A\ntype Novak\nkey Tab\ntype " +
                         digits + "\nkey Tab 4\ntype " + email +
                         "\nscreenshot typed.png\nkey Alt+A\nkey Alt+A\ntype Svoboda\nkey Tab 5\n" +
                         "type " + longEmail + "\nkey Alt+A\nkey Esc\nkey Ctrl+S\n" +
                         steps::fileName("people") + "key Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(addresses(s, "people.vcd"),
              "\"addresses\": [\n"
              "  {\"name\": \"Novak\", \"address\": \"" +
                  digits + "\", \"city\": \"\", \"country\": \"\", \"phone\": \"\", \"email\": \"" +
                  email +
                  "\", \"note\": \"\"},\n"
                  "  {\"name\": \"Svoboda\", \"address\": \"\", \"city\": \"\", \"country\": "
                  "\"\", \"phone\": \"\", \"email\": \"" +
                  longEmail + "\", \"note\": \"\"}]");
    const Picture empty = s.picture("empty.png"), typed = s.picture("typed.png");
    ASSERT_TRUE(empty.loaded() && typed.loaded());
    EXPECT_EQ(typed.differences(empty, 618, 60, 630, 260), 0);
    // The address (y 96 to 116) and the e-mail (y 208 to 228) hold text up to the box's end.
    EXPECT_GT(typed.count(0x000000, 560, 98, 616, 114), 50);
    EXPECT_GT(typed.count(0x000000, 560, 210, 616, 226), 50);
}

}  // namespace address_book_test
