// Reading a whole data file: only plain files are read, a file larger than any data file is
// refused before it is read, and a read that runs out of memory is told as such, never a part
// taken for the whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "format/DataFile.h"
#include "services/HeapBudget.h"

namespace {

class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vcreadf.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    std::filesystem::path folder;
};

// A pipe without a writer, a link to a device that never ends, a socket's kin: each is refused
// at once, without a read that would wait or fill memory for ever.
TEST_F(ReadFileTest, WhatIsNoPlainFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(path("pipe.vcd").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", path("zero.vcd"));
    for (const char* name : {"pipe.vcd", "zero.vcd"}) {
        SCOPED_TRACE(name);
        std::string got = "kept";
        errno = 0;
        EXPECT_FALSE(DataFile::readFile(path(name), got));
        EXPECT_EQ(errno, DataFile::notPlainFile);
        EXPECT_EQ(got, "kept");
        EXPECT_EQ(DataFile::readFailureText(errno), "not a plain file");
    }
}

// The largest file the layout allows: the identifier, four sheet records as large as their
// size fields allow, one more record of the largest size. One byte more is refused before
// anything is read (a sparse file, so the test writes nothing of that size).
TEST_F(ReadFileTest, FileLargerThanAnyDataFileIsRefusedBeforeItIsRead) {
    EXPECT_EQ(DataFile::largestFileSize,
              uint64_t{5} + 4 * (6 + uint64_t{2147483647}) + 6 + 2147483647);
    const std::string big = path("big.vcd");
    {
        const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "VCRDX", 5), 5);
        const int sized = ::ftruncate(fd, static_cast<off_t>(DataFile::largestFileSize + 1));
        ::close(fd);
        if (sized != 0) GTEST_SKIP() << "this filesystem cannot hold a sparse file that large";
    }
    const size_t before = heapBytesHeld();
    std::string got = "kept";
    errno = 0;
    EXPECT_FALSE(DataFile::readFile(big, got));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(got, "kept");
    EXPECT_LT(heapBytesHeld(), before + 4096) << "memory was taken for the file's bytes";
}

// A plain file read while allocations fail: either every byte or an out-of-memory failure.
TEST_F(ReadFileTest, ShortOfMemoryIsNeverReadCutShort) {
    std::string payload(200000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    const std::string file = path("f.vcd");
    std::ofstream(file, std::ios::binary) << payload;
    for (const bool forever : {false, true}) {
        for (size_t k = 1;; ++k) {
            SCOPED_TRACE(std::to_string(k) + (forever ? ",forever" : ""));
            std::string bytes;
            bytes.reserve(16);
            heapFailAllocation(k, forever);
            errno = 0;
            const bool read = DataFile::readFile(file, bytes);
            const int err = errno;
            const size_t failed = heapInjectedFailures();
            heapClearFailure();
            if (read) {
                EXPECT_TRUE(bytes == payload);
            } else {
                EXPECT_EQ(err, ENOMEM);
                EXPECT_TRUE(bytes.empty());
            }
            if (failed == 0) {
                EXPECT_TRUE(read);
                break;
            }
        }
    }
}

}  // namespace
