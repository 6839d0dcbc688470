#pragma once

#include <string>
#include <vector>

// Print jobs handed to the system's print spooler (lp, else lpr) without waiting for it: the
// spooler runs beside the program, so a slow one never holds up the screen. Its end is
// collected later; the window is woken when it comes.
class PrintSpooler {
public:
    enum class Start {
        Started,    // the spooler runs
        NoSpooler,  // neither lp nor lpr is on the PATH
        Failed,     // it is there but could not be started
    };
    // How an ended job went: the spooler's name and its exit status (-1: ended by a signal).
    struct Result {
        std::string program;
        int status = 0;
    };

    // The spooler a print would run: the path of lp, else of lpr, on $PATH; "" for none.
    static std::string findSpooler();
    // Starts the spooler on the file (given as an argument, never through a shell).
    static Start start(const std::string& path);
    // The jobs that ended since the last call, in the order they ended.
    static std::vector<Result> takeFinished();
    // True while a job started here still runs.
    static bool busy();
    // Waits until no job runs, at most `ms` milliseconds of real time.
    static void waitForJobs(int ms);
};
