// What is no data file in the open dialog and before the tool: a pipe, a link to a device, a
// file larger than any data file can be, one too large for the memory there is. Each is
// refused with a word, at once: nothing waits for a writer, nothing reads for ever, and the
// program keeps its data.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace special_file_test {

using steps::fileName;

// Makes a sparse file of `size` bytes that starts with the identifier; false when the
// filesystem cannot.
bool sparseDataFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool made = ::write(fd, "VCRDX", 5) == 5 && ::ftruncate(fd, size) == 0;
    ::close(fd);
    return made;
}

class SpecialFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A read that waits for a writer would stop the run here instead of the whole suite.
        s.setTimeout(60);
        ASSERT_EQ(::mkfifo(s.path("pipe.vcd").c_str(), 0600), 0);
        std::filesystem::create_symlink("/dev/zero", s.path("zero.vcd"));
        s.importCash("home.vcd", "2003-11-02,,50,,Found\n");
    }
    Session s;
};

TEST_F(SpecialFile, OpenDialogRefusesPipesAndDevicesAndKeepsTheData) {
    size_t rows = 1;
    for (const char* name : {"pipe", "zero"}) {
        SCOPED_TRACE(name);
        // The data file is open; the refused one leaves it, and its name, as they were:
        // Save writes home.vcd again.
        const auto r =
            s.run("key Ctrl+O\n" + fileName("home") + "key Ctrl+O\n" + fileName(name) +
                  "key Alt+O\nkey F5\n" + steps::cashRow("03.11.2003", "", "", "7", "Bus") +
                  "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.logHas("Error! Unable to open input file: " + std::string(name) + ".vcd"));
        EXPECT_TRUE(s.logHas("not a plain file"));
        EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), ++rows);
        EXPECT_EQ(::access(s.path(std::string(name) + ".vcd").c_str(), F_OK), 0);
    }
}

// Larger than the layout allows, or than the memory left to hold it: refused before a byte is
// read or any memory is taken for it, with the program running on.
TEST_F(SpecialFile, FilesTooLargeAreRefusedWithoutAnAbort) {
    if (!sparseDataFile(s.path("huge.vcd"), off_t{11} << 30) ||
        !sparseDataFile(s.path("giga.vcd"), off_t{1200} << 20)) {
        GTEST_SKIP() << "this filesystem cannot hold sparse files that large";
    }
    const auto r = s.run("key Ctrl+O\n" + fileName("huge") + "key Alt+O\nkey Ctrl+O\n" +
                         fileName("giga") + "key Alt+O\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(s.logHas("huge.vcd for reading"));
    EXPECT_TRUE(s.logHas("giga.vcd for reading"));
    const std::vector<std::string> log = s.logLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("larger than a data file can be") !=
                                       std::string::npos;
                            }),
              2);
    EXPECT_FALSE(s.logHas("Cannot allocate memory"));
}

// The tool's readers refuse the same, and say why.
TEST_F(SpecialFile, ToolRefusesPipesDevicesAndOversizedFiles) {
    const bool sparse = sparseDataFile(s.path("huge.vcd"), off_t{11} << 30);
    s.write("rows.csv", "date,code,income,expense,text\n2003-11-02,,50,,Found\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    std::vector<Case> cases = {
        {{"check", "pipe.vcd"}, "pipe.vcd: cannot read: not a plain file"},
        {{"check", "zero.vcd"}, "zero.vcd: cannot read: not a plain file"},
        {{"export", "pipe.vcd"}, "pipe.vcd: cannot read: not a plain file"},
        {{"balance", "zero.vcd"}, "zero.vcd: cannot read: not a plain file"},
        {{"import", "pipe.vcd", "--into", "home.vcd", "--sheet", "cash"},
         "pipe.vcd: cannot read: not a plain file"},
        {{"import", "rows.csv", "--into", "zero.vcd", "--sheet", "cash"},
         "zero.vcd: cannot read: not a plain file"},
    };
    if (sparse) cases.push_back({{"check", "huge.vcd"}, "huge.vcd: cannot read: larger than"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> argv = {Session::tool()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto r = s.runProgram(argv);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    }
}

}  // namespace special_file_test
