// The program beside other writers of its data file: a second copy of the program and the
// tool's import while the file is open, a change made on disk behind its back, a file without
// write permission, and a file reached through a link.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace other_writers_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

const char* const kYes = "key Alt+Y\n";
const char* const kNo = "key Alt+N\n";

// Runs the program on `script` with a terminal (script(1)), so that the command shell (F4)
// runs `shell`, a program of the test: a second process that meets the open file.
Session::Result runWithShell(Session& s, const std::string& script, const std::string& shell) {
    s.write("session.txt", script);
    s.write("myshell", shell);
    s.makeExecutable("myshell");
    s.setEnv("SHELL", "/bin/sh");  // script(1) runs its command with $SHELL
    return s.runProgram(
        {"/usr/bin/script", "-qec",
         "env SHELL=./myshell " + Session::program() + " --headless --script session.txt",
         "/dev/null"});
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// One copy of the program opens books.vcd and runs the command shell, which runs a second copy
// on `second` (its exit status into second-status.txt, its errors.log kept as
// second-errors.log) and then the shell lines `afterwards`. Answers "pid N" of the first copy.
std::string runBesideFirstCopy(Session& s, const std::string& second,
                               const std::string& afterwards = "") {
    s.write("second.txt", second);
    const std::string shell =
        "#!/bin/sh\n"
        "echo $PPID > holder.txt\n" +
        Session::program() +
        " --headless --script second.txt > second-out.txt 2>&1\n"
        "echo $? > second-status.txt\n"
        "cp errors.log second-errors.log\n" +
        afterwards;
    const auto r =
        runWithShell(s, "key Ctrl+O\n" + fileName("books") + "key F4\nkey Ctrl+Q\n", shell);
    EXPECT_EQ(r.status, 0) << r.out;
    return "pid " + trimmed(s.read("holder.txt"));
}

// While one copy of the program has the file open, a second copy is told who has it and opens
// it read-only; its Save asks for another name and leaves the file alone. The tool's import
// waits, then fails naming the program, and writes nothing.
TEST(OtherWriters, SecondCopyIsToldWhoHasTheFileAndSavesElsewhere) {
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
    Session s;
    s.importCash("books.vcd", "2003-12-05,1,10,,First\n");
    const std::string before = s.read("books.vcd");
    s.write("more.csv", "date,code,income,expense,text\n2003-12-07,1,1,,Imported\n");
    const std::string holder =
        runBesideFirstCopy(s,
                           "key Ctrl+O\n" + fileName("books") + "screenshot in-use.png\n" + kYes +
                               "key F5\n" + cashRow("06.12.2003", "2", "", "5", "Second") +
                               "key Ctrl+S\n" + kYes + fileName("copy") + "key Ctrl+Q\n",
                           Session::tool() +
                               " import more.csv --into books.vcd --sheet cash"
                               " > import-out.txt 2> import-err.txt\n"
                               "echo $? > import-status.txt\n");
    ASSERT_NE(holder, "pid ");

    EXPECT_EQ(trimmed(s.read("second-status.txt")), "0") << s.read("second-out.txt");
    const std::string log = s.read("second-errors.log");
    EXPECT_NE(log.find("books.vcd is in use by"), std::string::npos) << log;
    EXPECT_NE(log.find(holder), std::string::npos) << log;
    EXPECT_NE(log.find("books.vcd opened read-only"), std::string::npos) << log;
    // Save said why it asked for another name.
    EXPECT_NE(log.find("openSave(): books.vcd is in use by"), std::string::npos) << log;
    EXPECT_EQ(s.exportRows("copy.vcd", "cash"),
              (Rows{"2003-12-05,1,10,,First", "2003-12-06,2,,5,Second"}));

    EXPECT_EQ(trimmed(s.read("import-status.txt")), "1");
    const std::string err = s.read("import-err.txt");
    EXPECT_NE(err.find("in use by"), std::string::npos) << err;
    EXPECT_NE(err.find(holder), std::string::npos) << err;
    EXPECT_NE(err.find("vellicor)"), std::string::npos) << err;

    EXPECT_EQ(s.read("books.vcd"), before);
    EXPECT_FALSE(s.exists(".books.vcd.lock")) << "the program let go of its file at the end";
}

// Save as onto the file another program has, in the copy that opened it read-only: after
// "Replace it?" the user is told who has the file and asked for another name, with the name
// typed still in the field, so that a letter more names the new file.
TEST(OtherWriters, SaveAsOntoTheFileInUseSaysWhoHasItAndKeepsTheName) {
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
    Session s;
    s.importCash("books.vcd", "2003-12-05,1,10,,First\n");
    const std::string before = s.read("books.vcd");
    const std::string holder = runBesideFirstCopy(
        s, "key Ctrl+O\n" + fileName("books") + kYes + "key F5\n" +
               cashRow("06.12.2003", "2", "", "5", "Second") + "key F12\n" + fileName("books") +
               "screenshot replace.png\n" + kYes + "screenshot in-use.png\n" + kYes +
               "type 2\nkey Enter\n" + "key Ctrl+Q\n");
    ASSERT_NE(holder, "pid ");
    const std::string log = s.read("second-errors.log");
    const size_t told = log.find("openSave(): books.vcd is in use by");
    ASSERT_NE(told, std::string::npos) << log;
    EXPECT_NE(log.find(holder, told), std::string::npos) << log;
    EXPECT_EQ(s.exportRows("books2.vcd", "cash"),
              (Rows{"2003-12-05,1,10,,First", "2003-12-06,2,,5,Second"}));
    EXPECT_EQ(s.read("books.vcd"), before);
    // The question of who has the file is a box of its own over the replace question's place.
    const Picture replace = s.picture("replace.png"), inUse = s.picture("in-use.png");
    ASSERT_TRUE(replace.loaded() && inUse.loaded());
    EXPECT_GT(replace.differences(inUse), 500);
}

// A file changed on disk since the program read it is not replaced without asking: No keeps
// the other program's version, Yes replaces it (and keeps it as NAME~).
TEST(OtherWriters, FileChangedOnDiskIsNotReplacedWithoutAsking) {
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
    Session s;
    s.importCash("other.vcd", "2003-12-09,4,99,,Written by another program\n");
    s.importCash("books.vcd", "2003-12-05,1,10,,First\n");
    const std::string other = s.read("other.vcd");
    // The first shell writes the other version in place, as a program that ignores the lock
    // would; the second keeps what the file holds after the answer No.
    const std::string shell =
        "#!/bin/sh\n"
        "if [ -e changed ]; then cp books.vcd after-no.vcd; exit 0; fi\n"
        "cp other.vcd books.vcd\n"
        ": > changed\n";
    const auto r = runWithShell(s,
                                "key Ctrl+O\n" + fileName("books") + "key F4\nkey F5\n" +
                                    cashRow("06.12.2003", "2", "", "5", "Mine") +
                                    "key Ctrl+S\nscreenshot changed.png\n" + kNo +
                                    "key F4\nkey Ctrl+S\n" + kYes + "key Ctrl+Q\n",
                                shell);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(s.exists("after-no.vcd"));
    EXPECT_EQ(s.read("after-no.vcd"), other) << "No replaced the file";
    EXPECT_EQ(s.exportRows("books.vcd", "cash"),
              (Rows{"2003-12-05,1,10,,First", "2003-12-06,2,,5,Mine"}));
    EXPECT_EQ(s.read("books.vcd~"), other);
    EXPECT_TRUE(s.logHas("books.vcd changed on disk since it was read"));
}

// A file nobody may write is not replaced: the question offers Save as, and the data go
// there; the file and its mode stay.
TEST(OtherWriters, FileWithoutWritePermissionOffersSaveAs) {
    Session s;
    s.importCash("books.vcd", "2003-12-05,1,10,,First\n");
    const std::string before = s.read("books.vcd");
    ASSERT_EQ(::chmod(s.path("books.vcd").c_str(), 0444), 0);
    const auto r = s.run("key Ctrl+O\n" + fileName("books") + "key F5\n" +
                         cashRow("06.12.2003", "2", "", "5", "Mine") +
                         "key Ctrl+S\nscreenshot no-permission.png\n" + kYes + fileName("mine") +
                         "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("books.vcd"), before);
    struct stat st {};
    ASSERT_EQ(::stat(s.path("books.vcd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_FALSE(s.exists("books.vcd~"));
    EXPECT_EQ(s.exportRows("mine.vcd", "cash"),
              (Rows{"2003-12-05,1,10,,First", "2003-12-06,2,,5,Mine"}));
    EXPECT_TRUE(s.logHas("books.vcd has no write permission; not saved"));
}

// Opened and saved through a link: the file it stands for gets the entries and keeps its mode
// and group, the link stays a link, and the previous version is kept beside the file.
TEST(OtherWriters, FileOpenedThroughALinkIsSavedThroughIt) {
    Session s;
    std::filesystem::create_directories(s.path("real"));
    s.importCash("real/data.vcd", "2003-12-05,1,10,,First\n");
    std::filesystem::create_symlink("real/data.vcd", s.path("link.vcd"));
    const group* shared = ::getgrnam("users");
    if (shared == nullptr) shared = ::getgrnam("nogroup");
    const bool grouped = shared != nullptr && ::chown(s.path("real/data.vcd").c_str(),
                                                      static_cast<uid_t>(-1), shared->gr_gid) == 0;
    ASSERT_EQ(::chmod(s.path("real/data.vcd").c_str(), 0640), 0);
    const auto r = s.run("key Ctrl+O\n" + fileName("link") + "key F5\n" +
                         cashRow("06.12.2003", "2", "", "5", "Mine") + "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(s.path("link.vcd")));
    EXPECT_EQ(s.exportRows("real/data.vcd", "cash"),
              (Rows{"2003-12-05,1,10,,First", "2003-12-06,2,,5,Mine"}));
    EXPECT_EQ(s.exportRows("real/data.vcd~", "cash"), (Rows{"2003-12-05,1,10,,First"}));
    EXPECT_FALSE(s.exists("link.vcd~"));
    struct stat st {};
    ASSERT_EQ(::stat(s.path("real/data.vcd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (grouped) {
        EXPECT_EQ(st.st_gid, shared->gr_gid);
    } else {
        std::cout << "no second group to give the file: its group was not checked\n";
    }
}

}  // namespace other_writers_test
