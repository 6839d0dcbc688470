/*
 * Runs one command per call: run() wraps runCommand(), which picks a command by the first
 * argument, and the command parses its options, works on a DataFile and returns ok, fileProblem or
 * badCommandLine. Mistakes on the command line are reported before the data file is loaded. The
 * export, balance, summary and chart load through loadFile() and still give their result when the
 * file has problems, which then go to err with a failing status. Data files are saved through
 * quietSave(), other output files go through writeOutput(). The import alone takes the file lock,
 * before it loads the data file, and keeps it until the save is done.
 */
#include "VellicorTool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>

#include "BalanceReport.h"
#include "ChartImage.h"
#include "ChartReport.h"
#include "SummaryReport.h"
#include "format/AtomicFile.h"
#include "format/DataFile.h"
#include "format/FileLock.h"
#include "format/RecoveryJournal.h"
#include "format/RepeatRule.h"
#include "format/SheetBytes.h"
#include "foundation/CodePage.h"
#include "import/DuplicateCheck.h"
#include "import/FieldText.h"
#include "import/ImportPreview.h"
#include "import/ImportRules.h"
#include "import/SheetExport.h"
#include "import/StatementBooking.h"
#include "import/StatementReader.h"

namespace {

const char* const toolHelp =
    "Usage: vellicor-tool COMMAND ARGUMENTS\n"
    "Works on Vellicor data files (.vcd) without the program's screen.\n"
    "\n"
    "Commands:\n"
    "  new FILE.vcd         make an empty data file (four empty sheets)\n"
    "  check FILE.vcd       list every problem that reading the file meets\n"
    "  export FILE.vcd      write the entries as JSON, CSV or a ledger journal\n"
    "  import STATEMENT     book a bank statement's new rows into a sheet\n"
    "  balance FILE.vcd     show the balance history of a sheet per period\n"
    "  summary FILE.vcd     total each code of the cashbook or credit card per period\n"
    "  chart FILE.vcd       draw the balance history or the summary as a PNG or SVG picture\n"
    "\n"
    "A file name without a \".\" gets \".vcd\" appended, as in the program.\n"
    "\"vellicor-tool COMMAND --help\" describes a command.\n"
    "Exit status: 0 success, 1 a file has problems, 2 bad command line.\n";

// Keyed by the command as typed. The commands fetch their text with at(), which throws for a key
// that is not there, so a new command needs an entry here as well as its branch in runCommand().
const std::map<std::string, const char*> commandHelp{
    {"new",
     "Usage: vellicor-tool new FILE.vcd\n"
     "Makes an empty data file: the identifier and four empty sheets (45 bytes).\n"
     "An existing file is not replaced.\n"},
    {"check",
     "Usage: vellicor-tool check FILE.vcd\n"
     "Reads every sheet as the program does and prints one line per problem: a missing sheet\n"
     "record, another version, an entry count the bytes do not hold, a size field that\n"
     "disagrees with the entries, a text record of count 0, bytes after the last record,\n"
     "an amount that is not a number or infinite, a date of month 0 or 13 or day 0.\n"
     "Exit status 0 when the file reads cleanly, else 1.\n"},
    {"export",
     "Usage: vellicor-tool export FILE.vcd [--format json|csv|ledger]\n"
     "                        [--sheet bank|cash|card|due] [--codepage 437|895] [-o OUT]\n"
     "                        [--force]\n"
     "Writes the entries to OUT (default: standard output).\n"
     "  --format    json (default, all sheets and the problems), csv (one sheet, needs\n"
     "              --sheet) or ledger (a journal for ledger; due dates as comments)\n"
     "  --sheet     only this sheet\n"
     "  --codepage  the code page of the texts: 437 or 895 (Kamenicky); default the one the\n"
     "              file records, else 437\n"
     "  -o OUT      a file is replaced in one step (a link keeps standing for it); a device\n"
     "              or a pipe is written to. A data file (the input, a .vcd name or a file\n"
     "              that starts as one) is not replaced unless --force is given.\n"
     "  --force     write OUT even when it is a data file\n"
     "CSV columns: bank date,number,text,withdrawal,deposit; cash and card\n"
     "date,code,income,expense,text; due due,date,amount,text.\n"
     "JSON and CSV give each date as stored, also one past the end of its month (2003-02-31).\n"
     "Ledger reads only calendar dates: such an entry is booked on the last day of its month\n"
     "(2003/02/28) and its stored date kept as a tag on the transaction (; recorded: "
     "31.2.2003).\n"},
    {"import",
     "Usage: vellicor-tool import STATEMENT --into FILE.vcd --sheet bank|cash|card|due\n"
     "                        [--format csv|ofx|camt053|qif] [--rules FILE] [--dry-run]\n"
     "                        [--codepage 437|895]\n"
     "Books the rows of a bank statement into a sheet, creating the data file when it does\n"
     "not exist. Rows the sheet already has are skipped: a row whose bank reference an entry\n"
     "was imported with, or, without a reference, a row with the date (within the rules'\n"
     "tolerance), amount and text of an entry not yet matched by another row.\n"
     "  --format    the statement's format; guessed from the content when not given\n"
     "  --rules     the bank's rules file: the CSV layout, codes and texts by pattern\n"
     "              (see data/import-rules/README.md)\n"
     "  --dry-run   list every row as new, duplicate or refused and write nothing\n"
     "  --codepage  the code page to store the texts in: 437 or 895 (Kamenicky); default\n"
     "              the one the data file's texts are in (437 when it records none)\n"
     "A CSV file without rules has a header row and the columns of export (UTF-8, dates as\n"
     "2003-12-05 or 5.12.2003, amounts with a decimal point; withdrawal, deposit, income and\n"
     "expense without a sign, the column gives the direction; the due sheet's amount is\n"
     "signed); when any of its rows is bad, each is reported with its line number and nothing\n"
     "is written. A statement read by rules, OFX, CAMT.053 or QIF books its good rows and\n"
     "lists each refused one with its line and the reason (exit status 1). The bank\n"
     "references are kept in the data file. The data file is replaced in one step; the file\n"
     "it replaces is kept as FILE.vcd~. A link is kept: the file it stands for is written.\n"
     "While the program (or another import) has the data file, the import waits up to 5\n"
     "seconds for it, then fails naming who has it; a dry run only reads it.\n"},
    {"balance",
     "Usage: vellicor-tool balance FILE.vcd [--sheet cash] [--period day|week|month|year]\n"
     "       vellicor-tool balance FILE.vcd --until YYYY-MM-DD [--sheet cash|bank]\n"
     "Shows the total of each period of a sheet (default: the cashbook, by month) and its\n"
     "change from the previous period in percent, as the balance history window does.\n"
     "With --until, the balances of the cashbook and the bank account on that day instead:\n"
     "what they hold up to it and every payment of the due dates up to it (each repeat of a\n"
     "repeating one and the overdue ones too), in the sheet it is paid into (the cashbook\n"
     "until another is chosen; the credit card's in neither).\n"},
    {"summary",
     "Usage: vellicor-tool summary FILE.vcd [--sheet cash|card|both] [--period month|year]\n"
     "                        [--from DATE] [--to DATE] [--format text|csv|json]\n"
     "Totals each code per month (default) or year, as the summary window does: the code's\n"
     "name, the count of its entries, its total and its share of the period's spending in\n"
     "percent, then a total line per period and one over all periods.\n"
     "  --sheet     cash (default), card or both together\n"
     "  --from/--to the first and last day counted (2003-12-05 or 5.12.2003)\n"
     "  --format    text (default), csv (with the income and expense parts) or json\n"},
    {"chart",
     "Usage: vellicor-tool chart FILE.vcd [--sheet bank|cash|card|both]\n"
     "                        [--period day|week|month|year] [--by code] -o OUT.png|OUT.svg\n"
     "Draws the chart of the statistics window: the income and expense of each period as\n"
     "bars and the running balance as a line (default: the cashbook by month), or with\n"
     "--by code the total of each code of the cashbook, the credit card or both. The\n"
     "picture is a PNG or, for a name ending in .svg, an SVG text; it is replaced in one\n"
     "step, and a data file is never written over.\n"},
};

// Options of a command: each known option takes one value, each flag none; the rest are
// positional.
struct Parsed {
    // In the order given; a lone "-" lands here too, since it is too short to count as an option.
    std::vector<std::string> positional;
    // The keys keep their dashes ("--sheet", "-o"). Callers ask count() first, because operator[]
    // on an option that was not given would add it with an empty value.
    std::map<std::string, std::string> options;
    std::set<std::string> flags;  // options without a value that were given
    bool help = false;
    // Empty when the whole command line was understood. Otherwise parsing stopped at the first
    // mistake, and the other members hold only what stood before it.
    std::string error;
};

// Parsing starts at args[1], as args[0] is the command itself. The commands look at help before
// error, so "export --help --bogus" still prints the help, while "export --bogus --help" stops at
// the unknown option with help unset and is a usage error.
Parsed parseOptions(const std::vector<std::string>& args, const std::set<std::string>& known,
                    const std::set<std::string>& flags = {}) {
    Parsed parsed;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (flags.count(a)) {
            parsed.flags.insert(a);
        } else if (known.count(a)) {
            if (i + 1 >= args.size()) {
                parsed.error = a + " needs a value";
                return parsed;
            }
            if (parsed.options.count(a)) {
                parsed.error = a + " is given twice";
                return parsed;
            }
            // The next argument is the value whatever it looks like: "-o -" stores "-", and
            // "--format --help" stores "--help" as the format instead of asking for help. The
            // increment keeps the loop from reading the value again as an argument of its own.
            parsed.options[a] = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            parsed.error = "unknown option " + a;
            return parsed;
        } else {
            parsed.positional.push_back(a);
        }
    }
    return parsed;
}

