// Each step of a save made to fail in turn, with a full disk and with an I/O error, through
// the atomic writer's seam, for the program's save and for the tool's import; and a save into
// a folder that cannot be written. Always: the previous file stays byte for byte and still
// loads, the failure is reported, the program's data stay marked modified, and no temporary
// file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ProgramHost.h"
#include "SafetySupport.h"
#include "VellicorTool.h"
#include "format/AtomicFile.h"

namespace {

using Step = AtomicFile::Step;

// Installs a fault injector for the life of the object; it also records the steps it saw.
class InjectedFault {
public:
    InjectedFault(Step failing, int err) {
        AtomicFile::setFaultInjector([this, failing, err](Step step) {
            seen.push_back(step);
            return step == failing ? err : 0;
        });
    }
    ~InjectedFault() { AtomicFile::setFaultInjector(nullptr); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    std::vector<Step> seen;
};

struct StepCase {
    Step step;
    const char* name;
};
// The steps before the rename: failing any of them must leave the old file in place.
const StepCase stepsBeforeRename[] = {
    {Step::Open, "open"},   {Step::Write, "write"},   {Step::Flush, "flush"},
    {Step::Fsync, "fsync"}, {Step::Close, "close"},   {Step::Backup, "backup"},
    {Step::Link, "link"},   {Step::Rename, "rename"},
};
const int errors[] = {ENOSPC, EIO};

class WriteFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldBytes = bytesOf(contents(21, 5));
        newBytes = bytesOf(contents(22, 7));
        ASSERT_NE(oldBytes, newBytes);
    }
    static DataFile contents(uint32_t seed, int most) {
        DataFile file;
        RandomSheets(seed).fill(file, most);
        return file;
    }
    // The file loads without a problem and holds exactly these bytes.
    static void expectIntact(const std::string& path, const std::string& bytes) {
        const std::string onDisk = readBytes(path);
        EXPECT_EQ(onDisk, bytes);
        DataFile file;
        EXPECT_EQ(file.load(onDisk), 1);
        EXPECT_TRUE(file.getProblems().empty());
    }

    ScratchFolder folder;
    std::string oldBytes;
    std::string newBytes;
};

TEST_F(WriteFailureTest, ProgramSaveKeepsThePreviousFileAtEveryFailedStep) {
    const std::string path = folder.file("money.vcd");
    for (const StepCase& c : stepsBeforeRename) {
        for (int err : errors) {
            SCOPED_TRACE(std::string(c.name) + " fails with " + std::strerror(err));
            writeBytes(path, oldBytes);
            writeBytes(path + "~", "an older copy");
            ProgramHost host;
            host.setFileName(String(path.c_str()));
            host.edit(newBytes);
            DocumentFiles files(host);
            ErrorCapture captured;
            int16_t result = 0;
            std::vector<Step> seen;
            {
                InjectedFault fault(c.step, err);
                result = files.openSave();
                seen = fault.seen;
            }
            EXPECT_EQ(result, 0);
            expectIntact(path, oldBytes);
            // The copy of the previous version is the older copy, or, once the backup step
            // has run, the previous file itself; never anything else.
            const std::string backup = readBytes(path + "~");
            EXPECT_TRUE(backup == "an older copy" || backup == oldBytes);
            EXPECT_NE(captured.text().find("Unable to open output file: " + path + " for writing"),
                      std::string::npos)
                << captured.text();
            EXPECT_NE(captured.text().find(std::strerror(err)), std::string::npos);
            EXPECT_EQ(host.sheets.isModified(), 1);
            EXPECT_EQ(host.boxes.size(), 1u) << "the failure is shown to the user";
            EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
            // The failed step was the last one tried: a failed sync is not followed by a
            // close and rename as if it had passed, and the save is not tried again.
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), c.step);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), Step::Open), 1);

            // Without the fault the same data are saved and the flags cleared.
            EXPECT_EQ(files.openSave(), 1);
            expectIntact(path, newBytes);
            EXPECT_EQ(readBytes(path + "~"), oldBytes);
            EXPECT_EQ(host.sheets.isModified(), 0);
        }
    }
}

