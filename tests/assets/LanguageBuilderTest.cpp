// The builder of language.dat refuses a table that the program could not show: a text too
// long for its field, a character its code page lacks, a missing or doubled slot, a bad key.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> sourceLines() {
    std::ifstream in(std::string(VELLICOR_SOURCE_DIR) + "/data/language.tsv");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The index of the table line of a slot.
size_t lineOfSlot(const std::vector<std::string>& lines, int slot) {
    const std::string prefix = std::to_string(slot) + "\t";
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    return lines.size();
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '\t')) parts.push_back(part);
    return parts;
}

std::string joinTabs(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\t" : "") + parts[i];
    return out;
}

struct BuildResult {
    int status = -1;
    std::string err;
    bool wrote = false;
};

class LanguageBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("vellicor-langgen-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    BuildResult build(const std::vector<std::string>& lines) {
        const fs::path tsv = dir / "language.tsv", out = dir / "language.dat",
                       err = dir / "err.txt";
        {
            std::ofstream f(tsv);
            for (const std::string& l : lines) f << l << '\n';
        }
        fs::remove(out);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::string program = VELLICOR_LANGGEN, a1 = tsv.string(), a2 = out.string();
        char* argv[] = {program.data(), a1.data(), a2.data(), nullptr};
        pid_t pid = 0;
        BuildResult run;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream e(err);
        run.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
        run.wrote = fs::exists(out);
        return run;
    }

    fs::path dir;
};

TEST_F(LanguageBuilderTest, TheShippedTableBuilds) {
    const BuildResult run = build(sourceLines());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.wrote);
    EXPECT_EQ(fs::file_size(dir / "language.dat"), 184u * 130u);
}

TEST_F(LanguageBuilderTest, FaultyTablesAreRefusedWithTheLineNamed) {
    struct Case {
        const char* what;
        int slot;
        int column;  // 2 English, 3 Czech, 4 Spanish, 5.. keys; -1 removes the line
        std::string value;
        const char* message;
    };
    const Case cases[] = {
        {"English of 31 characters", 4, 2, std::string(31, 'x'), "its field holds 30"},
        {"Czech of 44 characters", 4, 3, std::string(44, 'x'), "its field holds 43"},
        {"Spanish of 49 characters", 4, 4, std::string(49, 'x'), "its field holds 48"},
        {"Czech letter in English", 4, 2,
         "P\xC5\x99"
         "ehled",
         "code page 437 lacks"},
        {"Spanish letter in Czech", 4, 3, "Espa\xC3\xB1ol", "code page 895 lacks"},
        {"Euro sign in Spanish", 4, 4, "\xE2\x82\xAC", "code page 437 lacks"},
        {"bad key", 4, 5, "Alt+O", "is not a hex code"},
        {"missing slot", 4, -1, "", "slot 4 is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = sourceLines();
        const size_t at = lineOfSlot(lines, c.slot);
        ASSERT_LT(at, lines.size());
        if (c.column < 0) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            std::vector<std::string> parts = splitTabs(lines[at]);
            ASSERT_EQ(parts.size(), 8u);
            parts[static_cast<size_t>(c.column)] = c.value;
            lines[at] = joinTabs(parts);
        }
        const BuildResult run = build(lines);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.column >= 0) {
            EXPECT_NE(run.err.find("language.tsv:" + std::to_string(at + 1) + ":"),
                      std::string::npos)
                << run.err;
        }
    }
}

TEST_F(LanguageBuilderTest, DoubledSlotIsRefused) {
    std::vector<std::string> lines = sourceLines();
    const size_t at = lineOfSlot(lines, 7);
    ASSERT_LT(at, lines.size());
    lines.push_back(lines[at]);
    const BuildResult run = build(lines);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("slot 7 is already on line " + std::to_string(at + 1)),
              std::string::npos)
        << run.err;
}

TEST_F(LanguageBuilderTest, QuotesKeepBlanksAtTheEnds) {
    std::vector<std::string> lines = sourceLines();
    const size_t at = lineOfSlot(lines, 7);
    std::vector<std::string> parts = splitTabs(lines[at]);
    parts[2] = "\"  Imp \"";
    lines[at] = joinTabs(parts);
    const BuildResult run = build(lines);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(dir / "language.dat", std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string(data.c_str() + 7 * 130), "  Imp ");
}

}  // namespace
