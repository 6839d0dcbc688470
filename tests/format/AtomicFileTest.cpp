/*
 * Drives saves of one file in a scratch folder and checks after each what the folder holds: the
 * data file, its backup and no stray temporary file. Failures are made by a fault injector that is
 * asked before the steps of a save and answers with an errno, or with 0 to let the step go on.
 * That injector is shared by the whole process, so it has to be cleared before a later save that
 * should succeed. The sweep of leftovers is tested against a real second process, which is forked
 * and held in the middle of its save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "FormatTestSupport.h"
#include "format/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    // A run that was stopped early may have left files here; the tests count the folder's entries,
    // so it must start empty.
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / "vc_atomic_file";
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "MONEY.vcd").string();
    }
    void TearDown() override {
        // A test may end with its injector still set, as BackupKeepsTheReplacedContents does;
        // without this the saves of the next test would fail.
        AtomicFile::setFaultInjector(nullptr);
        fs::remove_all(dir);
    }

    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts each entry, hidden ones too, so a temporary file left behind shows up as one too
    // many.
    size_t filesInDir() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
    std::string path;
};

TEST_F(AtomicFileTest, WritesNewAndReplacesOldContents) {
    AtomicFile file(path);
    ASSERT_EQ(file.write("first"), 0);
    EXPECT_EQ(contents(), "first");
    // The length is given because a plain literal would end at the zero byte, after three
    // characters.
    ASSERT_EQ(file.write(std::string("sec\0nd", 6)), 0);
    EXPECT_EQ(contents(), std::string("sec\0nd", 6));
    // Going from six bytes to none shows that the old contents are replaced, not written over from
    // the start.
    ASSERT_EQ(file.write(""), 0);
    EXPECT_EQ(contents(), "");
    EXPECT_EQ(file.errorText(), "");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheReplacedFile) {
    ASSERT_EQ(AtomicFile(path).write("old"), 0);
    // This is mode 0640; the save puts a new file under the name, so the mode has to be carried
    // over to it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(AtomicFile(path).write("new"), 0);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Whichever step before the rename fails, the old file stays exactly as it was and no temporary
// file is left; the failure is reported with the injected errno and never retried.
TEST_F(AtomicFileTest, FailedStepKeepsTheOldFile) {
    using Step = AtomicFile::Step;
    // Backup, Link and FolderFsync are left out, since they have tests of their own: the first two
    // come up only with a backup path, the last after the rename.
    const Step steps[] = {Step::Open,  Step::Write, Step::Flush,
                          Step::Fsync, Step::Close, Step::Rename};
    const int errors[] = {ENOSPC, EIO};
    for (Step step : steps) {
        for (int err : errors) {
            SCOPED_TRACE(AtomicFile::stepName(step));
            ASSERT_EQ(AtomicFile(path).write("old contents"), 0);
            // Counts how often the failing step is tried in one save, so a silent retry would give
            // 2.
            int calls = 0;
            AtomicFile::setFaultInjector([&](Step s) {
                if (s == step) ++calls;
                return s == step ? err : 0;
            });
            ErrorCapture log;
            AtomicFile file(path);
            EXPECT_EQ(file.write("new contents that never land"), err);
            // Must come before the next round, whose first save of "old contents" has to succeed.
            AtomicFile::setFaultInjector(nullptr);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(file.failedStep(), step);
            EXPECT_EQ(contents(), "old contents");
            EXPECT_EQ(filesInDir(), 1u);
            EXPECT_NE(log.text().find(path), std::string::npos);
            // The log holds the error text once and nothing else, so one failed save gives one
            // line.
            EXPECT_EQ(log.text(), file.errorText() + "\n");
        }
    }
}

// After the rename the new contents are in place; a failed folder sync is still a failed save.
TEST_F(AtomicFileTest, FailedFolderSyncIsReportedAfterTheRename) {
    ASSERT_EQ(AtomicFile(path).write("old"), 0);
    AtomicFile::setFaultInjector(
        [](AtomicFile::Step s) { return s == AtomicFile::Step::FolderFsync ? EIO : 0; });
    ErrorCapture log;
    AtomicFile file(path);
    EXPECT_EQ(file.write("new"), EIO);
    // A nonzero result alone does not mean that the old file is still there; the failed step tells
    // this case from the earlier ones.
    EXPECT_EQ(file.failedStep(), AtomicFile::Step::FolderFsync);
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(AtomicFileTest, BackupKeepsTheReplacedContents) {
    const std::string backup = path + "~";
    AtomicFile file(path);
    file.setBackupPath(backup);
    ASSERT_EQ(file.write("one"), 0);
    EXPECT_FALSE(fs::exists(backup));  // nothing to keep yet
    ASSERT_EQ(file.write("two"), 0);
    EXPECT_EQ(contents(), "two");
    // After the third save the backup has moved on from "one" to "two": one earlier version is
    // kept, so the folder stays at two files.
    ASSERT_EQ(file.write("three"), 0);
    EXPECT_EQ(contents(), "three");
    std::ifstream in(backup, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "two");
    EXPECT_EQ(filesInDir(), 2u);

    // A backup that cannot be made fails the save before the old file is touched.
    AtomicFile::setFaultInjector(
        [](AtomicFile::Step s) { return s == AtomicFile::Step::Backup ? ENOSPC : 0; });
    ErrorCapture log;
    EXPECT_EQ(file.write("four"), ENOSPC);
    EXPECT_EQ(file.failedStep(), AtomicFile::Step::Backup);
    EXPECT_EQ(contents(), "three");
    EXPECT_EQ(filesInDir(), 2u);
}

std::string fileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two names with the same inode number in one folder are hard links to one file, while a copy has
// a number of its own.
ino_t inodeOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
    return st.st_ino;
}

TEST_F(AtomicFileTest, BackupIsTheReplacedFileItself) {
    const std::string backup = path + "~";
    ASSERT_EQ(AtomicFile(path).write("one"), 0);
    // Taken before the save, because afterwards the path names a new file and the old one can be
    // reached only through the backup.
    const ino_t old = inodeOf(path);
    AtomicFile file(path);
    file.setBackupPath(backup);
    ASSERT_EQ(file.write("two"), 0);
    EXPECT_EQ(inodeOf(backup), old) << "kept by a second name, not copied";
    EXPECT_EQ(fileText(backup), "one");
    EXPECT_EQ(contents(), "two");
    EXPECT_EQ(filesInDir(), 2u);
}

TEST_F(AtomicFileTest, RefusedLinkKeepsACopyInstead) {
    const std::string backup = path + "~";
    // These errors say that a hard link cannot be had here, such as EXDEV across file systems or
    // EMLINK at the limit of links. The save then falls back to a copy and still succeeds.
    for (int err : {EXDEV, EPERM, EMLINK, ENOTSUP, ENOSYS}) {
        SCOPED_TRACE(std::strerror(err));
        // From the second round on a backup is already there, so the copy must also be able to
        // take the place of an older one.
        ASSERT_EQ(AtomicFile(path).write("old"), 0);
        const ino_t old = inodeOf(path);
        std::vector<AtomicFile::Step> seen;
        AtomicFile::setFaultInjector([err, &seen](AtomicFile::Step s) {
            seen.push_back(s);
            return s == AtomicFile::Step::Link ? err : 0;
        });
        AtomicFile file(path);
        file.setBackupPath(backup);
        EXPECT_EQ(file.write("new"), 0);
        AtomicFile::setFaultInjector(nullptr);
        EXPECT_EQ(file.errorText(), "");
        // The link is tried once; its refusal leads to the copy and not to another attempt.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), AtomicFile::Step::Link), 1);
        EXPECT_EQ(contents(), "new");
        EXPECT_EQ(fileText(backup), "old");
        EXPECT_NE(inodeOf(backup), old) << "a copy of its own";
        EXPECT_EQ(filesInDir(), 2u);
    }
}

TEST_F(AtomicFileTest, FailedLinkFailsTheSaveAndKeepsTheOlderCopy) {
    const std::string backup = path + "~";
    // Unlike a refused link, these errors fail the save: no copy is tried, and both the data file
    // and the older backup keep their contents.
    for (int err : {EIO, ENOSPC, EROFS, EACCES}) {
        SCOPED_TRACE(std::strerror(err));
        ASSERT_EQ(AtomicFile(path).write("old"), 0);
        ASSERT_EQ(AtomicFile(backup).write("older"), 0);
        AtomicFile::setFaultInjector(
            [err](AtomicFile::Step s) { return s == AtomicFile::Step::Link ? err : 0; });
        ErrorCapture log;
        AtomicFile file(path);
        file.setBackupPath(backup);
        EXPECT_EQ(file.write("new"), err);
        AtomicFile::setFaultInjector(nullptr);
        EXPECT_EQ(file.failedStep(), AtomicFile::Step::Link);
        EXPECT_NE(file.errorText().find(std::strerror(err)), std::string::npos);
        EXPECT_EQ(contents(), "old");
        EXPECT_EQ(fileText(backup), "older");
        EXPECT_EQ(filesInDir(), 2u);
    }
}

TEST_F(AtomicFileTest, BackupThatIsAlreadyANameOfTheFileLeavesNothingBehind) {
    // A save whose rename failed after the link leaves the backup as a second name of the
    // data file; the next save still ends with the previous version as the backup, and the
    // temporary name of the link goes.
    const std::string backup = path + "~";
    ASSERT_EQ(AtomicFile(path).write("same"), 0);
    // Renaming one name onto another name of the same file does nothing and reports success, so a
    // temporary link moved onto this backup would stay in the folder. The count of two at the end
    // shows that it is gone.
    ASSERT_EQ(::link(path.c_str(), backup.c_str()), 0);
    AtomicFile file(path);
    file.setBackupPath(backup);
    EXPECT_EQ(file.write("next"), 0);
    EXPECT_EQ(contents(), "next");
    EXPECT_EQ(fileText(backup), "same");
    EXPECT_EQ(filesInDir(), 2u);
}

TEST_F(AtomicFileTest, MissingFolderFailsWithoutCreatingAnything) {
    ErrorCapture log;
    AtomicFile file((dir / "absent" / "MONEY.vcd").string());
    EXPECT_EQ(file.write("x"), ENOENT);
    EXPECT_EQ(file.failedStep(), AtomicFile::Step::Open);
    // The missing folder is not made on the way either.
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(AtomicFileTest, NameWithoutFolderWritesIntoTheCurrentFolder) {
    // The current folder belongs to the whole process, so it is put back before the checks. The
    // save uses EXPECT, since a failed ASSERT would return and leave later tests in the wrong
    // folder.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(AtomicFile("here.vcd").write("x"), 0);
    fs::current_path(old);
    EXPECT_TRUE(fs::exists(dir / "here.vcd"));
    EXPECT_EQ(filesInDir(), 1u);
}

// Temporary files of the file in the folder.
std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        // Finding the prefix with rfind at position 0 means that the name starts with it; the
        // leading dot keeps MONEY.vcd and its backup out.
        if (name.rfind(".MONEY.vcd", 0) == 0 && name.find(".tmp") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// A save in a second process that stops in the middle of writing its temporary file until
// the test lets it go on (or kills it), as a slow or crashed save of another program would.
struct StalledSave {
    // Above 0 while there is a child to be waited for, and -1 before the start and after finish()
    // or kill().
    pid_t pid = -1;
    // The writing end of the pipe on which the child waits for leave to go on.
    int go = -1;

    // Returns once the child stands at its Write step, with the temporary file already made. The
    // ready pipe carries the child's signal to the parent, the resume pipe the answer back.
    bool start(const std::string& path) {
        int ready[2], resume[2];
        if (::pipe(ready) != 0 || ::pipe(resume) != 0) return false;
        pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::close(ready[0]);
            ::close(resume[1]);
            // Set after the fork, so it acts in the child alone and the parent's saves run freely.
            // It may capture the pipes by reference, as the child leaves through _exit and never
            // returns from here.
            AtomicFile::setFaultInjector([&](AtomicFile::Step step) {
                if (step == AtomicFile::Step::Write) {
                    (void)!::write(ready[1], "w", 1);
                    // The read blocks until finish() sends its byte or the parent's end of the
                    // pipe is closed.
                    char byte = 0;
                    (void)!::read(resume[0], &byte, 1);
                }
                return 0;
            });
            ::_exit(AtomicFile(path).write("from the second process") == 0 ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(resume[0]);
        go = resume[1];
        char byte = 0;
        // A child that ends before its Write step gives end of file, hence 0 and false. This works
        // only because the parent has closed its own writing end first.
        const bool stalled = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return stalled;
    }
    // The exit status of the save once it could go on.
    int finish() {
        (void)!::write(go, "g", 1);
        ::close(go);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        // 128 stands for a child ended by a signal, apart from the 0 and 1 it exits with itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    // SIGKILL gives the child no chance to clean up, so its temporary file stays, as after a
    // crash. Waiting for it ensures the process is gone before a sweep looks at the file.
    void kill() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(go);
        pid = -1;
    }
    ~StalledSave() {
        // Reached when a failed ASSERT leaves the test early. The check matters, because a pid of
        // -1 would send the signal to every process this user may signal.
        if (pid > 0) kill();
    }
};

// The sweep of leftovers takes only what no running save holds: a save of this process (and
// its own sweep) leaves another process's temporary file alone, which then completes; the
// temporary file of a save that was killed goes at the next sweep.
TEST_F(AtomicFileTest, SweepLeavesTheTemporaryFileOfARunningSave) {
    ASSERT_EQ(AtomicFile(path).write("old"), 0);
    StalledSave other;
    ASSERT_TRUE(other.start(path));
    ASSERT_EQ(temporaryFiles(dir).size(), 1u);

    EXPECT_EQ(AtomicFile::removeLeftovers(path), 0);
    // This save runs from start to end while the other one stands still. The other then renames
    // its file over the result, so the last rename decides the contents.
    ASSERT_EQ(AtomicFile(path).write("from this process"), 0);
    EXPECT_EQ(contents(), "from this process");
    EXPECT_EQ(temporaryFiles(dir).size(), 1u) << "the running save's file was taken";
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(contents(), "from the second process");
    EXPECT_TRUE(temporaryFiles(dir).empty());

    StalledSave crashed;
    ASSERT_TRUE(crashed.start(path));
    crashed.kill();
    ASSERT_EQ(temporaryFiles(dir).size(), 1u);
    // The result is the number of files removed: 0 while the owner was running, 1 now that it is
    // dead.
    EXPECT_EQ(AtomicFile::removeLeftovers(path), 1);
    EXPECT_TRUE(temporaryFiles(dir).empty());
    EXPECT_EQ(contents(), "from the second process");
}

}  // namespace
