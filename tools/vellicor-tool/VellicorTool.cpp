#include "VellicorTool.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "BalanceReport.h"
#include "CsvImport.h"
#include "SheetExport.h"
#include "format/AtomicFile.h"
#include "format/DataFile.h"
#include "format/FileLock.h"

namespace {

const char* const toolHelp =
    "Usage: vellicor-tool COMMAND ARGUMENTS\n"
    "Works on Vellicor data files (.vcd) without the program's screen.\n"
    "\n"
    "Commands:\n"
    "  new FILE.vcd         make an empty data file (four empty sheets)\n"
    "  check FILE.vcd       list every problem that reading the file meets\n"
    "  export FILE.vcd      write the entries as JSON, CSV or a ledger journal\n"
    "  import FILE.csv      append the rows of a CSV file to a sheet\n"
    "  balance FILE.vcd     show the balance history of a sheet per period\n"
    "\n"
    "A file name without a \".\" gets \".vcd\" appended, as in the program.\n"
    "\"vellicor-tool COMMAND --help\" describes a command.\n"
    "Exit status: 0 success, 1 a file has problems, 2 bad command line.\n";

const std::map<std::string, const char*> commandHelp{
    {"new",
     "Usage: vellicor-tool new FILE.vcd\n"
     "Makes an empty data file: the identifier and four empty sheets (45 bytes).\n"
     "An existing file is not replaced.\n"},
    {"check",
     "Usage: vellicor-tool check FILE.vcd\n"
     "Reads every sheet as the program does and prints one line per problem: a missing sheet\n"
     "record, another version, an entry count the bytes do not hold, a size field that\n"
     "disagrees with the entries, a text record of count 0, bytes after the last record.\n"
     "Exit status 0 when the file reads cleanly, else 1.\n"},
    {"export",
     "Usage: vellicor-tool export FILE.vcd [--format json|csv|ledger]\n"
     "                        [--sheet bank|cash|card|due] [--codepage 437|895] [-o OUT]\n"
     "Writes the entries to OUT (default: standard output).\n"
     "  --format    json (default, all sheets and the problems), csv (one sheet, needs\n"
     "              --sheet) or ledger (a journal for ledger; due dates as comments)\n"
     "  --sheet     only this sheet\n"
     "  --codepage  the code page of the texts: 437 (default) or 895 (Kamenicky)\n"
     "CSV columns: bank date,number,text,withdrawal,deposit; cash and card\n"
     "date,code,income,expense,text; due due,date,amount,text.\n"
     "JSON and CSV give each date as stored, also one past the end of its month (2003-02-31).\n"
     "Ledger reads only calendar dates: such an entry is booked on the last day of its month\n"
     "(2003/02/28) and its stored date kept as a tag on the transaction (; recorded: "
     "31.2.2003).\n"},
    {"import",
     "Usage: vellicor-tool import FILE.csv --into FILE.vcd --sheet bank|cash|card|due\n"
     "                        [--codepage 437|895]\n"
     "Appends the rows of a UTF-8 CSV file (with a header row, the columns of export) to a\n"
     "sheet, creating the data file when it does not exist. Dates as 2003-12-05 or 5.12.2003,\n"
     "amounts with a decimal point; withdrawal, deposit, income and expense are written\n"
     "without a sign, the column gives the direction (the due sheet's amount is signed).\n"
     "When any row is bad, each bad row is reported with its line number and nothing is\n"
     "written. The data file is replaced in one step; the file it replaces is kept as\n"
     "FILE.vcd~. A link is kept: the file it stands for is written. While the program (or\n"
     "another import) has the data file, the import waits up to 5 seconds for it, then\n"
     "fails naming who has it.\n"},
    {"balance",
     "Usage: vellicor-tool balance FILE.vcd [--sheet cash] [--period day|week|month|year]\n"
     "Shows the total of each period of a sheet (default: the cashbook, by month) and its\n"
     "change from the previous period in percent, as the balance history window does.\n"},
};

// Options of a command: each known option takes one value; the rest are positional.
struct Parsed {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool help = false;
    std::string error;
};

Parsed parseOptions(const std::vector<std::string>& args, const std::set<std::string>& known) {
    Parsed parsed;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (known.count(a)) {
            if (i + 1 >= args.size()) {
                parsed.error = a + " needs a value";
                return parsed;
            }
            if (parsed.options.count(a)) {
                parsed.error = a + " is given twice";
                return parsed;
            }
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

std::optional<DataFile::Kind> kindOf(const std::string& name) {
    for (const auto& info : DataFile::sheetInfos) {
        if (name == info.name) return info.kind;
    }
    return std::nullopt;
}

std::vector<DataFile::Kind> allKinds() {
    std::vector<DataFile::Kind> kinds;
    for (const auto& info : DataFile::sheetInfos) kinds.push_back(info.kind);
    return kinds;
}

bool fileExists(const std::string& path) {
    struct stat st {};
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
    std::ostream discard(nullptr);
    file.setDiagnostics(discard);
    const int result = file.save(path, AtomicFile::backupPathFor(path));
    file.setDiagnostics(std::cerr);
    return result;
}

// How long an import waits for the program or another import to let go of the data file.
constexpr int kLockWaitMs = 5000;

int quietWrite(const std::string& path, const std::string& text) {
    std::ostream discard(nullptr);
    AtomicFile file(path);
    file.setDiagnostics(discard);
    return file.write(text);
}

}  // namespace

int VellicorTool::usageError(const std::string& command, const std::string& message) {
    err << "vellicor-tool" << (command.empty() ? "" : " " + command) << ": " << message << "\n"
        << "Try \"vellicor-tool " << (command.empty() ? "" : command + " ") << "--help\".\n";
    return badCommandLine;
}

int VellicorTool::run(const std::vector<std::string>& args) {
    // Out of memory anywhere in a command ends it as a failure; every file is written in one
    // step, so what is on disk is the old or the complete new contents.
    try {
        return runCommand(args);
    } catch (const std::bad_alloc&) {
        err << "vellicor-tool: out of memory\n" << std::flush;
        return fileProblem;
    }
}

int VellicorTool::runCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usageError("", "no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        if (command == "help" && args.size() > 1 && commandHelp.count(args[1])) {
            out << commandHelp.at(args[1]);
        } else {
            out << toolHelp;
        }
        return ok;
    }
    if (command == "new") return commandNew(args);
    if (command == "check") return commandCheck(args);
    if (command == "export") return commandExport(args);
    if (command == "import") return commandImport(args);
    if (command == "balance") return commandBalance(args);
    return usageError("", "unknown command " + command);
}

