/*
 * Checks DOS-style file listing, wildcard matching and the two external commands against real
 * files and processes. The listing tests share a fixture that builds a fresh temporary directory
 * for each test and removes it afterwards, and they collect names by calling findfirst once and
 * then findnext until the result is no longer 0. The matching rules are also tried directly on
 * plain strings, without any files. The command tests depend on the state of the process: stdin
 * must not be a terminal for the shell case, and PATH is replaced for the printer case and then
 * put back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/Dos.h"

namespace fs = std::filesystem;

namespace {

class DosListing : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vellicor-dos-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array. A
        // failed assertion here keeps the test body from running.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Each file holds its own name as content, so its size is the length of its name.
        for (const char* name : {"a.vcd", "B.VCD", "c.txt", "noext", "two.dots.vcd",
                                 "a rather long file name.vcd", ".hidden.vcd", "x.vcdx", "y.vc"})
            std::ofstream(dir_ / name) << name;
        fs::create_directory(dir_ / "sub.vcd");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Gathers the matches in a set, because the order in which a directory yields its entries is
    // not fixed.
    std::set<std::string> list(const std::string& pattern, int attrib = 0) {
        std::set<std::string> names;
        ffblk block;
        const std::string full = dir_.string() + "/" + pattern;
        for (int rc = findfirst(full.c_str(), &block, attrib); rc == 0; rc = findnext(&block))
            names.insert(block.ff_name);
        return names;
    }

    fs::path dir_;
};

TEST_F(DosListing, PatternsMatchLikeDos) {
    using Names = std::set<std::string>;
    EXPECT_EQ(list("*.vcd"),
              (Names{"a.vcd", "B.VCD", "two.dots.vcd", "a rather long file name.vcd"}));
    EXPECT_EQ(list("*.VCD"), list("*.vcd"));
    // The extension has to match as a whole: y.vc is found, a.vcd is not.
    EXPECT_EQ(list("*.vc"), (Names{"y.vc"}));
    EXPECT_EQ(list("?.vcd"), (Names{"a.vcd", "B.VCD"}));
    // Nine files are written and .hidden.vcd is left out, which gives 8; sub.vcd is a directory
    // and does not count.
    EXPECT_EQ(list("*.*").size(), 8u);  // every plain file that is not hidden
    EXPECT_TRUE(list("*.*").count("noext"));
    // A pattern that ends in a dot selects names without an extension.
    EXPECT_EQ(list("*."), (Names{"noext"}));
    EXPECT_TRUE(list("*.zip").empty());
}

TEST_F(DosListing, DirectoriesAndHiddenOnlyWhenAsked) {
    EXPECT_FALSE(list("*.vcd").count("sub.vcd"));
    EXPECT_TRUE(list("*.vcd", FA_DIREC).count("sub.vcd"));
    EXPECT_FALSE(list("*.vcd").count(".hidden.vcd"));
    EXPECT_TRUE(list("*.vcd", FA_HIDDEN).count(".hidden.vcd"));

    ffblk block;
    const std::string full = dir_.string() + "/c.txt";
    ASSERT_EQ(findfirst(full.c_str(), &block, 0), 0);
    EXPECT_EQ(block.ff_name, "c.txt");
    // The content is the text "c.txt", five bytes.
    EXPECT_EQ(block.ff_fsize, 5);
    EXPECT_EQ(block.ff_attrib & FA_DIREC, 0);
    EXPECT_EQ(findnext(&block), -1);
    // Asking again after the end must give the end again.
    EXPECT_EQ(findnext(&block), -1);
}

TEST_F(DosListing, MissingDirectoryOrNoMatch) {
    ffblk block;
    EXPECT_EQ(findfirst((dir_.string() + "/nothere/*.*").c_str(), &block, 0), -1);
    EXPECT_EQ(findfirst((dir_.string() + "/*.none").c_str(), &block, 0), -1);
    EXPECT_EQ(findnext(&block), -1);
}

TEST_F(DosListing, CurrentDirectoryWhenThePatternHasNone) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    std::set<std::string> names;
    ffblk block;
    for (int rc = findfirst("*.vc", &block, 0); rc == 0; rc = findnext(&block))
        names.insert(block.ff_name);
    // The working directory belongs to the whole process, so it is restored before the check and
    // before TearDown deletes the directory.
    fs::current_path(old);
    EXPECT_EQ(names, (std::set<std::string>{"y.vc"}));
}

TEST(DosName, Wildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A star may stand for nothing, so "*.vcd" takes ".vcd", but a question mark needs exactly one
    // character: "x?z" refuses "xz".
    const Case cases[] = {
        {"*.vcd", "FILE.VCD", true}, {"*.vcd", "file.vcdx", false}, {"*.vcd", "vcd", false},
        {"*.*", "anything", true},   {"a*.v?d", "abc.VED", true},   {"a*.v?d", "abc.vd", false},
        {"*.vcd", ".vcd", true},     {"x?z", "XYZ", true},          {"x?z", "xz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosNameMatches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DosCommands, ShellNeedsATerminal) {
    if (isatty(STDIN_FILENO)) GTEST_SKIP() << "runs only without a terminal on stdin";
    EXPECT_EQ(Dos::runShell(), -1);
}

TEST(DosCommands, PrinterIsRunWithoutAShell) {
    // A fake spooler on PATH records its arguments: the file name reaches it as one argument,
    // however odd, and nothing in it is interpreted.
    char tmpl[] = "/tmp/vellicor-lp-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path log = dir / "args";
    {
        // The inner block closes the stream, so the script is complete and no longer open for
        // writing when it is run.
        std::ofstream script(dir / "lp");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << log.string()
               << "'\nexit 3\n";
    }
    fs::permissions(dir / "lp", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", dir.c_str(), 1);
    const int rc = Dos::printFile("printer.prn; touch hacked");
    const int dash = Dos::printFile("-d x");
    setenv("PATH", saved.c_str(), 1);
    // The fake spooler ends with status 3, an unusual value that shows its exit status comes back
    // as the result.
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(dash, 3);
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "printer.prn; touch hacked");
    std::getline(in, line);
    // A name with a leading dash gets "./" in front, so that the spooler cannot take it for an
    // option.
    EXPECT_EQ(line, "./-d x");
    // Two runs left exactly two lines, so each passed a single argument.
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_FALSE(fs::exists("hacked"));

    // Neither lp nor lpr: -1.
    setenv("PATH", (dir / "empty").c_str(), 1);
    EXPECT_EQ(Dos::printFile("printer.prn"), -1);
    setenv("PATH", saved.c_str(), 1);
    fs::remove_all(dir);
}

}  // namespace