TEST_F(WriteFailureTest, ProgramSaveReportsAFailedFolderSync) {
    // The rename has happened: the new file is complete, but not known to be durable, so the
    // save is not taken as done and the data stay marked modified.
    const std::string path = folder.file("money.vcd");
    writeBytes(path, oldBytes);
    ProgramHost host;
    host.setFileName(String(path.c_str()));
    host.edit(newBytes);
    DocumentFiles files(host);
    ErrorCapture captured;
    InjectedFault fault(Step::FolderFsync, EIO);
    EXPECT_EQ(files.openSave(), 0);
    expectIntact(path, newBytes);
    EXPECT_EQ(host.sheets.isModified(), 1);
    EXPECT_NE(captured.text().find(std::strerror(EIO)), std::string::npos);
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

TEST_F(WriteFailureTest, ToolImportKeepsThePreviousFileAtEveryFailedStep) {
    const std::string path = folder.file("money.vcd");
    const std::string csv = folder.file("rows.csv");
    writeBytes(csv, "due,date,amount,text\n2003-12-10,2003-12-01,-80,Phone bill\n");
    for (const StepCase& c : stepsBeforeRename) {
        for (int err : errors) {
            SCOPED_TRACE(std::string(c.name) + " fails with " + std::strerror(err));
            writeBytes(path, oldBytes);
            std::ostringstream out, errText;
            int status = 0;
            {
                InjectedFault fault(c.step, err);
                status = VellicorTool(out, errText)
                             .run({"import", csv, "--into", path, "--sheet", "due"});
            }
            EXPECT_EQ(status, 1);
            expectIntact(path, oldBytes);
            EXPECT_EQ(errText.str(), path + ": cannot write: " + std::strerror(err) + "\n");
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
        }
    }
}

// Makes a folder that no one may write into, root included: immutable where the file system
// allows it, else read-only by its permissions. Answers false when neither holds.
bool lockFolder(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    ::chmod(path.c_str(), 0555);
    const std::string probe = path + "/probe";
    int created = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (created < 0) return true;
    ::close(created);
    ::unlink(probe.c_str());
    return false;
}

void unlockFolder(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    ::chmod(path.c_str(), 0755);
}

TEST_F(WriteFailureTest, SaveIntoAFolderThatCannotBeWritten) {
    const std::string locked = folder.file("locked");
    std::filesystem::create_directory(locked);
    const std::string path = locked + "/money.vcd";
    writeBytes(path, oldBytes);
    if (!lockFolder(locked)) {
        unlockFolder(locked);
        GTEST_SKIP() << "this file system lets the user (root) write into any folder";
    }
    ProgramHost host;
    host.setFileName(String(path.c_str()));
    host.edit(newBytes);
    DocumentFiles files(host);
    int16_t result = 1;
    std::string text;
    {
        ErrorCapture captured;
        result = files.openSave();
        text = captured.text();
    }
    std::ostringstream out, errText;
    const std::string csv = folder.file("rows.csv");
    writeBytes(csv, "due,date,amount,text\n2003-12-10,2003-12-01,-80,Phone bill\n");
    const int status =
        VellicorTool(out, errText).run({"import", csv, "--into", path, "--sheet", "due"});
    const std::vector<std::string> inside = [&] {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(locked)) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }();
    unlockFolder(locked);

    EXPECT_EQ(result, 0);
    EXPECT_NE(text.find("Unable to open output file: " + path + " for writing"), std::string::npos)
        << text;
    EXPECT_EQ(host.sheets.isModified(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_NE(errText.str().find(path + ": cannot write: "), std::string::npos) << errText.str();
    expectIntact(path, oldBytes);
    EXPECT_EQ(inside, std::vector<std::string>{"money.vcd"});
}

}  // namespace