// The name has to match exactly, upper and lower case included. Nothing is reported here, so that
// each command can word the usage error with its own name.
std::optional<DataFile::Kind> kindOf(const std::string& name) {
    for (const auto& info : DataFile::sheetInfos) {
        if (name == info.name) return info.kind;
    }
    return std::nullopt;
}

// The order is that of DataFile::sheetInfos, and an export without --sheet hands it on as the
// order of its sheets.
std::vector<DataFile::Kind> allKinds() {
    std::vector<DataFile::Kind> kinds;
    for (const auto& info : DataFile::sheetInfos) kinds.push_back(info.kind);
    return kinds;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // Only ENOENT counts as absent. A stat that fails for another reason, such as a folder that
    // may not be searched, answers true: "new" then refuses instead of taking the name for free,
    // and the import goes on to a load that can report the reason. As stat() follows links, a link
    // to nothing counts as absent.
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The data file a name stands for: the name itself when there is such a file, otherwise the
// program's rule (".vcd" appended to a name without a ".").
std::string dataFileName(const std::string& given) {
    return fileExists(given) ? given : DataFile::fileName(given);
}

// Like the program's save, the file it replaces is kept as NAME~ (one copy, replaced at each
// save). The writer's own diagnostic lines (meant for errors.log) are not shown: the tool
// reports a failure itself.
int quietSave(DataFile& file, const std::string& path) {
    // A stream without a buffer is in a failed state from the start, so whatever is written to it
    // is dropped.
    std::ostream discard(nullptr);
    file.setDiagnostics(discard);
    const int result = file.save(path, AtomicFile::backupPathFor(path));
    // discard ends with this function, so the file is pointed at a lasting stream before the
    // return; a reference kept to discard would dangle. The stream set before the call is not
    // remembered: it is std::cerr afterwards in every case.
    file.setDiagnostics(std::cerr);
    return result;
}

// The program's recovery journal beside the data file holds changes it did not save (it ended
// without a word: a crash, a kill, a power cut). Written now, the file would be another version
// than the journal's, which the program no longer applies: the command refuses and says why.
bool unsavedChangesPending(const std::string& path, std::ostream& err, const char* outcome) {
    const std::string journal = RecoveryJournal::pathFor(path);
    const RecoveryJournal::Contents contents = RecoveryJournal::read(journal);
    // A journal that is not there, or one without records, holds no change that could be lost, so
    // the command may go on.
    if (!contents.found || contents.records.empty()) return false;
    // The caller's outcome ends the sentence, as in "open the file in Vellicor first; nothing
    // imported", because what was left undone differs from command to command.
    err << path << ": has unsaved changes from an earlier run in " << journal
        << "; open the file in Vellicor first; " << outcome << "\n";
    return true;
}

// How long an import waits for the program or another import to let go of the data file.
constexpr int kLockWaitMs = 5000;

int quietWrite(const std::string& path, const std::string& text) {
    std::ostream discard(nullptr);
    // Declared after discard and therefore destroyed before it, so the diagnostics need no setting
    // back here, unlike in quietSave(), where the file outlives the call.
    AtomicFile file(path);
    file.setDiagnostics(discard);
    return file.write(text);
}

// The text into a device or a pipe, as it is: they are written to, never replaced. Every
// write and the close are checked; 0 or the errno.
int writeThrough(const std::string& target, const std::string& text) {
    // Without O_CREAT, a target that vanished since the caller looked at it is an error and not a
    // new plain file. O_NOCTTY keeps a terminal named as the output from becoming the controlling
    // terminal. Opening a named pipe waits here until it has a reader.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal arrived before any byte was taken: the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The errno is saved first, because close() may overwrite it. A return of 0 sets no
            // errno and is reported as EIO; trying again on it could go on forever.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return err;
        }
        // write() may take less than it was offered: of 10000 bytes with 4096 taken, the next turn
        // starts at offset 4096 and offers the remaining 5904.
        done += static_cast<size_t>(n);
    }
    // A failure of an earlier write may only show at the close, so the text counts as written when
    // the close has succeeded too.
    return ::close(fd) == 0 ? 0 : errno;
}

