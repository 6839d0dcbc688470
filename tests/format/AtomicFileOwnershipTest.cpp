// What a save keeps of the file it replaces besides its bytes: the link that names it, its
// mode, group and owner, and its refusal to be written.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "format/AtomicFile.h"
#include "support/StreamCapture.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileOwnershipTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / "vc_atomic_ownership";
        fs::remove_all(dir);
        fs::create_directories(dir / "real");
    }
    void TearDown() override {
        AtomicFile::setFaultInjector(nullptr);
        fs::remove_all(dir);
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    static std::string text(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static struct stat statOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st;
    }

    fs::path dir;
};

// A save under a link's name writes the file the link stands for, through a chain of links
// and relative ones, with its temporary file in that file's folder; the links stay links and
// the previous version is kept beside the file itself.
TEST_F(AtomicFileOwnershipTest, SaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    const std::string target = at("real/data.vcd");
    std::ofstream(target) << "old";
    fs::create_symlink("real/data.vcd", dir / "link.vcd");
    fs::create_symlink("link.vcd", dir / "second.vcd");
    EXPECT_EQ(AtomicFile::targetOf(at("second.vcd")), at("real/data.vcd"));
    EXPECT_EQ(AtomicFile::backupPathFor(at("second.vcd")), target + "~");

    bool temporaryBesideTarget = false;
    AtomicFile::setFaultInjector([&](AtomicFile::Step step) {
        if (step == AtomicFile::Step::Rename) {
            for (const auto& item : fs::directory_iterator(dir / "real")) {
                if (item.path().filename().string().rfind(".data.vcd.tmp", 0) == 0) {
                    temporaryBesideTarget = true;
                }
            }
        }
        return 0;
    });
    AtomicFile file(at("second.vcd"));
    file.setBackupPath(AtomicFile::backupPathFor(at("second.vcd")));
    ASSERT_EQ(file.write("new"), 0) << file.errorText();
    EXPECT_TRUE(temporaryBesideTarget);
    EXPECT_TRUE(fs::is_symlink(dir / "link.vcd"));
    EXPECT_TRUE(fs::is_symlink(dir / "second.vcd"));
    EXPECT_EQ(fs::read_symlink(dir / "link.vcd"), "real/data.vcd");
    EXPECT_EQ(text(target), "new");
    EXPECT_EQ(text(target + "~"), "old");
    EXPECT_FALSE(fs::exists(dir / "second.vcd~"));

    // A link to a file not made yet: the first save makes it where the link points.
    fs::create_symlink("real/fresh.vcd", dir / "fresh.vcd");
    ASSERT_EQ(AtomicFile(at("fresh.vcd")).write("first"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "fresh.vcd"));
    EXPECT_EQ(text(at("real/fresh.vcd")), "first");

    // A loop of links is refused, and stays as it was.
    fs::create_symlink("loop2.vcd", dir / "loop1.vcd");
    fs::create_symlink("loop1.vcd", dir / "loop2.vcd");
    ErrorCapture log;
    EXPECT_EQ(AtomicFile(at("loop1.vcd")).write("x"), ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir / "loop1.vcd"));
}

// A shared file (the family's group, mode 0660) stays the group's after a save, and as root
// its owner stays too.
TEST_F(AtomicFileOwnershipTest, SaveKeepsModeGroupAndOwner) {
    const std::string name = at("family.vcd");
    std::ofstream(name) << "old";
    const group* shared = ::getgrnam("users");
    if (shared == nullptr) shared = ::getgrnam("nogroup");
    if (shared == nullptr) GTEST_SKIP() << "no group users or nogroup on this machine";
    const gid_t gid = shared->gr_gid;
    if (::chown(name.c_str(), static_cast<uid_t>(-1), gid) != 0) {
        GTEST_SKIP() << "cannot give a file the group " << shared->gr_name << ": "
                     << std::strerror(errno);
    }
    ASSERT_EQ(::chmod(name.c_str(), 0660), 0);
    ASSERT_NE(statOf(name).st_gid, ::getegid()) << "the group must be another than ours";

    ASSERT_EQ(AtomicFile(name).write("new"), 0);
    EXPECT_EQ(text(name), "new");
    EXPECT_EQ(statOf(name).st_gid, gid);
    EXPECT_EQ(statOf(name).st_mode & 07777, 0660u);

    if (::geteuid() != 0) {
        GTEST_SKIP() << "keeping another user as the owner needs root";
    }
    const passwd* other = ::getpwnam("nobody");
    if (other == nullptr) GTEST_SKIP() << "no user nobody";
    ASSERT_EQ(::chown(name.c_str(), other->pw_uid, gid), 0);
    ASSERT_EQ(AtomicFile(name).write("newer"), 0);
    EXPECT_EQ(statOf(name).st_uid, other->pw_uid);
    EXPECT_EQ(statOf(name).st_gid, gid);
    EXPECT_EQ(statOf(name).st_mode & 07777, 0660u);
}

// A file nobody may write (mode 0444) is not replaced, as root neither, and nothing is left
// beside it; through a link the same.
TEST_F(AtomicFileOwnershipTest, FileWithoutWritePermissionIsNotReplaced) {
    const std::string name = at("locked.vcd");
    std::ofstream(name) << "kept";
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    fs::create_symlink("locked.vcd", dir / "link.vcd");
    EXPECT_EQ(AtomicFile::replaceable(name), EACCES);
    EXPECT_EQ(AtomicFile::replaceable(at("link.vcd")), EACCES);
    EXPECT_EQ(AtomicFile::replaceable(at("absent.vcd")), 0);
    for (const char* given : {"locked.vcd", "link.vcd"}) {
        SCOPED_TRACE(given);
        ErrorCapture log;
        AtomicFile file(at(given));
        EXPECT_EQ(file.write("replaced"), EACCES);
        EXPECT_NE(file.errorText().find("no write permission"), std::string::npos);
        EXPECT_EQ(text(name), "kept");
        EXPECT_EQ(statOf(name).st_mode & 07777, 0444u);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

}  // namespace
