/*
 * Lists directories, reads single keys and runs other programs through POSIX calls. findfirst
 * reads the whole directory into the caller's ffblk and findnext only hands out what is stored
 * there, so a search keeps nothing open between calls. Printing and the shell both go through
 * spawnAndWait, which starts the child with Dos::spawn and waits for it. waitForKey uses the
 * window's key queue or, with no screen shown and no script running, the terminal.
 */
#include "platform/Dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/Bgi.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"

extern char** environ;

namespace {

// * and ? over one part of a name, without regard to case.
bool globMatch(const char* p, const char* s) {
    while (*p) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            // What follows the stars is not a star, so it needs at least one character and the
            // empty end of s need not be tried. For "*b" on "ab", the rest "b" fails on "ab" and
            // then matches on "b".
            for (; *s; ++s)
                if (globMatch(p, s)) return true;
            return false;
        }
        if (!*s) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                             std::tolower(static_cast<unsigned char>(*s)))
            return false;
        ++p;
        ++s;
    }
    return *s == 0;
}

// Needs next < pending.size(), which both callers make sure of. The three pending vectors grow
// together, so one index serves them all.
void takeNext(ffblk* block) {
    block->ff_name = block->pending[block->next];
    block->ff_attrib = block->pendingAttrib[block->next];
    block->ff_fsize = block->pendingSize[block->next];
    ++block->next;
}

// Runs a program with an argument vector and waits; stdout goes to /dev/null when quiet.
// Returns its exit status, or -1 when it could not be started.
int spawnAndWait(const std::vector<std::string>& args, bool quiet) {
    const int pid = Dos::spawn(args, quiet);
    if (pid < 0) return -1;
    int status = 0;
    // A signal handled during the wait can interrupt waitpid while the child still runs, so the
    // wait is repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) {
        // The shell reports a program it could not run as 127.
        return WEXITSTATUS(status);
    }
    return -1;
}

}  // namespace

bool dosNameMatches(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // Splitting at the last dot makes "*.vcd" match "a.b.VCD" (base "a.b", extension "VCD"). A
    // name without a dot has an empty extension, so "*." matches "README". A pattern without a dot
    // is compared with the whole name.
    const size_t pdot = pattern.rfind('.');
    if (pdot == std::string::npos) return globMatch(pattern.c_str(), name.c_str());
    const size_t ndot = name.rfind('.');
    const std::string pbase = pattern.substr(0, pdot), pext = pattern.substr(pdot + 1);
    const std::string nbase = ndot == std::string::npos ? name : name.substr(0, ndot);
    const std::string next = ndot == std::string::npos ? std::string() : name.substr(ndot + 1);
    return globMatch(pbase.c_str(), nbase.c_str()) && globMatch(pext.c_str(), next.c_str());
}

int findfirst(const char* pattern, ffblk* block, int attrib) {
    if (!pattern || !block) return -1;
    *block = ffblk{};
    const std::string full = pattern;
    const size_t slash = full.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : full.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return -1;
    while (dirent* e = readdir(d.get())) {
        const std::string name = e->d_name;
        struct stat st {};
        const std::string path = (dir == "." ? std::string() : dir) + name;
        // stat follows symbolic links, so a link is listed as what it points to. A link whose
        // target is gone is skipped, as is a file deleted since readdir returned it.
        if (stat(path.c_str(), &st) != 0) continue;
        unsigned char a = 0;
        if (S_ISDIR(st.st_mode)) {
            a |= FA_DIREC;
        } else if (S_ISREG(st.st_mode)) {
            a |= FA_ARCH;
        } else {
            continue;  // devices, sockets and pipes are not files to open
        }
        // "." and ".." do not count as hidden, so a search with FA_DIREC alone can return them.
        if (name[0] == '.' && name != "." && name != "..") a |= FA_HIDDEN;
        if (!(st.st_mode & S_IWUSR)) a |= FA_RDONLY;
        // Plain files always qualify; directories and hidden files only when asked for.
        if ((a & FA_DIREC) && !(attrib & FA_DIREC)) continue;
        if ((a & FA_HIDDEN) && !(attrib & FA_HIDDEN)) continue;
        if (!dosNameMatches(namePattern, name)) continue;
        block->pending.push_back(name);
        block->pendingAttrib.push_back(a);
        block->pendingSize.push_back(static_cast<long>(st.st_size));
    }
    if (block->pending.empty()) return -1;
    takeNext(block);
    return 0;
}

int findnext(ffblk* block) {
    if (!block || block->next >= block->pending.size()) return -1;
    takeNext(block);
    return 0;
}

int Dos::waitForKey() {
    if (Platform::screenShown() || Platform::scriptRunning()) {
        for (;;) {
            if (Keyboard::keyWaiting()) return Keyboard::readKey();
            const Platform::Wait w = Platform::waitEvent();
            if (w == Platform::Wait::ScriptEnded) Platform::endAsKilled();
            if (w == Platform::Wait::QuitRequested) return 0;
        }
    }
    Platform::pumpEvents();  // a closed screen's window goes away before the terminal is used
    if (!isatty(STDIN_FILENO)) return 0;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    // Without ICANON a key arrives before Enter is pressed. ISIG is left as it was, so Ctrl+C can
    // still raise its signal during the read.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 0;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (n != 1) return 0;
    // Enter gives 10 whether or not the terminal turns a carriage return into a newline.
    return c == '\r' ? 10 : c;
}

std::string Dos::printArgument(const std::string& path) {
    return (!path.empty() && path[0] == '-') ? "./" + path : path;
}

int Dos::spawn(const std::vector<std::string>& args, bool quiet) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must hold at least the program name and
    // stay unchanged until the spawn call returns.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The child gets the default handling of the signals we may be ignoring while it runs.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored in a started program, so without this the shell would
    // inherit the SIGINT and SIGQUIT settings that runShell makes.
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    return static_cast<int>(pid);
}

int Dos::printFile(const std::string& path) {
    const std::string arg = printArgument(path);
    int rc = spawnAndWait({"lp", arg}, true);
    // Only -1 leads on to lpr; a nonzero exit status from lp is returned as it is.
    if (rc == -1) rc = spawnAndWait({"lpr", arg}, true);
    return rc;
}

bool Dos::hasTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

int Dos::runShell() {
    if (!hasTerminal()) return -1;
    const char* shell = std::getenv("SHELL");
    const std::string program = (shell && *shell) ? shell : "/bin/sh";
    // The terminal's Ctrl+C and Ctrl+\ belong to the shell while it runs.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Set before the shell starts and undone only after it has ended. Otherwise Ctrl+C typed there
    // could also end this program, which shares the terminal.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    const int rc = spawnAndWait({program}, false);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return rc;
}
