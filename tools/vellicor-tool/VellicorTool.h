#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The command line of vellicor-tool:
//   new FILE.vcd
//   check FILE.vcd
//   export FILE.vcd [--format json|csv|ledger] [--sheet bank|cash|card|due]
//                   [--codepage 437|895] [-o OUT]
//   import STATEMENT --into FILE.vcd --sheet bank|cash|card|due
//                    [--format csv|ofx|camt053|qif] [--rules FILE] [--dry-run] [--codepage 437|895]
//   balance FILE.vcd [--sheet cash] [--period day|week|month|year]
//   summary FILE.vcd [--sheet cash|card|both] [--period month|year] [--from DATE] [--to DATE]
//                    [--format text|csv|json]
//   chart FILE.vcd [--sheet bank|cash|card|both] [--period day|week|month|year] [--by code]
//                  -o OUT.png|OUT.svg
// Exit status 0 on success, 1 when a file has problems, 2 for a bad command line.
class VellicorTool {
public:
    static constexpr int ok = 0;
    static constexpr int fileProblem = 1;
    static constexpr int badCommandLine = 2;

    VellicorTool(std::ostream& out, std::ostream& err) : out(out), err(err) {}

    // `args` without the program name.
    int run(const std::vector<std::string>& args);
    // For a run that the process ends right after (the command line program): what the
    // reading commands loaded, several megabytes of a full file, is left to the end of the
    // process instead of being freed piece by piece, which costs more than the report itself.
    // The process must then end without running the leak checker (std::_Exit).
    void leaveLoadedDataAtExit() { leaveAtExit = true; }

private:
    int runCommand(const std::vector<std::string>& args);
    int commandNew(const std::vector<std::string>& args);
    int commandCheck(const std::vector<std::string>& args);
    int commandExport(const std::vector<std::string>& args);
    int commandImport(const std::vector<std::string>& args);
    int commandBalance(const std::vector<std::string>& args);
    int commandSummary(const std::vector<std::string>& args);
    int commandChart(const std::vector<std::string>& args);

    int usageError(const std::string& command, const std::string& message);

    std::ostream& out;
    std::ostream& err;
    bool leaveAtExit = false;
};