// The export's output file: a plain file (or a name still free) is replaced in one step, a
// link keeps standing for the file it names, a device or a pipe is written to.
int writeOutput(const std::string& output, const std::string& text) {
    // The kind of file is judged at the end of a link, so a link to a device is treated as the
    // device. /dev/null, for one, is written through and not replaced by a plain file. A name that
    // does not exist yet and a folder both go on to quietWrite(), which gets the name as given and
    // leaves following the link to AtomicFile.
    const std::string target = AtomicFile::targetOf(output);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return writeThrough(target, text);
    }
    return quietWrite(output, text);
}

}  // namespace

// The hint names the command when there is one: "vellicor-tool export --help", else "vellicor-tool
// --help". The status is returned so that a caller can report and leave in one statement.
int VellicorTool::usageError(const std::string& command, const std::string& message) {
    err << "vellicor-tool" << (command.empty() ? "" : " " + command) << ": " << message << "\n"
        << "Try \"vellicor-tool " << (command.empty() ? "" : command + " ") << "--help\".\n";
    return badCommandLine;
}

int VellicorTool::run(const std::vector<std::string>& args) {
    // Out of memory anywhere in a command ends it as a failure; every file is written in one
    // step, so what is on disk is the old or the complete new contents.
    int status = ok;
    // Only std::bad_alloc is turned into a status here; any other exception leaves run().
    try {
        status = runCommand(args);
    } catch (const std::bad_alloc&) {
        err << "vellicor-tool: out of memory\n" << std::flush;
        return fileProblem;
    }
    // Output that did not reach its reader (a full disk, a closed pipe) is a failure, where
    // the output is what the command makes. An import's product is the data file: once that
    // is written, its report line failing does not undo it, so it does not fail the command.
    errno = 0;
    // Buffered text may fail as late as this flush, so the stream is tested after it and not
    // before. When the stream had failed earlier, the flush sets no errno and the message falls
    // back to EIO. The failure replaces the command's own status, even ok.
    out.flush();
    if (!out && args[0] != "import") {
        err << "vellicor-tool: cannot write the output: " << std::strerror(errno ? errno : EIO)
            << "\n";
        return fileProblem;
    }
    return status;
}

int VellicorTool::runCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usageError("", "no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        // "help export" prints the text of that command; "help" alone or with a name that is no
        // command prints the general help, with status 0 in either case.
        if (command == "help" && args.size() > 1 && commandHelp.count(args[1])) {
            out << commandHelp.at(args[1]);
        } else {
            out << toolHelp;
        }
        return ok;
    }
    // The commands get the whole argument list, their own name included, because parseOptions()
    // skips the first argument.
    if (command == "new") return commandNew(args);
    if (command == "check") return commandCheck(args);
    if (command == "export") return commandExport(args);
    if (command == "import") return commandImport(args);
    if (command == "balance") return commandBalance(args);
    if (command == "summary") return commandSummary(args);
    if (command == "chart") return commandChart(args);
    return usageError("", "unknown command " + command);
}

namespace {

// Loads the sheets of `kinds` of a data file for the reading commands (the others are not
// read, and only `check` looks at every sheet). On failure writes why and returns false.
bool loadFile(const std::string& path, DataFile& file, std::span<const DataFile::Kind> kinds,
              std::ostream& err, bool leaveAtExit) {
    // A sound file is read only as far as the chosen sheets need: the records of the others
    // are passed over. Whatever such a load finds wrong, the whole file is read and loaded
    // again, so the problems and the exit status are those of the whole file.
    {
        // The inner block ends the life of parts before the whole file is read below, so that the
        // partial bytes are not held during the second attempt. The order of the tests matters:
        // bytes() is used only after a successful read, and the problem list only after a
        // successful load.
        SheetBytes parts;
        if (parts.read(path, kinds) && file.load(parts.bytes(), kinds) &&
            file.getProblems().empty()) {
            if (leaveAtExit) parts.leave();
            return true;
        }
    }
    std::string bytes;
    // The loaded entries only point into the bytes while they are read: left or freed, the
    // result is the same.
    struct Leave {
        // With leave set, the destructor moves the bytes into a string that is never deleted,
        // which suits a process about to end; otherwise they are freed as usual. It works on every
        // return below, and as the guard is declared after bytes it is destroyed first, while
        // bytes still exists.
        std::string& bytes;
        bool leave;
        ~Leave() {
            if (leave) new std::string(std::move(bytes));
        }
    } leave{bytes, leaveAtExit};
    // Cleared so that an errno left by an earlier call, such as the partial read above, is not
    // reported as the reason of this failure.
    errno = 0;
    if (!DataFile::readFile(path, bytes)) {
        err << path << ": cannot read: " << DataFile::readFailureText(errno) << "\n";
        return false;
    }
    if (!file.load(bytes, kinds)) {
        err << path << ": " << file.getProblems().front() << "\n";
        return false;
    }
    // True means that the sheets could be loaded, not that the file is sound. Callers must look at
    // getProblems() themselves: the reading commands report the problems after their output, the
    // import refuses the file.
    return true;
}

// The stream is the caller's choice: for "check" the problems are the output itself, for the other
// commands they are remarks beside it.
void reportProblems(const std::string& path, const DataFile& file, std::ostream& stream) {
    for (const std::string& problem : file.getProblems()) stream << path << ": " << problem << "\n";
}

}  // namespace

