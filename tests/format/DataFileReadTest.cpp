/*
 * Tests the reading of a whole file into a string: the contents come back byte for byte, and a
 * failed read leaves the string as it was. Each test gets a fresh folder from SetUp, which
 * TearDown removes with all that was written there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "format/DataFile.h"

namespace {

class DataFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes over the six X's in place, hence the writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "vcread.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string write(const char* name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path folder;
};

// Every byte comes back, zero bytes and bytes above 0x7F included, whatever the size.
TEST_F(DataFileRead, ReadsEveryByteOfAFile) {
    std::string large(300000, '\0');
    // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 256);
    for (const std::string& bytes : {std::string(), std::string("VCRDX"), large}) {
        const std::string path = write("f.vcd", bytes);
        // Old text must be replaced, even by an empty file.
        std::string got = "old";
        ASSERT_TRUE(DataFile::readFile(path, got));
        EXPECT_EQ(got, bytes);
    }
}

// Files that give a size of 0 but have contents (the kernel's files) are read to their end.
TEST_F(DataFileRead, FileWithoutATrueSizeIsReadToItsEnd) {
    std::string got;
    ASSERT_TRUE(DataFile::readFile("/proc/self/status", got));
    EXPECT_NE(got.find("Name:"), std::string::npos);
}

TEST_F(DataFileRead, MissingFileAndFolderAreRefused) {
    std::string got = "kept";
    EXPECT_FALSE(DataFile::readFile((folder / "none.vcd").string(), got));
    EXPECT_FALSE(DataFile::readFile(folder.string(), got));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(got, "kept");
}

}  // namespace
