// A save killed (SIGKILL) at many points: at each step boundary of the atomic writer through
// its seam, for the program's save and the tool's, and at varying moments inside the real
// vellicor-tool while it writes a large file. Afterwards the file on disk is always the
// complete old or the complete new file, and what the killed save left behind is removed
// when the program starts again or the next save runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "ProgramHost.h"
#include "SafetySupport.h"
#include "format/AtomicFile.h"

namespace {

using Step = AtomicFile::Step;

// Runs `save` in a child process that kills itself right before the given step. Answers
// true when the child died by SIGKILL (false when the step never came).
bool killedBefore(Step step, const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFile::setFaultInjector([step](Step current) {
            if (current == step) ::raise(SIGKILL);
            return 0;
        });
        save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const Step everyStep[] = {Step::Open,   Step::Write, Step::Flush,  Step::Fsync,      Step::Close,
                          Step::Backup, Step::Link,  Step::Rename, Step::FolderFsync};

DataFile contents(uint32_t seed, int most) {
    DataFile file;
    RandomSheets(seed).fill(file, most);
    return file;
}

TEST(CrashDuringSaveTest, KilledAtEveryStepLeavesTheOldOrTheNewFile) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    const std::string oldBytes = bytesOf(contents(31, 6));
    const DataFile changed = contents(32, 8);
    const std::string newBytes = bytesOf(changed);

    struct Saver {
        const char* name;
        std::function<void()> save;
    };
    ProgramHost host;
    host.setFileName(String(path.c_str()));
    host.edit(newBytes);
    DocumentFiles files(host);
    const Saver savers[] = {
        {"program", [&] { files.openSave(); }},
        {"tool", [&] { changed.save(path, path + "~"); }},
    };
    for (const Saver& saver : savers) {
        for (Step step : everyStep) {
            SCOPED_TRACE(std::string(saver.name) + " killed before " + AtomicFile::stepName(step));
            writeBytes(path, oldBytes);
            ASSERT_TRUE(killedBefore(step, saver.save));
            const std::string onDisk = readBytes(path);
            // Up to the rename the old file stands; from the folder sync on, the new one.
            const bool renamed = step == Step::FolderFsync;
            EXPECT_EQ(onDisk, renamed ? newBytes : oldBytes);
            const bool tempWritten = step != Step::Open;
            const bool tempLeft = tempWritten && !renamed;
            EXPECT_EQ(folder.leftovers().size(), tempLeft ? 1u : 0u);
            // The program starting again clears what the killed save left.
            EXPECT_EQ(AtomicFile::removeLeftovers(path), tempLeft ? 1 : 0);
            EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
        }
    }
}

TEST(CrashDuringSaveTest, NextSaveRemovesWhatAKilledSaveLeft) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    const std::string oldBytes = bytesOf(contents(33, 4));
    const DataFile changed = contents(34, 4);
    writeBytes(path, oldBytes);
    ASSERT_TRUE(killedBefore(Step::Rename, [&] { changed.save(path, path + "~"); }));
    EXPECT_EQ(folder.leftovers().size(), 1u);
    // A file that only looks alike stays: another name, or not the writer's pattern.
    writeBytes(folder.file(".money.vcd.tmp"), "x");
    writeBytes(folder.file(".other.vcd.tmpABCDEF"), "x");
    EXPECT_EQ(changed.save(path), 0);
    EXPECT_EQ(readBytes(path), bytesOf(changed));
    EXPECT_EQ(folder.leftovers(),
              (std::vector<std::string>{".money.vcd.tmp", ".other.vcd.tmpABCDEF"}));
}

TEST(CrashDuringSaveTest, OpeningTheFileRemovesWhatAKilledSaveLeft) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    const std::string oldBytes = bytesOf(contents(35, 4));
    const DataFile changed = contents(36, 4);
    ProgramHost host;
    host.setFileName(String(path.c_str()));
    host.edit(bytesOf(changed));
    DocumentFiles files(host);
    writeBytes(path, oldBytes);
    // A killed save leaves its temporary file, a killed copy of the replaced file its own.
    ASSERT_TRUE(killedBefore(Step::Rename, [&] { files.openSave(); }));
    writeBytes(folder.file(".money.vcd~.tmpQWERTY"), "part of a copy");
    // Files that only look alike stay: another name, or not the writer's pattern.
    writeBytes(folder.file(".money.vcd.tmp"), "x");
    writeBytes(folder.file(".other.vcd.tmpABCDEF"), "x");
    ASSERT_EQ(folder.leftovers().size(), 4u);

    // A file that is not a data file is refused and its folder left alone.
    const std::string notes = folder.file("notes.txt");
    writeBytes(notes, "shopping list");
    writeBytes(folder.file(".notes.txt.tmpABCDEF"), "x");
    EXPECT_EQ(files.openFile(String(notes.c_str())), 0);
    EXPECT_EQ(folder.leftovers().size(), 5u);

    ProgramHost reader;
    DocumentFiles opener(reader);
    ASSERT_EQ(opener.openFile(String(path.c_str())), 1);
    EXPECT_EQ(folder.leftovers(),
              (std::vector<std::string>{".money.vcd.tmp", ".notes.txt.tmpABCDEF",
                                        ".other.vcd.tmpABCDEF"}));
    // The open read the file that stood, untouched by the sweep.
    EXPECT_EQ(readBytes(path), oldBytes);
    std::string loaded;
    ASSERT_TRUE(reader.sheets.save(loaded));
    EXPECT_EQ(loaded, oldBytes);
}

TEST(CrashDuringSaveTest, ToolKilledAtVaryingMomentsNeverLeavesAPartFile) {
    ScratchFolder folder;
    const std::string path = folder.file("big.vcd");
    const std::string csv = folder.file("rows.csv");
    // Big enough that writing takes a while: a few thousand rows of long texts.
    std::string rows = "date,code,income,expense,text\n";
    for (int i = 0; i < 3000; ++i) {
        rows += "2003-12-" + std::to_string(1 + i % 28) + "," + std::to_string(i % 256) + "," +
                std::to_string(i) + ".25,," + std::string(200, static_cast<char>('a' + i % 26)) +
                "\n";
    }
    writeBytes(csv, rows);
    const std::string oldBytes = bytesOf(contents(35, 5));
    // The file the import makes when it is not disturbed.
    writeBytes(path, oldBytes);
    {
        const std::string command = std::string(VELLICOR_TOOL_PROGRAM) + " import '" + csv +
                                    "' --into '" + path + "' --sheet cash >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const std::string newBytes = readBytes(path);
    ASSERT_NE(newBytes, oldBytes);

    int sawOld = 0, sawNew = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        writeBytes(path, oldBytes);
        const pid_t child = ::fork();
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
            ::execl(VELLICOR_TOOL_PROGRAM, VELLICOR_TOOL_PROGRAM, "import", csv.c_str(), "--into",
                    path.c_str(), "--sheet", "cash", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Each attempt waits a little longer before the kill; the kill lands wherever the
        // tool happens to be, and the check below holds wherever that is.
        ::usleep(static_cast<useconds_t>(attempt * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string onDisk = readBytes(path);
        const bool isOld = onDisk == oldBytes;
        const bool isNew = onDisk == newBytes;
        EXPECT_TRUE(isOld || isNew) << "a file of " << onDisk.size() << " bytes";
        sawOld += isOld;
        sawNew += isNew;
        AtomicFile::removeLeftovers(path);
        EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
    }
    // Not an expectation on timing: only a note of what the kills met.
    std::cout << "killed imports left the old file " << sawOld << " times, the new one " << sawNew
              << " times\n";
}

}  // namespace
