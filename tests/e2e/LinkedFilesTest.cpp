// errors.log and printer.prn are written in the current folder, where anyone who can write
// there may have put a link under their names: the program writes neither through a link,
// and says so (the print on the screen, the log on the terminal).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "Session.h"

namespace linked_files_test {

const std::string kVictim = "someone else's file\n";

TEST(LinkedFiles, PrintFileIsNotWrittenThroughALink) {
    Session s;
    s.write("victim.txt", kVictim);
    std::filesystem::create_symlink("victim.txt", s.path("printer.prn"));
    s.write("lp", "#!/bin/sh\ntouch lp-ran\n");
    s.makeExecutable("lp");
    const auto r = s.run("key F5\n" + steps::cashRow("05.12.2003", "", "100", "", "Wages") +
                         "key Ctrl+P\nkey Alt+O\nkey Ctrl+P\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("victim.txt"), kVictim);
    EXPECT_TRUE(std::filesystem::is_symlink(s.path("printer.prn")));
    EXPECT_FALSE(s.exists("lp-ran"));
    EXPECT_TRUE(
        s.logHas("Vellicor::printSheet(): Error! Unable to write printer.prn: it is a "
                 "link, which is not followed"));
}

TEST(LinkedFiles, LogIsNotWrittenThroughALinkNorIntoAPipe) {
    Session s;
    s.write("victim.txt", kVictim);
    std::filesystem::create_symlink("victim.txt", s.path("errors.log"));
    auto r = s.run("key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("victim.txt"), kVictim);
    EXPECT_NE(r.err.find("errors.log is a link, which is not followed"), std::string::npos)
        << r.err;

    // A pipe in its place: the program neither waits for a reader nor stops.
    std::filesystem::remove(s.path("errors.log"));
    ASSERT_EQ(::mkfifo(s.path("errors.log").c_str(), 0600), 0);
    s.setTimeout(60);
    r = s.run("key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("errors.log is not a plain file"), std::string::npos) << r.err;
}

}  // namespace linked_files_test