int VellicorTool::commandNew(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {});
    // The comma operator prints the text and then yields ok as the value returned; the other
    // commands do the same.
    if (p.help) return out << commandHelp.at("new"), ok;
    if (!p.error.empty()) return usageError("new", p.error);
    if (p.positional.size() != 1) return usageError("new", "give one file name");
    // For a free name this is already the name with its ending, and the test below is made on
    // that. "new books" is therefore refused when books.vcd exists, although there is no file
    // named books.
    const std::string path = dataFileName(p.positional[0]);
    if (fileExists(path)) {
        err << path << ": already exists; not replaced\n";
        return fileProblem;
    }
    // The journal can be there although the data file is not, for instance when that was deleted
    // after a crash. The changes in it are then not put out of reach by an empty file.
    if (unsavedChangesPending(path, err, "not made")) return fileProblem;
    DataFile empty;
    if (int e = quietSave(empty, path)) {
        err << path << ": cannot write: " << std::strerror(e) << "\n";
        return fileProblem;
    }
    return ok;
}

// Does not go through loadFile(): every sheet is read, and a file that cannot be read is reported
// on out like any other finding, since the findings are what was asked for.
int VellicorTool::commandCheck(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {});
    if (p.help) return out << commandHelp.at("check"), ok;
    if (!p.error.empty()) return usageError("check", p.error);
    if (p.positional.size() != 1) return usageError("check", "give one file name");
    const std::string path = dataFileName(p.positional[0]);
    DataFile file;
    std::string bytes;
    errno = 0;
    if (!DataFile::readFile(path, bytes)) {
        out << path << ": cannot read: " << DataFile::readFailureText(errno) << "\n";
        return fileProblem;
    }
    // The return value is not used; the verdict comes from the problem list and from
    // ranOutOfMemory().
    file.load(bytes);
    // A load cut short for want of memory may have an empty problem list, and that alone must not
    // earn the file an "ok".
    if (file.getProblems().empty() && !file.ranOutOfMemory()) {
        out << path << ": ok\n";
        return ok;
    }
    reportProblems(path, file, out);
    return fileProblem;
}

int VellicorTool::commandExport(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--format", "--sheet", "--codepage", "-o"}, {"--force"});
    if (p.help) return out << commandHelp.at("export"), ok;
    if (!p.error.empty()) return usageError("export", p.error);
    if (p.positional.size() != 1) return usageError("export", "give one data file");
    const std::string format = p.options.count("--format") ? p.options["--format"] : "json";
    if (format != "json" && format != "csv" && format != "ledger") {
        return usageError("export", "unknown format " + format + " (json, csv or ledger)");
    }
    // All sheets unless --sheet names one. A CSV has a single set of columns, which differs from
    // sheet to sheet, so it gets no default and the sheet must be named.
    std::vector<DataFile::Kind> kinds = allKinds();
    if (p.options.count("--sheet")) {
        auto kind = kindOf(p.options["--sheet"]);
        if (!kind) return usageError("export", "unknown sheet " + p.options["--sheet"]);
        kinds = {*kind};
    } else if (format == "csv") {
        return usageError("export", "a CSV export needs --sheet bank|cash|card|due");
    }
    // 0 means "not given" and is settled only after the load, in this order: the option, the page
    // the file records, then 437.
    int page = 0;  // the file's own unless given
    if (p.options.count("--codepage")) {
        const std::string& value = p.options["--codepage"];
        if (value != "437" && value != "895") {
            return usageError("export", "unknown code page " + value + " (437 or 895)");
        }
        // Only "437" and "895" get this far, so stoi() cannot throw.
        page = std::stoi(value);
    }

    const std::string path = dataFileName(p.positional[0]);
    // "-o -" is standard output, the same as no -o at all; the tests for a file about to be
    // replaced concern a named output only.
    const bool toFile = p.options.count("-o") && p.options["-o"] != "-";
    // Asked before the load, so that a refusal costs no reading of the input. The input's full
    // name goes along because the input itself is one of the files not to be written over.
    if (toFile && !p.flags.count("--force") &&
        SheetExport::isDataFileOutput(p.options["-o"], path)) {
        err << p.options["-o"] << ": is a data file; not replaced (--force replaces it)\n";
        return fileProblem;
    }
    // --force lifts the test above but not this one: an output with unsaved changes in its journal
    // is refused all the same.
    if (toFile && unsavedChangesPending(p.options["-o"], err, "not replaced")) return fileProblem;
    // With leaveAtExit set, the pointer gives the object up and it is never deleted; without it,
    // the object is freed when the function returns. The reference stays valid in both cases. The
    // source below is handled in the same way.
    auto owned = std::make_unique<DataFile>();
    DataFile& file = *owned;
    if (leaveAtExit) static_cast<void>(owned.release());
    if (!loadFile(path, file, kinds, err, leaveAtExit)) return fileProblem;
    // The page the texts were typed in, as the file records it; 437 where it says nothing.
    if (page == 0) page = file.extensions().recordedCodePage();
    if (page == 0) page = 437;
    // Dereferenced without a test, which relies on formatNamed() knowing the same three names that
    // were accepted above. A format added there must be known here too.
    const SheetExport::Format chosen = *SheetExport::formatNamed(format);
    auto ownedSource = std::make_unique<SheetExport::Source>(SheetExport::of(file));
    const SheetExport::Source& source = *ownedSource;
    if (leaveAtExit) static_cast<void>(ownedSource.release());

    if (toFile) {
        // Written whole or not at all: the file is replaced only by the complete text.
        const std::string text = SheetExport::write(chosen, source, kinds, page);
        if (int e = writeOutput(p.options["-o"], text)) {
            err << p.options["-o"] << ": cannot write: " << std::strerror(e) << "\n";
            return fileProblem;
        }
    } else {
        // Standard output takes the text as it is made, so that megabytes of it are never
        // held at once. A reader that stops taking it stops the export; run() then reports
        // the output as not written.
        const bool written =
            SheetExport::write(chosen, source, kinds, page, [this](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                return static_cast<bool>(out);
            });
        // Flushed before the problems are written to err, so that they follow the data where both
        // reach the same terminal. A failure that shows only at this flush is not tested here;
        // run() finds it in the state of the stream.
        out.flush();
        if (!written) return fileProblem;
    }
    reportProblems(path, file, err);
    // The entries that could be read have been exported by now; the status still tells a script
    // that the file has problems.
    return file.getProblems().empty() ? ok : fileProblem;
}