namespace {

// Loads a data file for the reading commands. On failure writes why and returns false.
bool loadFile(const std::string& path, DataFile& file, std::ostream& err) {
    std::string bytes;
    errno = 0;
    if (!DataFile::readFile(path, bytes)) {
        err << path << ": cannot read: " << std::strerror(errno ? errno : EIO) << "\n";
        return false;
    }
    if (!file.load(bytes)) {
        err << path << ": " << file.getProblems().front() << "\n";
        return false;
    }
    return true;
}

void reportProblems(const std::string& path, const DataFile& file, std::ostream& stream) {
    for (const std::string& problem : file.getProblems()) stream << path << ": " << problem << "\n";
}

}  // namespace

int VellicorTool::commandNew(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {});
    if (p.help) return out << commandHelp.at("new"), ok;
    if (!p.error.empty()) return usageError("new", p.error);
    if (p.positional.size() != 1) return usageError("new", "give one file name");
    const std::string path = dataFileName(p.positional[0]);
    if (fileExists(path)) {
        err << path << ": already exists; not replaced\n";
        return fileProblem;
    }
    DataFile empty;
    if (int e = quietSave(empty, path)) {
        err << path << ": cannot write: " << std::strerror(e) << "\n";
        return fileProblem;
    }
    return ok;
}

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
        out << path << ": cannot read: " << std::strerror(errno ? errno : EIO) << "\n";
        return fileProblem;
    }
    file.load(bytes);
    if (file.getProblems().empty() && !file.ranOutOfMemory()) {
        out << path << ": ok\n";
        return ok;
    }
    reportProblems(path, file, out);
    return fileProblem;
}

int VellicorTool::commandExport(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--format", "--sheet", "--codepage", "-o"});
    if (p.help) return out << commandHelp.at("export"), ok;
    if (!p.error.empty()) return usageError("export", p.error);
    if (p.positional.size() != 1) return usageError("export", "give one data file");
    const std::string format = p.options.count("--format") ? p.options["--format"] : "json";
    if (format != "json" && format != "csv" && format != "ledger") {
        return usageError("export", "unknown format " + format + " (json, csv or ledger)");
    }
    std::vector<DataFile::Kind> kinds = allKinds();
    if (p.options.count("--sheet")) {
        auto kind = kindOf(p.options["--sheet"]);
        if (!kind) return usageError("export", "unknown sheet " + p.options["--sheet"]);
        kinds = {*kind};
    } else if (format == "csv") {
        return usageError("export", "a CSV export needs --sheet bank|cash|card|due");
    }
    int page = 437;
    if (p.options.count("--codepage")) {
        const std::string& value = p.options["--codepage"];
        if (value != "437" && value != "895") {
            return usageError("export", "unknown code page " + value + " (437 or 895)");
        }
        page = std::stoi(value);
    }

    const std::string path = dataFileName(p.positional[0]);
    DataFile file;
    if (!loadFile(path, file, err)) return fileProblem;
    std::string text;
    if (format == "json") text = SheetExport::json(file, kinds, page);
    if (format == "csv") text = SheetExport::csv(file, kinds[0], page);
    if (format == "ledger") text = SheetExport::ledger(file, kinds, page);

    if (p.options.count("-o") && p.options["-o"] != "-") {
        if (int e = quietWrite(p.options["-o"], text)) {
            err << p.options["-o"] << ": cannot write: " << std::strerror(e) << "\n";
            return fileProblem;
        }
    } else {
        out << text << std::flush;
    }
    reportProblems(path, file, err);
    return file.getProblems().empty() ? ok : fileProblem;
}

