/*
 * Checks where findDataFile looks for a name: first the current directory, then the directory in
 * $VELLICOR_DATA_DIR or, when that is unset or empty, the built one. A name found nowhere comes
 * back unchanged. The tests make a TempDirectory before they create files by relative names, and a
 * DataDirectory object holds the variable for its scope.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDirectory.h"
#include "services/DataFiles.h"

namespace {

// Sets or clears $VELLICOR_DATA_DIR for one test and puts the old value back.
class DataDirectory {
public:
    explicit DataDirectory(const char* value) {
        // The old value is copied, because a later setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv("VELLICOR_DATA_DIR")) saved = old, hadValue = true;
        if (value) {
            setenv("VELLICOR_DATA_DIR", value, 1);
        } else {
            unsetenv("VELLICOR_DATA_DIR");
        }
    }
    ~DataDirectory() {
        if (hadValue) {
            setenv("VELLICOR_DATA_DIR", saved.c_str(), 1);
        } else {
            unsetenv("VELLICOR_DATA_DIR");
        }
    }

private:
    std::string saved;
    // Tells a variable that was unset from one that was empty, which saved alone cannot.
    bool hadValue = false;
};

}  // namespace

TEST(FindDataFile, CurrentDirectoryThenDataDirectory) {
    TempDirectory temp;
    std::filesystem::create_directory("shared");
    writeFile("shared/manual.en", "from the data directory");
    const std::string shared = (temp.path / "shared").string();
    DataDirectory env(shared.c_str());

    EXPECT_EQ(findDataFile("manual.en"), shared + "/manual.en");
    writeFile("manual.en", "beside the user's files");
    // A hit in the current directory returns the bare name, without a path.
    EXPECT_EQ(findDataFile("manual.en"), "manual.en");
    // A directory of that name is not the file.
    std::filesystem::create_directory("image5.bmp");
    writeFile("shared/image5.bmp", "BM");
    EXPECT_EQ(findDataFile("image5.bmp"), shared + "/image5.bmp");
}

TEST(FindDataFile, SetDataDirectoryHidesTheBuiltOne) {
    TempDirectory temp;
    // language.dat may well exist in the built data directory; an empty folder must hide it.
    std::filesystem::create_directory("empty");
    const std::string empty = (temp.path / "empty").string();
    DataDirectory env(empty.c_str());
    EXPECT_EQ(findDataFile("language.dat"), "language.dat");
}

TEST(FindDataFile, UnsetFallsBackToTheBuiltDirectory) {
    TempDirectory temp;
    // The built directory is shared between runs, so the process number keeps parallel runs apart.
    const std::string name = "lookup-" + std::to_string(::getpid()) + ".tmp";
    const std::filesystem::path built = std::filesystem::path(VELLICOR_BUILD_DATA_DIR) / name;
    writeFile(built, "x");
    {
        DataDirectory env(nullptr);
        EXPECT_EQ(std::filesystem::path(findDataFile(name.c_str())), built);
        // Destroyed before env, so the variable goes back to unset and then to its first value.
        DataDirectory emptyValue("");
        EXPECT_EQ(std::filesystem::path(findDataFile(name.c_str())), built);
    }
    // The file lies outside the temporary directory and has to be removed by hand.
    std::filesystem::remove(built);
    DataDirectory env(nullptr);
    EXPECT_EQ(findDataFile(name.c_str()), name);
}

TEST(FindDataFile, RelativeSubPathsAndAbsolutePaths) {
    TempDirectory temp;
    std::filesystem::create_directories("shared/pictures");
    writeFile("shared/pictures/arrow.bmp", "BM");
    const std::string shared = (temp.path / "shared").string();
    DataDirectory env(shared.c_str());
    EXPECT_EQ(findDataFile("pictures/arrow.bmp"), shared + "/pictures/arrow.bmp");
    const std::string absolute = shared + "/pictures/arrow.bmp";
    EXPECT_EQ(findDataFile(absolute.c_str()), absolute);
    // An absolute path is not joined to the data directory, even when nothing exists there.
    EXPECT_EQ(findDataFile("/nowhere/arrow.bmp"), "/nowhere/arrow.bmp");
    EXPECT_EQ(findDataFile(""), "");
}