namespace {

// counted(1, "new row", "new rows") gives "1 new row"; 0 takes the plural, "0 new rows".
std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// True when every text of the file reads the same in either code page (plain ASCII, say).
bool textsSamePerPage(const DataFile& file) {
    for (const DataFile::Kind kind : allKinds()) {
        for (const auto& entry : file.sheet(kind).entries) {
            const String& text = entry->getDescription();
            // The view is made with the stored length and not by looking for a terminating zero.
            // One text that differs settles the answer, and a file without entries counts as the
            // same in both pages.
            if (!CodePage::samePerPage(
                    std::string_view(text.data(), static_cast<size_t>(text.length())))) {
                return false;
            }
        }
    }
    return true;
}

// Records the page of the file's texts once they hold a letter that reads differently in the
// other page, as the program does when it saves; until then the record stays as it was.
void recordTextPage(DataFile& file, int page) {
    if (textsSamePerPage(file)) return;
    ExtensionRecord& record = file.extensions();
    // Kamenicky has to be written down, because a file that records no page is taken as 437.
    if (page == CodePage::kKamenicky) {
        record.recordCodePage(page);
    } else if (record.recordedCodePage() == CodePage::kKamenicky) {
        // Reached when a file that recorded 895 held only plain texts and now gets letters of page
        // 437: with the section left in, the new texts would be read as Kamenicky. Where no page
        // or another one is recorded, nothing has to be removed.
        record.removeSection(ExtensionRecord::codePage);
    }
}

}  // namespace

