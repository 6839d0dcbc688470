// The lock of a data file, held and asked for by separate processes, as the program and the
// tool meet each other on one file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "format/FileLock.h"

namespace {

namespace fs = std::filesystem;

class FileLockTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / "vc_file_lock";
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "MONEY.vcd").string();
    }
    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    // A second process that takes the lock of `name` as "holder" and keeps it until it reads
    // a byte from its pipe (or is killed); returns once it holds the lock.
    void holdInChild(const std::string& name) {
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            FileLock lock;
            const char state = lock.acquire(name, "holder") == FileLock::State::Locked ? 'L' : 'F';
            (void)!::write(ready[1], &state, 1);
            char byte = 0;
            (void)!::read(go[0], &byte, 1);
            lock.release();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        release = go[1];
        char state = 0;
        ASSERT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(state, 'L') << "the child could not take the lock";
    }
    void letGo() {
        (void)!::write(release, "x", 1);
        ::close(release);
    }
    void reap() {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        child = -1;
    }

    fs::path dir;
    std::string path;
    pid_t child = -1;
    int release = -1;
};

TEST_F(FileLockTest, SecondProcessIsToldWhoHoldsTheLockAndGetsItOnceLetGo) {
    holdInChild(path);
    EXPECT_TRUE(fs::exists(FileLock::lockPathFor(path)));

    FileLock lock;
    EXPECT_EQ(lock.acquire(path, "second"), FileLock::State::Busy);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.holder().pid, child);
    EXPECT_EQ(lock.holder().program, "holder");
    EXPECT_FALSE(lock.holder().user.empty());
    EXPECT_FALSE(lock.holder().host.empty());
    const std::string told = lock.holder().describe();
    EXPECT_NE(told.find("pid " + std::to_string(child)), std::string::npos) << told;
    EXPECT_NE(told.find(lock.holder().host), std::string::npos) << told;

    // A short wait runs out while the holder keeps it; a longer one gets it once it lets go.
    EXPECT_EQ(lock.acquire(path, "second", 100), FileLock::State::Busy);
    letGo();
    EXPECT_EQ(lock.acquire(path, "second", 10000), FileLock::State::Locked);
    EXPECT_TRUE(lock.held());
    reap();
    lock.release();
    EXPECT_FALSE(fs::exists(FileLock::lockPathFor(path))) << "the lock file goes with the lock";
}

TEST_F(FileLockTest, CrashedHolderNeverBlocks) {
    holdInChild(path);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    reap();
    // Its lock file is still there, with its pid in it, but it is no lock any more.
    ASSERT_TRUE(fs::exists(FileLock::lockPathFor(path)));
    FileLock lock;
    EXPECT_EQ(lock.acquire(path, "after the crash"), FileLock::State::Locked);
}

TEST_F(FileLockTest, EveryNameOfTheFileSharesItsLock) {
    fs::create_directories(dir / "real");
    const std::string target = (dir / "real" / "data.vcd").string();
    std::ofstream(target) << "VCRDX";
    fs::create_symlink("real/data.vcd", dir / "link.vcd");
    EXPECT_EQ(FileLock::lockPathFor((dir / "link.vcd").string()),
              (dir / "real" / ".data.vcd.lock").string());

    holdInChild((dir / "link.vcd").string());
    FileLock lock;
    EXPECT_EQ(lock.acquire(target, "second"), FileLock::State::Busy);
    EXPECT_EQ(lock.holder().pid, child);
    letGo();
    reap();
}

TEST_F(FileLockTest, LinkPlantedAsTheLockFileIsNotFollowed) {
    // Someone puts a link where the lock file goes: taking the lock must not write (or make)
    // the file it points at.
    const std::string victim = (dir / "victim.txt").string();
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, FileLock::lockPathFor(path));
    FileLock lock;
    EXPECT_EQ(lock.acquire(path, "program"), FileLock::State::Failed);
    EXPECT_NE(lock.error(), 0);
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "precious");

    fs::remove(FileLock::lockPathFor(path));
    fs::create_symlink(dir / "absent.txt", FileLock::lockPathFor(path));
    EXPECT_EQ(lock.acquire(path, "program"), FileLock::State::Failed);
    EXPECT_FALSE(fs::exists(dir / "absent.txt"));
}

TEST_F(FileLockTest, MovedLockIsHeldOnceAndLetGoOnce) {
    FileLock first;
    ASSERT_EQ(first.acquire(path, "program"), FileLock::State::Locked);
    FileLock second(std::move(first));
    EXPECT_TRUE(second.held());
    EXPECT_FALSE(first.held());
    first.release();  // nothing: it holds nothing any more
    EXPECT_TRUE(fs::exists(FileLock::lockPathFor(path)));
    second.release();
    EXPECT_FALSE(fs::exists(FileLock::lockPathFor(path)));
}

}  // namespace
