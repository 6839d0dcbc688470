/*
 * Checks that a LogCollector opened with target 2 sends std::cerr and std::clog to its file while
 * it lives and gives the error stream back afterwards. Each test enters a temporary directory,
 * installs a StreamCapture and then opens the collector in an inner block, so the collector is
 * gone before file and captured text are compared. The header holds the current date and time, so
 * headerLength() checks its shape and the tests compare what follows it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "foundation/Diagnostics.h"
#include "services/LogCollector.h"
#include "support/StreamCapture.h"

namespace {

// Length of the header that opens the log ("Loggin starting on: Monday, 05. January 2026 at
// 09:41" and the redirection line), or 0 when the text does not begin with one.
std::size_t headerLength(const std::string& text) {
    // Read position shared by the three lambdas below; a word that does not match leaves it where
    // it was.
    std::size_t at = 0;
    auto word = [&](const std::string& w) {
        if (text.compare(at, w.size(), w) != 0) return false;
        at += w.size();
        return true;
    };
    auto oneOf = [&](std::initializer_list<const char*> words) {
        for (const char* w : words) {
            if (word(w)) return true;
        }
        return false;
    };
    // A failure may leave the position after the digits already accepted, which does no harm
    // because the && chain below stops there and the result becomes 0.
    auto digits = [&](int n) {
        for (int i = 0; i < n; ++i, ++at) {
            if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
                return false;
            }
        }
        return true;
    };
    bool ok =
        word("Loggin starting on: ") &&
        oneOf({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}) &&
        word(", ") && digits(2) && word(". ") &&
        oneOf({"January", "February", "March", "April", "May", "June", "July", "August",
               "September", "October", "November", "December"}) &&
        word(" ") && digits(4) && word(" at ") && digits(2) && word(":") && digits(2) &&
        word("\n") &&
        word("LogCollector::redirectOutput(): Standard error redirected to this file\n");
    return ok ? at : 0;
}

}  // namespace

TEST(LogCollector, ErrorAndLogStreamsGoToTheFileBehindTheHeader) {
    TempDirectory temp;
    // Old content must be gone afterwards: left in front it would make headerLength() return 0,
    // left behind it would break the exact comparison.
    writeFile("errors.log", "diagnostics of the run before\n");
    // Has to exist before the collector, so that the buffer the collector finds and later puts
    // back is the capturing one; "after" is then seen in capture.errors().
    StreamCapture capture;
    {
        LogCollector log("errors.log", 2);
        std::cerr << "NavigateSheet::seekID(): Unable to read entry size" << std::endl;
        std::clog << "not to the terminal" << std::endl;
        // A line meant for both streams is written once.
        reportOnBothStreams("String::~String(): Already destroyed!");
    }
    // Afterwards the error stream has its old buffer again.
    std::cerr << "after" << std::endl;
    const std::string text = fileText("errors.log");
    const std::size_t length = headerLength(text);
    ASSERT_NE(length, 0u) << text;
    EXPECT_EQ(text.substr(length),
              "NavigateSheet::seekID(): Unable to read entry size\nnot to the terminal\n"
              "String::~String(): Already destroyed!\n");
    EXPECT_EQ(capture.logged(), "");
    EXPECT_EQ(capture.errors(), "after\n");
}

TEST(LogCollector, TargetZeroOnlyOpensTheFile) {
    TempDirectory temp;
    StreamCapture capture;
    {
        LogCollector log("quiet.log", 0);
        std::cerr << "still here" << std::endl;
    }
    EXPECT_EQ(capture.errors(), "still here\n");
    // The file is created but stays empty: with target 0 not even the header is written.
    EXPECT_TRUE(std::filesystem::exists("quiet.log"));
    EXPECT_EQ(fileText("quiet.log"), "");
}

TEST(LogCollector, MissingDirectoriesAreCreated) {
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case& c :
         std::vector<Case>{{"logs/errors.log", "logs/errors.log"},
                           {"logs\\dos\\errors.log", "logs/dos/errors.log"},
                           {"deep/er/still/errors.log", "deep/er/still/errors.log"}}) {
        SCOPED_TRACE(c.name);
        // A new directory per case, so folders made for one name cannot help the next.
        TempDirectory temp;
        StreamCapture capture;
        {
            LogCollector log(c.name, 2);
            std::cerr << "line" << std::endl;
        }
        ASSERT_TRUE(std::filesystem::is_regular_file(c.file));
        // "line\n" has 5 characters, so the header must account for everything before them.
        EXPECT_EQ(headerLength(fileText(c.file)), fileText(c.file).size() - 5);
        EXPECT_EQ(capture.errors().find("Unable to open"), std::string::npos);
    }
}

TEST(LogCollector, UnopenableFileIsReportedAndOutputLost) {
    TempDirectory temp;
    // A regular file stands where the path needs a directory, so plain/errors.log can be neither
    // created nor opened.
    writeFile("plain", "a file, not a directory");
    StreamCapture capture;
    {
        LogCollector log("plain/errors.log", 2);
        std::cerr << "lost" << std::endl;
    }
    EXPECT_NE(capture.errors().find("LogCollector::LogCollector(...) : Unable to open "
                                    "plain/errors.log\n"),
              std::string::npos);
    // Even without a usable file the collector takes over the error stream, so the line reaches
    // neither place.
    EXPECT_EQ(capture.errors().find("lost"), std::string::npos);
    // The error stream works again after the collector is gone.
    std::cerr << "back" << std::endl;
    EXPECT_NE(capture.errors().find("back\n"), std::string::npos);
    EXPECT_EQ(fileText("plain"), "a file, not a directory");
}
