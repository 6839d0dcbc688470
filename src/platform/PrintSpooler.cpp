/*
 * Finds a print command on the PATH, runs it as a child process, and gives each child a detached
 * thread that blocks until the child ends. The shared record behind jobs() ties the methods
 * together: start raises the running count, the thread files a result and lowers the count, and
 * the query methods read both under one mutex. A job's end is announced twice, through the
 * condition variable for waitForJobs and through Platform::wake for the event loop.
 */
#include "platform/PrintSpooler.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "platform/Dos.h"
#include "platform/Platform.h"

namespace {

struct Jobs {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
    std::vector<PrintSpooler::Result> finished;
};

Jobs& jobs() {
    // Made in place without the heap, so that asking about jobs never fails for want of memory,
    // and never destroyed: a thread waiting for a spooler may outlive main.
    alignas(Jobs) static unsigned char storage[sizeof(Jobs)];
    static Jobs* all = new (storage) Jobs;
    return *all;
}

// A folder can also pass the execute check, so only a regular file counts.
bool isExecutable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Returns the first match in PATH order. "/usr/bin::/bin" tries /usr/bin, then the current folder,
// then /bin.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::string::size_type at = 0;
    for (;;) {
        const std::string::size_type end = dirs.find(':', at);
        // An empty entry is the current folder.
        std::string candidate(dirs, at, end == std::string::npos ? std::string::npos : end - at);
        if (candidate.empty()) candidate.push_back('.');
        candidate.push_back('/');
        candidate += name;
        if (isExecutable(candidate)) return candidate;
        if (end == std::string::npos) return "";
        at = end + 1;
    }
}

}  // namespace

std::string PrintSpooler::findSpooler() {
    std::string found = onPath("lp");
    return found.empty() ? onPath("lpr") : found;
}

PrintSpooler::Start PrintSpooler::start(const std::string& path) {
    const std::string program = findSpooler();
    if (program.empty()) return Start::NoSpooler;
    const pid_t pid = Dos::spawn({program, Dos::printArgument(path)}, true);
    if (pid <= 0) return Start::Failed;
    {
        // Counted before the thread exists, so the thread cannot lower the count first.
        std::lock_guard<std::mutex> hold(jobs().lock);
        ++jobs().running;
    }
    const std::string::size_type slash = program.find_last_of('/');
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    std::thread([pid, name = std::move(name)] {
        int status = 0;
        pid_t done = 0;
        // A signal caught by this thread can interrupt the wait; the child is still running then,
        // so wait again.
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        Result result{name, done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
        {
            std::lock_guard<std::mutex> hold(jobs().lock);
            // Filed in the same locked step that lowers the count: whoever sees no job running
            // also finds its result.
            jobs().finished.push_back(std::move(result));
            --jobs().running;
        }
        jobs().ended.notify_all();
        Platform::wake();
    }).detach();
    return Start::Started;
}

std::vector<PrintSpooler::Result> PrintSpooler::takeFinished() {
    std::lock_guard<std::mutex> hold(jobs().lock);
    std::vector<Result> out;
    out.swap(jobs().finished);
    return out;
}

bool PrintSpooler::busy() {
    std::lock_guard<std::mutex> hold(jobs().lock);
    return jobs().running > 0;
}

void PrintSpooler::waitForJobs(int ms) {
    std::unique_lock<std::mutex> hold(jobs().lock);
    // Returns at once when nothing runs. The wait releases the lock, so the threads can still file
    // their results.
    jobs().ended.wait_for(hold, std::chrono::milliseconds(ms), [] { return jobs().running == 0; });
}
