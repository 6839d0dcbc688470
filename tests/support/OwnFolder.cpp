// Linked into every test program: before any test runs, the process gets a folder of its own,
// made fresh under the temporary folder, as its working folder and as the temporary folder of
// everything it starts (TMPDIR, and TEST_TMPDIR for testing::TempDir). CTest runs each test
// case as a process of its own and many at once; with this no two of them, nor two test runs
// of different builds or checkouts, ever share a file. The folder goes when the process ends,
// unless VELLICOR_E2E_KEEP asks to keep what the sessions left.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class OwnFolder {
public:
    OwnFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vellicor-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("vellicor tests: cannot make a folder of their own");
            return;
        }
        path = pattern;
        ::setenv("TMPDIR", path.c_str(), 1);
        ::setenv("TEST_TMPDIR", (path + "/").c_str(), 1);
        std::error_code ignored;
        std::filesystem::current_path(path, ignored);
    }
    ~OwnFolder() {
        if (path.empty() || std::getenv("VELLICOR_E2E_KEEP")) return;
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(path, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

private:
    std::string path;
};

const OwnFolder ownFolder;

}  // namespace
