/*
 * Turns the program's arguments into a CommandLine value and supplies the help and version texts.
 * The arguments are walked once, left to right, and the first one that cannot be accepted ends the
 * walk with an error. Help and version are just noted on the way and decided after it, so a bad
 * argument wins over both wherever it stands. Nothing is printed here: the caller acts on the
 * returned action.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "windows/AboutBox.h"

namespace {

// The usage text spells this limit out as 16, so the two have to change together.
constexpr int kMaxScale = 16;

// The number must use up the whole text: "2x" stops at the x, short of the end, "" and "+2" give
// an error code, and "17" is read but is over the limit. A refused text leaves scale as it was.
bool parseScale(const std::string& text, int& scale) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > kMaxScale) return false;
    scale = value;
    return true;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine result;
    auto fail = [&result](const std::string& why) {
        result.action = Action::Error;
        result.error = why;
        return result;
    };
    bool help = false;
    bool version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            result.options.headless = true;
        } else if (arg == "--fullscreen") {
            result.options.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--script" || arg == "--scale") {
            if (i + 1 >= args.size()) return fail(arg + " needs a value");
            // The next argument is taken as the value whatever it looks like: "--script
            // --headless" names a script file called --headless.
            const std::string& value = args[++i];
            if (arg == "--script") {
                if (value.empty()) return fail("--script needs a file name");
                result.options.scriptPath = value;
            } else if (!parseScale(value, result.options.scale)) {
                return fail("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                            ", not '" + value + "'");
            }
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Help goes before version, and both pass by the headless check, so "--headless --help" gives
    // the help and no error.
    if (help) {
        result.action = Action::Help;
    } else if (version) {
        result.action = Action::Version;
    } else if (result.options.headless && result.options.scriptPath.empty()) {
        return fail("--headless needs --script FILE");
    }
    return result;
}

std::string CommandLine::usage() {
    return "Usage: vellicor [--headless] [--script FILE] [--scale N] [--fullscreen] [--version] "
           "[--help]\n"
           "Personal accounting: bank account, cashbook, credit card and due dates.\n"
           "\n"
           "  --script FILE  take input from FILE before the user (with --headless: instead)\n"
           "  --headless     no window; needs --script\n"
           "  --scale N      window scale, 1 to 16 (default 2 where the desktop allows)\n"
           "  --fullscreen   start in full screen (Alt+Enter toggles it)\n"
           "  --version      show the version and end\n"
           "  --help         show this text and end\n"
           "\n"
           "Vellic.cfg, errors.log, printer.prn and the data files (.vcd) live in the current\n"
           "directory. language.dat, manual.en and the pictures are looked up in the current\n"
           "directory, then in $VELLICOR_DATA_DIR, then in the data folder installed or built\n"
           "with the program.\n";
}

std::string CommandLine::versionText() {
    return std::string("vellicor ") + AboutBox::versionNumber + " release build " +
           AboutBox::buildNumber + "\n";
}
