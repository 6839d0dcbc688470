// vellicor-tool import beside other writers of the same data file: other imports running at
// the same moment, a program that has the file open, links and files nobody may write.

#include <fcntl.h>
#include <sys/stat.h>

#include <set>

#include "ToolTestSupport.h"
#include "format/FileLock.h"

namespace {

// Starts the built tool with its output and errors going to files; the pid, or -1.
pid_t startTool(const std::vector<std::string>& args, const std::string& outFile,
                const std::string& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argv{VELLICOR_TOOL_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int exitStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string csvOfRow(int n) {
    return "date,code,income,expense,text\n2003-12-05,1," + std::to_string(n) + ",,Row " +
           std::to_string(n) + "\n";
}

// Forty imports into one file at once: each one either lands, and its row is in the file, or
// fails with a message that says why; nothing is left beside the file but its previous version.
TEST_F(ToolTest, ParallelImportsIntoOneFileAllLandOrFailClearly) {
    constexpr int kImports = 40;
    std::vector<pid_t> pids;
    for (int i = 0; i < kImports; ++i) {
        const std::string n = std::to_string(i);
        writeText(path(("in" + n + ".csv").c_str()), csvOfRow(i));
    }
    for (int i = 0; i < kImports; ++i) {
        const std::string n = std::to_string(i);
        pids.push_back(startTool({"import", path(("in" + n + ".csv").c_str()), "--into",
                                  path("books.vcd"), "--sheet", "cash"},
                                 path(("out" + n).c_str()), path(("err" + n).c_str())));
        ASSERT_GT(pids.back(), 0);
    }
    std::set<std::string> landed;
    int failures = 0;
    for (int i = 0; i < kImports; ++i) {
        const std::string n = std::to_string(i);
        const int status = exitStatus(pids[i]);
        const std::string err = fileText(path(("err" + n).c_str()));
        if (status == 0) {
            EXPECT_EQ(err, "");
            EXPECT_NE(fileText(path(("out" + n).c_str())).find("1 entry added"), std::string::npos);
            landed.insert("Row " + n);
        } else {
            ++failures;
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.find("in use by"), std::string::npos) << err;
        }
    }
    DataFile file;
    ASSERT_EQ(file.load(fileText(path("books.vcd"))), 1);
    EXPECT_TRUE(file.getProblems().empty());
    std::set<std::string> stored;
    for (const auto& entry : file.sheet(DataFile::Kind::Cash).entries) {
        stored.insert(entry->getDescription().data());
    }
    EXPECT_EQ(stored, landed) << failures << " imports failed";
    EXPECT_GT(landed.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path(".books.vcd.lock")));
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << item.path();
    }
}

// While another process holds the file (the program has it open), an import waits a short
// time, then fails naming the holder, and the file stays as it was.
TEST_F(ToolTest, ImportIntoAFileInUseFailsNamingTheHolder) {
    writeText(path("in.csv"), csvOfRow(1));
    ASSERT_EQ(
        runTool({"import", path("in.csv"), "--into", path("books.vcd"), "--sheet", "cash"}).status,
        0);
    const std::string before = fileText(path("books.vcd"));
    FileLock held;
    ASSERT_EQ(held.acquire(path("books.vcd"), "vellicor"), FileLock::State::Locked);
    const pid_t pid =
        startTool({"import", path("in.csv"), "--into", path("books.vcd"), "--sheet", "cash"},
                  path("out"), path("err"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(exitStatus(pid), 1);
    const std::string err = fileText(path("err"));
    EXPECT_NE(err.find("books.vcd: in use by"), std::string::npos) << err;
    EXPECT_NE(err.find("pid " + std::to_string(::getpid())), std::string::npos) << err;
    EXPECT_NE(err.find("vellicor"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing imported"), std::string::npos) << err;
    EXPECT_EQ(fileText(path("books.vcd")), before);

    // Once the program lets go, the import goes through.
    held.release();
    std::string output;
    EXPECT_EQ(runProgram({VELLICOR_TOOL_PROGRAM, "import", path("in.csv"), "--into",
                          path("books.vcd"), "--sheet", "cash"},
                         "", output),
              0);
}

// Importing through a link writes the file it stands for and keeps the link; a file nobody
// may write is not replaced.
TEST_F(ToolTest, ImportKeepsLinksAndRefusesAFileWithoutWritePermission) {
    std::filesystem::create_directories(dir / "real");
    writeText(path("in.csv"), csvOfRow(7));
    ASSERT_EQ(
        runTool({"import", path("in.csv"), "--into", path("real/data.vcd"), "--sheet", "cash"})
            .status,
        0);
    std::filesystem::create_symlink("real/data.vcd", dir / "link.vcd");
    ToolRun r = runTool({"import", path("in.csv"), "--into", path("link.vcd"), "--sheet", "cash"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.vcd"));
    DataFile file;
    ASSERT_EQ(file.load(fileText(path("real/data.vcd"))), 1);
    EXPECT_EQ(file.sheet(DataFile::Kind::Cash).entries.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(path("real/data.vcd~")));
    EXPECT_FALSE(std::filesystem::exists(path("link.vcd~")));

    ASSERT_EQ(::chmod(path("real/data.vcd").c_str(), 0444), 0);
    const std::string before = fileText(path("real/data.vcd"));
    r = runTool({"import", path("in.csv"), "--into", path("link.vcd"), "--sheet", "cash"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no write permission"), std::string::npos) << r.err;
    EXPECT_EQ(fileText(path("real/data.vcd")), before);
}

}  // namespace