// The options, the statement and the rules come first, so that a mistake in them is found without
// waiting for the lock. Then the order is lock, journal, load, preview, booking and save; the file
// on disk is untouched until that last step.
int VellicorTool::commandImport(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--into", "--sheet", "--codepage", "--format", "--rules"},
                            {"--dry-run"});
    if (p.help) return out << commandHelp.at("import"), ok;
    if (!p.error.empty()) return usageError("import", p.error);
    if (p.positional.size() != 1) return usageError("import", "give one statement file");
    if (!p.options.count("--into")) return usageError("import", "--into FILE.vcd is missing");
    if (!p.options.count("--sheet")) return usageError("import", "--sheet is missing");
    auto kind = kindOf(p.options["--sheet"]);
    if (!kind) return usageError("import", "unknown sheet " + p.options["--sheet"]);
    // 0: the page the data file's texts are in.
    int page = 0;
    if (p.options.count("--codepage")) {
        const std::string& value = p.options["--codepage"];
        if (value != "437" && value != "895") {
            return usageError("import", "unknown code page " + value + " (437 or 895)");
        }
        page = std::stoi(value);
    }
    // Left empty when not given, in which case the format is guessed once the statement's bytes
    // are read.
    std::optional<StatementReader::Format> format;
    if (p.options.count("--format")) {
        format = StatementReader::formatNamed(p.options["--format"]);
        if (!format) {
            return usageError("import", "unknown format " + p.options["--format"] +
                                            " (csv, ofx, camt053 or qif)");
        }
    }
    const bool dryRun = p.flags.count("--dry-run") > 0;

    const std::string& statementPath = p.positional[0];
    std::string bytes;
    errno = 0;
    if (!DataFile::readFile(statementPath, bytes)) {
        err << statementPath << ": cannot read: " << DataFile::readFailureText(errno) << "\n";
        return fileProblem;
    }
    ImportRules rules;
    const bool hasRules = p.options.count("--rules") > 0;
    if (hasRules) {
        const std::string& rulesPath = p.options["--rules"];
        std::string text;
        errno = 0;
        if (!DataFile::readFile(rulesPath, text)) {
            err << rulesPath << ": cannot read: " << std::strerror(errno ? errno : EIO) << "\n";
            return fileProblem;
        }
        size_t line = 0;
        std::string why;
        // A failed parse fills line and why, which make a message such as "bank.rules:12: "
        // followed by the reason.
        if (!ImportRules::parse(text, rules, line, why)) {
            err << rulesPath << ":" << line << ": " << why << "\n";
            return fileProblem;
        }
    }
    // A format named by the user wins over the guess, and the guess looks at the content alone,
    // not at the file's name.
    const StatementReader::Format chosen = format ? *format : StatementReader::guess(bytes);

    const std::string path = dataFileName(p.options["--into"]);
    // Held from reading the file to replacing it, so that no change made meanwhile by the
    // program or another import is lost. A dry run writes nothing and needs none.
    FileLock lock;
    // A dry run takes the state Unlocked without calling acquire(), and so goes on like an import
    // that holds the lock.
    switch (dryRun ? FileLock::State::Unlocked
                   : lock.acquire(path, "vellicor-tool import", kLockWaitMs)) {
        case FileLock::State::Locked:
            break;
        case FileLock::State::Failed:
            // Where no lock file can be made (a folder we may not write) no save can be made
            // either: the save says why.
            if (lock.error() == EACCES || lock.error() == EROFS || lock.error() == EPERM) break;
            // Any other failure leaves open whether somebody else is changing the file, so the
            // import stops here instead of going on without a lock.
            err << path << ": cannot take the lock " << FileLock::lockPathFor(path) << ": "
                << std::strerror(lock.error()) << "; nothing imported\n";
            return fileProblem;
        case FileLock::State::Busy:
            err << path << ": in use by " << lock.holder().describe() << "; waited "
                << kLockWaitMs / 1000 << " seconds; nothing imported\n";
            return fileProblem;
        case FileLock::State::Unlocked:
            break;
    }
    // Comes after the lock, because the wait may have been for a program that has ended since, and
    // the journal counts as that program left it. A dry run changes no file and so cannot put the
    // journal out of date.
    if (!dryRun && unsavedChangesPending(path, err, "nothing imported")) return fileProblem;
    DataFile file;
    // A missing file is no failure: file stays as constructed, with empty sheets, and the save
    // further down creates it.
    if (fileExists(path)) {
        // Every sheet: the import writes the whole file back.
        if (!loadFile(path, file, allKinds(), err, leaveAtExit)) return fileProblem;
        // Stricter than the reading commands. The file is written back from what was loaded, so
        // anything the load could not make out would be lost from it.
        if (!file.getProblems().empty()) {
            reportProblems(path, file, err);
            err << path << ": has problems; nothing imported\n";
            return fileProblem;
        }
    }

    // The new texts are stored in the page the file's texts are in. Another page only where
    // every text the file holds reads the same in both; the file then records it.
    const int recorded = file.extensions().recordedCodePage();
    const int filePage = recorded != 0 ? recorded : CodePage::kUs;
    // Taken before the booking, so that it speaks of the texts already in the file and not of
    // those about to be added.
    const bool filePlain = textsSamePerPage(file);
    // Without --codepage the new texts follow the file, so the conflict tested next can arise only
    // from a page that was asked for.
    if (page == 0) page = filePage;
    // A file recorded as 895 that holds Czech letters refuses --codepage 437, since one record
    // cannot describe both kinds of text. The same file with nothing but plain ASCII texts accepts
    // either page.
    if (page != filePage && !filePlain) {
        err << path << ": its texts are in code page " << filePage << "; texts of code page "
            << page << " would be read wrong among them; nothing imported\n";
        return fileProblem;
    }

    auto& sheet = file.sheet(*kind).entries;
    // The rules pointer is null without --rules. The preview holds the statement, the verdicts and
    // the counts that everything below reads, in the dry run and in the booking alike.
    ImportPreview preview(*kind, page, hasRules ? &rules : nullptr);
    // A dry run goes through this same comparison with the sheet and the references of earlier
    // imports, so it lists the verdicts that the import would act on.
    preview.run(bytes, chosen, sheet, StatementBooking::references(file, *kind));
    Statement& statement = preview.statement;
    // Said once, after the rows refused for letters code page 895 would have stored.
    const auto czechHint = [&] {
        if (!statement.czechLetters) return;
        err << statementPath << ": code page " << page
            << " lacks letters of these texts; --codepage 895 stores Czech letters\n";
    };
    // A statement can fail to different degrees. One that is unreadable as a whole ends here, in a
    // dry run too. One refused entirely ends an import below but lets a dry run list its rows.
    // With only some rows refused, the good ones are booked and the refusals merely set the
    // status.
    if (preview.unreadable()) {
        err << statementPath << ": " << statement.problem << "\n" << path << ": nothing imported\n";
        return fileProblem;
    }
    if (preview.refusesAll() && !dryRun) {
        for (const auto& refused : statement.refused) {
            err << statementPath << ":" << refused.line << ": " << refused.why << "\n";
        }
        czechHint();
        // A bank's own CSV export fails at its header: say what reads it.
        if (statement.rows.empty() && statement.refused.size() == 1) {
            err << statementPath
                << ": a bank's CSV statement is read with its rules file: "
                   "--rules FILE (see data/import-rules/README.md)\n";
        }
        err << path << ": nothing imported\n";
        return fileProblem;
    }

    const std::vector<DuplicateCheck::Verdict>& verdicts = preview.verdicts;
    const size_t fresh = preview.newRows();
    const size_t duplicates = preview.duplicates();
    const size_t refused = preview.refused();
    // Settled before the two ways part, so that a dry run ends with the status the import would
    // have if its save succeeds. Duplicates do not count as a failure.
    const int status = refused > 0 ? fileProblem : ok;

    if (dryRun) {
        // Every row in the order of the file.
        for (const ImportPreview::Item& item : preview.items()) {
            out << statementPath << ":" << item.line << ": ";
            // The index belongs to a different list depending on the status: to statement.rows for
            // new and duplicate rows, to statement.refused for refused ones.
            switch (item.status) {
                case ImportPreview::Status::New:
                    out << "new " << ImportPreview::rowText(statement.rows[item.index], page);
                    break;
                case ImportPreview::Status::Duplicate:
                    out << "duplicate " << ImportPreview::rowText(statement.rows[item.index], page);
                    break;
                case ImportPreview::Status::Refused:
                    out << "refused: " << statement.refused[item.index].why;
                    break;
            }
            out << "\n";
        }
        czechHint();
        out << path << ": " << counted(fresh, "new row", "new rows") << ", "
            << counted(duplicates, "duplicate", "duplicates") << ", " << refused
            << " refused; nothing written (dry run)\n";
        return status;
    }

    // Only new rows make the sheet grow: with 100 entries, 20 new rows and 5 duplicates the test
    // is made on 120. It comes before the booking, so a statement that does not fit is turned down
    // whole and not booked in part.
    if (sheet.size() + fresh > static_cast<size_t>(SheetRecord::maxEntries)) {
        err << path << ": the " << p.options["--sheet"] << " sheet would hold more than "
            << SheetRecord::maxEntries << " entries; nothing imported\n";
        return fileProblem;
    }
    // Printed before the save, so that the refused rows are known even when the save fails.
    for (const auto& r : statement.refused) {
        err << statementPath << ":" << r.line << ": refused: " << r.why << "\n";
    }
    czechHint();
    // Nothing new: the file stays as it is, its kept previous version too.
    if (fresh > 0 || !fileExists(path)) {
        // Replacing a file in one step needs write permission on its folder only, so a data file
        // marked read-only could otherwise be replaced; hence the question before anything is
        // booked. A statement without new rows also comes here when the data file does not exist,
        // and an empty one is then made.
        if (AtomicFile::replaceable(path) != 0) {
            err << path << ": no write permission; nothing imported\n";
            return fileProblem;
        }
        // book() clears this when the bank references cannot be stored. The entries are saved all
        // the same and the status stays as it was, but a later import then has only date, amount
        // and text to recognise these rows by.
        bool referencesKept = true;
        StatementBooking::book(file, *kind, statement, verdicts, referencesKept);
        // After the booking, so that the new texts are among those examined, and before the save,
        // so that the record reaches the disk together with the texts it describes.
        recordTextPage(file, page);
        if (!referencesKept) {
            err << path
                << ": the file's extension record is of another version; the bank "
                   "references of the new entries are not kept\n";
        }
        if (int e = quietSave(file, path)) {
            err << path << ": cannot write: " << std::strerror(e) << "\n";
            return fileProblem;
        }
    }
    // Also printed when there was nothing to write, for example "0 entries added to the cash
    // sheet, 3 skipped as duplicates, 0 refused".
    out << path << ": " << counted(fresh, "entry", "entries") << " added to the "
        << p.options["--sheet"] << " sheet, " << duplicates << " skipped as duplicate"
        << (duplicates == 1 ? "" : "s") << ", " << refused << " refused\n";
    return status;
}

