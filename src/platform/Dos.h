#pragma once

// What the program asked of DOS: directory listing by find-first / find-next, waiting for a key,
// and running the printer and the command shell. Nothing here passes text through a shell.

#include <cstddef>
#include <string>
#include <vector>

enum file_attributes : unsigned char {
    FA_RDONLY = 0x01,
    FA_HIDDEN = 0x02,
    FA_SYSTEM = 0x04,
    FA_LABEL = 0x08,
    FA_DIREC = 0x10,
    FA_ARCH = 0x20
};

// The search record of findfirst / findnext. Names may be longer than DOS's 12 characters.
struct ffblk {
    std::string ff_name;
    unsigned char ff_attrib = 0;
    long ff_fsize = 0;
    // Matches not yet handed out, in directory order.
    std::vector<std::string> pending;
    std::vector<unsigned char> pendingAttrib;
    std::vector<long> pendingSize;
    size_t next = 0;
};

// Pattern: an optional directory, then a name with * and ? (e.g. "*.vcd", "data/*.*"). The name
// and extension (text after the last dot) are matched separately and without regard to case;
// "*.*" matches every name, with or without a dot. Plain files always match; directories only
// with FA_DIREC in attrib; names starting with a dot count as hidden (FA_HIDDEN). Returns 0 and
// fills the record with the first match, -1 when there is none.
int findfirst(const char* pattern, ffblk* block, int attrib);
// Next match, 0; -1 when there are no more.
int findnext(ffblk* block);

// True when name matches the DOS wildcard pattern (no directory part), without regard to case.
bool dosNameMatches(const std::string& pattern, const std::string& name);

class Dos {
public:
    // Waits for one key without echo and returns its code: from the window while the screen is
    // open, else from the terminal (0 when the terminal has no input).
    static int waitForKey();

    // Hands a file to the system's print spooler (lp, else lpr) as an argument vector. Returns the
    // spooler's exit status, or -1 when neither could be started.
    static int printFile(const std::string& path);
    // The file's name as the spooler's argument: a name starting with a dash would read as an
    // option.
    static std::string printArgument(const std::string& path);
    // Starts the program with the arguments (looked up on $PATH, never through a shell); quiet,
    // its standard input and output are /dev/null (it takes nothing from the terminal). Returns
    // its process id, or -1 when it could not be started.
    static int spawn(const std::vector<std::string>& args, bool quiet);

    // Runs the user's $SHELL (else /bin/sh) in the terminal the program was started from and
    // waits for it to end. Returns its exit status, -1 when it could not be started or there is
    // no terminal to run it in. The caller leaves graphics first (restorecrtmode) and returns
    // afterwards (setgraphmode).
    static int runShell();
    // True when the program was started from a terminal, which runShell needs.
    static bool hasTerminal();
};
