// The builder of language.dat refuses a table that the program could not show: a text too
// long for its field, a character its code page lacks, a missing or doubled slot, a bad key.
// Its header of the slots' names refuses a name or slot given twice and a slot with no text.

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

// POSIX leaves this declaration to the program; run() hands it to posix_spawn so that the builder
// gets the environment of the tests.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Reads the shipped table afresh on each call, so a test can spoil its copy without touching the
// next case. A file that cannot be opened gives no lines.
std::vector<std::string> sourceLines() {
    std::ifstream in(std::string(VELLICOR_SOURCE_DIR) + "/data/language.tsv");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The index of the table line of a slot.
size_t lineOfSlot(const std::vector<std::string>& lines, int slot) {
    // The tab belongs to the prefix: without it, slot 4 would also match the line of slot 43.
    const std::string prefix = std::to_string(slot) + "\t";
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    // The size stands for "not found"; callers check it with ASSERT_LT or index through at(),
    // which throws.
    return lines.size();
}

// An empty column between two tabs is kept as an empty string, but a tab at the very end of the
// line adds no column.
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

// The status stays -1 when the builder could not be started or did not exit normally, so such a
// run matches neither the 0 nor the 1 that the tests expect.
struct BuildResult {
    int status = -1;
    std::string err;
    bool wrote = false;
};

// Gives each test its own directory, where build() and buildNames() write the input files and
// run() starts the builder as a separate process and collects its exit status, its error text and
// whether the output file appeared.
class LanguageBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("vellicor-langgen-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    BuildResult build(const std::vector<std::string>& lines) {
        const fs::path tsv = dir / "language.tsv", out = dir / "language.dat";
        write(tsv, lines);
        return run({tsv.string(), out.string()}, out);
    }

    // Builds the names header from the names lines and the shipped table, where the slot
    // `unusedSlot` (if any) is marked unused.
    BuildResult buildNames(const std::vector<std::string>& names, int unusedSlot = -1) {
        // The file names matter: the expected messages quote "language.tsv:" and "names.tsv:" with
        // a line number.
        const fs::path table = dir / "language.tsv", list = dir / "language-names.tsv",
                       out = dir / "TextSlots.h";
        std::vector<std::string> lines = sourceLines();
        if (unusedSlot >= 0) {
            const size_t at = lineOfSlot(lines, unusedSlot);
            std::vector<std::string> parts = splitTabs(lines.at(at));
            parts.at(1) = "unused";
            lines[at] = joinTabs(parts);
        }
        write(table, lines);
        write(list, names);
        return run({"--names", table.string(), list.string(), out.string()}, out);
    }

    // Writes one line per element, so index i becomes line i + 1 of the file, which the expected
    // line numbers rely on. The stream is closed on return, before the builder reads the file.
    static void write(const fs::path& file, const std::vector<std::string>& lines) {
        std::ofstream f(file);
        for (const std::string& l : lines) f << l << '\n';
    }

    BuildResult run(std::vector<std::string> args, const fs::path& out) {
        const fs::path err = dir / "err.txt";
        // Several cases share one directory; an output left by an earlier run would otherwise make
        // `wrote` true for a refused table.
        fs::remove(out);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the builder's standard error (descriptor 2) to a file, emptied on each run so that
        // no message of the case before can match.
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::string program = VELLICOR_LANGGEN;
        std::vector<char*> argv{program.data()};
        // The pointers lead into `args`, which is a copy of its own and must stay unchanged until
        // the process is started. The list has to end with a null pointer.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        BuildResult result;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // Waiting first makes sure that the messages and the output are complete before they
            // are looked at.
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream e(err);
        result.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
        result.wrote = fs::exists(out);
        return result;
    }

    fs::path dir;
};

TEST_F(LanguageBuilderTest, TheShippedTableBuilds) {
    const BuildResult run = build(sourceLines());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.wrote);
    // One record of 130 bytes for each slot from 0 to 183, 23920 bytes in all.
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
    // The three long texts are one character over their limits (31 against 30, 44 against 43, 49
    // against 48), so they pin the exact bounds. The Czech word is split into two literals because
    // its next letter, e, is a hex digit and would be read as part of \x99.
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
            // Makes sure that the columns up to the last key are there before one is replaced by
            // its index.
            ASSERT_EQ(parts.size(), 8u);
            parts[static_cast<size_t>(c.column)] = c.value;
            lines[at] = joinTabs(parts);
        }
        const BuildResult run = build(lines);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A removed line has no number to report, so the position is checked only where a column
        // was changed; at + 1 turns the index into a line number.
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
    // The copy goes to the end of the table, so the message has to point back to the first line of
    // the slot.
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
    // Record 7 starts at byte 7 * 130 = 910 with the English text, and the string ends at the
    // first zero byte. The quotes are gone, the blanks inside them kept.
    EXPECT_EQ(std::string(data.c_str() + 7 * 130), "  Imp ");
}

TEST_F(LanguageBuilderTest, TheShippedNamesBecomeConstants) {
    std::vector<std::string> names;
    std::ifstream in(std::string(VELLICOR_SOURCE_DIR) + "/data/language-names.tsv");
    for (std::string line; std::getline(in, line);) names.push_back(line);
    const BuildResult run = buildNames(names);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream header(dir / "TextSlots.h");
    const std::string text((std::istreambuf_iterator<char>(header)),
                           std::istreambuf_iterator<char>());
    // Slot 43 stands for an ordinary entry, slot 0 for the lowest number the table has.
    EXPECT_NE(text.find("inline constexpr int16_t kOk = 43;"), std::string::npos) << text;
    EXPECT_NE(text.find("inline constexpr int16_t kAboutItem = 0;"), std::string::npos) << text;
}

TEST_F(LanguageBuilderTest, FaultyNamesAreRefusedWithTheLineNamed) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        const char* message;
        // The default lets the cases that need no unused slot leave this out; buildNames() then
        // keeps the table as shipped.
        int unusedSlot = -1;
    };
    const Case cases[] = {
        {"name given twice",
         {"43\tkOk", "8\tkOk"},
         "names.tsv:2: kOk already names a slot on line 1"},
        {"slot named twice", {"43\tkOk", "43\tkAlsoOk"}, "names.tsv:2: slot 43 is already named"},
        {"slot outside the table", {"184\tkBeyond"}, "is not a number from 0 to 183"},
        {"name that is no constant", {"43\tok"}, "is not of the form kName"},
        {"name with a blank", {"43\tkO k"}, "is not of the form kName"},
        {"slot marked unused", {"12\tkCodeColumn"}, "names.tsv:1: slot 12 is unused in", 12},
        {"line without a name", {"43"}, "expected 2 tab-separated columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BuildResult run = buildNames(c.names, c.unusedSlot);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