int VellicorTool::commandBalance(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--sheet", "--period", "--until"});
    if (p.help) return out << commandHelp.at("balance"), ok;
    if (!p.error.empty()) return usageError("balance", p.error);
    if (p.positional.size() != 1) return usageError("balance", "give one data file");
    // The cashbook is also what kind says when no sheet was named, so the code below asks the
    // options again where that difference matters.
    DataFile::Kind kind = DataFile::Kind::Cash;
    if (p.options.count("--sheet")) {
        auto chosen = kindOf(p.options["--sheet"]);
        if (!chosen) return usageError("balance", "unknown sheet " + p.options["--sheet"]);
        kind = *chosen;
    }
    Date until;
    const bool projecting = p.options.count("--until") > 0;
    if (projecting) {
        std::string why;
        // The day is held against the length of its month in a second step: for 2003-02-31 it is
        // 31 against 28, and the date is refused. A text left in why is the sign of failure for
        // both steps.
        if (FieldText::parseDate(p.options["--until"], until, why) &&
            until.getDay() > Date::daysInMonth(until.getYear(), until.getMonth())) {
            why = "the month has no such day";
        }
        if (!why.empty()) {
            return usageError("balance", "--until " + p.options["--until"] + ": " + why);
        }
        if (p.options.count("--period")) {
            return usageError("balance", "--until gives balances on one day, not by --period");
        }
        if (p.options.count("--sheet") && kind != DataFile::Kind::Cash &&
            kind != DataFile::Kind::Bank) {
            return usageError("balance", "--until gives the balance of the cash or bank sheet");
        }
    }
    // The map is the list of accepted names and at the same time gives the number handed to
    // BalanceReport::text(). As the name is checked here, at() cannot throw later.
    const std::map<std::string, int> periods{{"day", 1}, {"week", 7}, {"month", 30}, {"year", 365}};
    const std::string period = p.options.count("--period") ? p.options["--period"] : "month";
    if (!periods.count(period)) {
        return usageError("balance", "unknown period " + period + " (day, week, month or year)");
    }
    const std::string path = dataFileName(p.positional[0]);
    auto owned = std::make_unique<DataFile>();
    DataFile& file = *owned;
    if (leaveAtExit) static_cast<void>(owned.release());
    // The projection reads the cashbook, the bank account and the due dates.
    static constexpr DataFile::Kind projected[] = {DataFile::Kind::Cash, DataFile::Kind::Bank,
                                                   DataFile::Kind::Due};
    // A span owns nothing. It points at the static array or at the local kind, and both outlast
    // the load.
    const std::span<const DataFile::Kind> read = projecting
                                                     ? std::span<const DataFile::Kind>(projected)
                                                     : std::span<const DataFile::Kind>(&kind, 1);
    if (!loadFile(path, file, read, err, leaveAtExit)) {
        return fileProblem;
    }
    if (projecting) {
        // A null pointer says that no sheet was named, and both balances are shown. The kind alone
        // could not say so, since it is the cashbook by default.
        out << BalanceReport::projected(file, until, p.options.count("--sheet") ? &kind : nullptr)
            << std::flush;
    } else {
        out << BalanceReport::text(file, kind, periods.at(period)) << std::flush;
    }
    reportProblems(path, file, err);
    // Only the sheets chosen above count here, unless loadFile() had to fall back to the whole
    // file; then a problem in another sheet also makes the status a failure.
    return file.getProblems().empty() ? ok : fileProblem;
}