int VellicorTool::commandImport(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--into", "--sheet", "--codepage"});
    if (p.help) return out << commandHelp.at("import"), ok;
    if (!p.error.empty()) return usageError("import", p.error);
    if (p.positional.size() != 1) return usageError("import", "give one CSV file");
    if (!p.options.count("--into")) return usageError("import", "--into FILE.vcd is missing");
    if (!p.options.count("--sheet")) return usageError("import", "--sheet is missing");
    auto kind = kindOf(p.options["--sheet"]);
    if (!kind) return usageError("import", "unknown sheet " + p.options["--sheet"]);
    int page = 437;
    if (p.options.count("--codepage")) {
        const std::string& value = p.options["--codepage"];
        if (value != "437" && value != "895") {
            return usageError("import", "unknown code page " + value + " (437 or 895)");
        }
        page = std::stoi(value);
    }

    const std::string& csvPath = p.positional[0];
    std::string csv;
    errno = 0;
    if (!DataFile::readFile(csvPath, csv)) {
        err << csvPath << ": cannot read: " << std::strerror(errno ? errno : EIO) << "\n";
        return fileProblem;
    }
    const std::string path = dataFileName(p.options["--into"]);
    // Held from reading the file to replacing it, so that no change made meanwhile by the
    // program or another import is lost.
    FileLock lock;
    switch (lock.acquire(path, "vellicor-tool import", kLockWaitMs)) {
        case FileLock::State::Locked:
            break;
        case FileLock::State::Failed:
            // Where no lock file can be made (a folder we may not write) no save can be made
            // either: the save says why.
            if (lock.error() == EACCES || lock.error() == EROFS || lock.error() == EPERM) break;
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
    DataFile file;
    if (fileExists(path)) {
        if (!loadFile(path, file, err)) return fileProblem;
        if (!file.getProblems().empty()) {
            reportProblems(path, file, err);
            err << path << ": has problems; nothing imported\n";
            return fileProblem;
        }
    }

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<CsvImport::Problem> problems;
    if (!CsvImport::parse(csv, *kind, page, entries, problems)) {
        for (const auto& problem : problems) {
            err << csvPath << ":" << problem.line << ": " << problem.why << "\n";
        }
        err << path << ": nothing imported\n";
        return fileProblem;
    }
    const size_t count = entries.size();
    if (file.sheet(*kind).entries.size() + count > static_cast<size_t>(SheetRecord::maxEntries)) {
        err << path << ": the " << p.options["--sheet"] << " sheet would hold more than "
            << SheetRecord::maxEntries << " entries; nothing imported\n";
        return fileProblem;
    }
    CsvImport::append(file, *kind, std::move(entries));
    if (AtomicFile::replaceable(path) != 0) {
        err << path << ": no write permission; nothing imported\n";
        return fileProblem;
    }
    if (int e = quietSave(file, path)) {
        err << path << ": cannot write: " << std::strerror(e) << "\n";
        return fileProblem;
    }
    out << path << ": " << count << " entr" << (count == 1 ? "y" : "ies") << " added to the "
        << p.options["--sheet"] << " sheet\n";
    return ok;
}

int VellicorTool::commandBalance(const std::vector<std::string>& args) {
    Parsed p = parseOptions(args, {"--sheet", "--period"});
    if (p.help) return out << commandHelp.at("balance"), ok;
    if (!p.error.empty()) return usageError("balance", p.error);
    if (p.positional.size() != 1) return usageError("balance", "give one data file");
    DataFile::Kind kind = DataFile::Kind::Cash;
    if (p.options.count("--sheet")) {
        auto chosen = kindOf(p.options["--sheet"]);
        if (!chosen) return usageError("balance", "unknown sheet " + p.options["--sheet"]);
        kind = *chosen;
    }
    const std::map<std::string, int> periods{{"day", 1}, {"week", 7}, {"month", 30}, {"year", 365}};
    const std::string period = p.options.count("--period") ? p.options["--period"] : "month";
    if (!periods.count(period)) {
        return usageError("balance", "unknown period " + period + " (day, week, month or year)");
    }
    const std::string path = dataFileName(p.positional[0]);
    DataFile file;
    if (!loadFile(path, file, err)) return fileProblem;
    out << BalanceReport::text(file, kind, periods.at(period)) << std::flush;
    reportProblems(path, file, err);
    return file.getProblems().empty() ? ok : fileProblem;
}