int VellicorTool::commandSummary(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--sheet", "--period", "--from", "--to", "--format"});
    if (p.help) return out << commandHelp.at("summary"), ok;
    if (!p.error.empty()) return usageError("summary", p.error);
    if (p.positional.size() != 1) return usageError("summary", "give one data file");
    const std::string sheetName = p.options.count("--sheet") ? p.options["--sheet"] : "cash";
    // kindOf() would not do here: "both" is not a single sheet, and neither the bank account nor
    // the due dates can be summed by code.
    const auto sheets = CodeSummary::sheetsNamed(sheetName);
    if (!sheets)
        return usageError("summary", "unknown sheet " + sheetName + " (cash, card or both)");
    const std::string period = p.options.count("--period") ? p.options["--period"] : "month";
    if (period != "month" && period != "year") {
        return usageError("summary", "unknown period " + period + " (month or year)");
    }
    const std::string format = p.options.count("--format") ? p.options["--format"] : "text";
    if (format != "text" && format != "csv" && format != "json") {
        return usageError("summary", "unknown format " + format + " (text, csv or json)");
    }
    // The first is the start and the second the end of the days counted. One that is not given
    // stays empty and leaves that side open.
    std::optional<Date> ends[2];
    const char* const endNames[2] = {"--from", "--to"};
    for (int i = 0; i < 2; ++i) {
        if (!p.options.count(endNames[i])) continue;
        Date date;
        std::string why;
        if (!FieldText::parseDate(p.options[endNames[i]], date, why)) {
            return usageError("summary",
                              std::string(endNames[i]) + " " + p.options[endNames[i]] + ": " + why);
        }
        ends[i] = date;
    }
    const std::string path = dataFileName(p.positional[0]);
    // The sheets summed: the cashbook, the credit card or both.
    std::vector<DataFile::Kind> kinds;
    // These tests must agree with those in SummaryReport::compute(): a sheet that is summed there
    // but not loaded here would be missing from the totals. For both, each test passes and two
    // kinds are loaded.
    if (*sheets != CodeSummary::Sheets::Card) kinds.push_back(DataFile::Kind::Cash);
    if (*sheets != CodeSummary::Sheets::Cash) kinds.push_back(DataFile::Kind::Card);
    DataFile file;
    if (!loadFile(path, file, kinds, err, leaveAtExit)) return fileProblem;
    const CodeSummary::Result result = SummaryReport::compute(
        file, *sheets, period == "month" ? CodeSummary::Period::Month : CodeSummary::Period::Year,
        ends[0], ends[1]);
    const CodeNames names = SummaryReport::names(file);
    // Exactly one of the three tests holds, as the format was checked above. Only the JSON is also
    // given the name of the sheets summed.
    if (format == "text") out << CodeSummary::text(result, names);
    if (format == "csv") out << CodeSummary::csv(result, names);
    if (format == "json") out << CodeSummary::json(result, names, CodeSummary::nameOf(*sheets));
    out << std::flush;
    reportProblems(path, file, err);
    return file.getProblems().empty() ? ok : fileProblem;
}

int VellicorTool::commandChart(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--sheet", "--period", "--by", "-o"});
    if (p.help) return out << commandHelp.at("chart"), ok;
    if (!p.error.empty()) return usageError("chart", p.error);
    if (p.positional.size() != 1) return usageError("chart", "give one data file");
    if (!p.options.count("-o")) return usageError("chart", "-o OUT.png or OUT.svg is missing");
    const bool byCode = p.options.count("--by") > 0;
    if (byCode && p.options["--by"] != "code") {
        return usageError("chart", "unknown --by " + p.options["--by"] + " (code)");
    }
    const std::string sheet = p.options.count("--sheet") ? p.options["--sheet"] : "cash";
    // The bank account is let through separately because it can be drawn but not summed by code.
    // The due-date sheet passes neither test and is refused.
    if (sheet != "bank" && !CodeSummary::sheetsNamed(sheet)) {
        return usageError("chart", "unknown sheet " + sheet + " (bank, cash, card or both)");
    }
    if (byCode && sheet == "bank") return usageError("chart", "the bank account has no codes");
    const std::map<std::string, int16_t> periods{
        {"day", 1}, {"week", 7}, {"month", 30}, {"year", 365}};
    const std::string period = p.options.count("--period") ? p.options["--period"] : "month";
    if (!periods.count(period)) {
        return usageError("chart", "unknown period " + period + " (day, week, month or year)");
    }
    const std::string output = p.options["-o"];
    const std::string path = dataFileName(p.positional[0]);
    // There is no --force for a picture. The test stands before the one on the name's ending, so
    // an output with a .vcd name is told that it is a data file and not merely that its ending is
    // wrong.
    if (SheetExport::isDataFileOutput(output, path)) {
        err << output << ": is a data file; not replaced\n";
        return fileProblem;
    }
    const bool svg = FieldText::endsWithNoCase(output, ".svg");
    if (!svg && !FieldText::endsWithNoCase(output, ".png")) {
        return usageError("chart", "the picture's name ends in .png or .svg");
    }
    // "both" passes the last two tests and loads the cashbook and the credit card; each other name
    // loads just its own sheet.
    std::vector<DataFile::Kind> kinds;
    if (sheet == "bank") kinds.push_back(DataFile::Kind::Bank);
    if (sheet == "cash" || sheet == "both") kinds.push_back(DataFile::Kind::Cash);
    if (sheet == "card" || sheet == "both") kinds.push_back(DataFile::Kind::Card);
    DataFile file;
    if (!loadFile(path, file, kinds, err, leaveAtExit)) return fileProblem;
    const Chart::Picture picture = ChartReport::picture(file, sheet, periods.at(period), byCode);
    std::string bytes;
    if (svg) {
        bytes = ChartImage::svg(picture, 437);
    } else {
        std::string why;
        bytes = ChartImage::png(picture, 437, why);
        // An empty result is the failure sign of png(), with the reason in why. Returning here
        // leaves a picture already at that name as it was.
        if (bytes.empty()) {
            err << output << ": cannot draw the chart: " << why << "\n";
            return fileProblem;
        }
    }
    // Goes the same way as an export, so a link is kept and a name standing for a device or a pipe
    // is written to.
    if (int e = writeOutput(output, bytes)) {
        err << output << ": cannot write: " << std::strerror(e) << "\n";
        return fileProblem;
    }
    // The picture shows what could be read and is already written by now; problems in the file
    // still make the status a failure.
    reportProblems(path, file, err);
    return file.getProblems().empty() ? ok : fileProblem;
}
