// Every allocation of building the application made to fail in turn, SQLite style: for
// k = 1, 2, ... the program is started headless with VELLICOR_FAIL_ALLOCATION=k (the k-th
// allocation of the construction fails once) and with k,forever (that one and every later one
// until the object is built), until a construction completes without meeting the fault. Each
// run must end in one of the program's designed ways: running normally, the fatal error box
// that ends the program when it is closed, the low-memory exit with status 255, or the screen
// that could not be opened for lack of memory; never a crash, an escaped exception or a
// sanitizer report (the sanitizer build checks for leaks when the program ends).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "SafetySupport.h"

extern char** environ;

namespace {

// Enter answers the key wait of the low-memory exit; the click presses the error box's OK
// button; Ctrl+Q is the Exit command of a program that started. A program that is still
// running after a step leaves that step's screenshot behind.
const std::string kScript =
    "key Enter\nclick 335 277\nscreenshot after-box.png\nkey Ctrl+Q\nscreenshot after-exit.png\n";
const std::string kNotEnough =
    "Error! Not enough memory to run the application.\nFree more memory and try again...\n";
const std::string kExtremelyLow =
    "Error! Extremely low memory to run the application.\nFree more memory and try again...\n";
const std::string kInjectedTag = "vellicor: ";
const std::string kInjectedEnd = " injected allocation failures during start-up\n";

enum class Ending { Running, ErrorBox, LowMemoryExit, NoScreen };

struct Run {
    std::string fault;  // the value of VELLICOR_FAIL_ALLOCATION
    int status = -1;    // exit status, or 128 + signal
    std::string out, err, log;
    bool afterBox = false, afterExit = false;
    long injected = -1;  // failures the program reports, -1 when it did not report

    bool has(const std::string& text) const { return log.find(text) != std::string::npos; }
};

class Child {
public:
    explicit Child(const std::string& fault) {
        run.fault = fault;
        writeBytes(folder.file("script.txt"), kScript);
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string(*e).rfind("VELLICOR_FAIL_ALLOCATION=", 0) != 0 &&
                std::string(*e).rfind("VELLICOR_HEAP_LIMIT=", 0) != 0) {
                env.emplace_back(*e);
            }
        }
        env.push_back("VELLICOR_FAIL_ALLOCATION=" + fault);
    }

    // Starts the program in the child's own folder (spawned, not forked: a sanitizer build's
    // address space is large to copy).
    pid_t start() {
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = VELLICOR_PROGRAM;
        std::string headless = "--headless", option = "--script", script = "script.txt";
        char* argv[] = {program.data(), headless.data(), option.data(), script.data(), nullptr};
        const std::string out = folder.file(".out"), err = folder.file(".err");
        const std::string dir = folder.path.string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Collects the outcome once the program ended with `status` (from waitpid).
    Run finish(int status) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

        run.out = readBytes(folder.file(".out"));
        run.err = readBytes(folder.file(".err"));
        run.log = readBytes(folder.file("errors.log"));
        run.afterBox = std::filesystem::exists(folder.file("after-box.png"));
        run.afterExit = std::filesystem::exists(folder.file("after-exit.png"));
        const size_t end = run.err.find(kInjectedEnd);
        const size_t begin = run.err.rfind(kInjectedTag, end);
        if (end != std::string::npos && begin != std::string::npos) {
            run.injected = std::strtol(run.err.c_str() + begin + kInjectedTag.size(), nullptr, 10);
        }
        return run;
    }

private:
    ScratchFolder folder;
    std::vector<std::string> env;
    pid_t pid = -1;
    Run run;
};

// Checks one run against the program's designed endings and tells which one it was.
Ending check(const Run& r) {
    SCOPED_TRACE("VELLICOR_FAIL_ALLOCATION=" + r.fault + "\n--- terminal:\n" + r.err +
                 "--- errors.log:\n" + r.log);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos);
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos);
    EXPECT_GE(r.injected, 0) << "the program did not tell how many allocations failed";
    // The sheets' own lines come with the box or the low-memory exit that follows them.
    if (r.has("Insufficient memory for class")) {
        EXPECT_TRUE(r.has("Vellicor::errDialog()") || r.status == 255);
    }
    if (r.has("Vellicor::Vellicor(): Exiting program!")) {
        EXPECT_TRUE(
            r.has("Vellicor::Vellicor(): Exiting program!\nVellicor::errDialog(): Error! "
                  "Not Enough memory to continue the application!\n"));
    }
    if (r.status == 255) {
        EXPECT_TRUE(r.out == kNotEnough || r.out == kExtremelyLow) << r.out;
        EXPECT_FALSE(r.afterBox);
        return Ending::LowMemoryExit;
    }
    if (r.status == 1) {
        // The screen could not be set up; the terminal says why.
        EXPECT_NE(r.err.find("vellicor: cannot open the screen: Not enough memory"),
                  std::string::npos);
        EXPECT_FALSE(r.afterBox);
        return Ending::NoScreen;
    }
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    if (r.has("Vellicor::errDialog(): Error! Not Enough memory to continue the application!\n")) {
        // Closing the box ended the program at once.
        EXPECT_FALSE(r.afterBox) << "the program ran on after its error box was closed";
        return Ending::ErrorBox;
    }
    // A program that started is still usable: its Exit command ends it.
    EXPECT_TRUE(r.afterBox) << "the program ended without an error box or exit command";
    EXPECT_FALSE(r.afterExit) << "the Exit command did not end the program";
    return Ending::Running;
}

// Checks the runs of faults 1..n (in `ks`) until the first that met no fault; answers the
// endings seen and whether the loop reached a clean construction.
struct Sweep {
    std::map<Ending, int> seen;
    size_t clean = 0;  // the first k whose construction met no fault, 0 when none was reached
};

// Runs the program for each k of `ks`, several at a time, a new one as soon as one ends, and
// checks the runs in the order of `ks` as they come in. Nothing starts after the first clean
// run or the first failed check; the runs still going then are waited for and left unchecked.
Sweep sweep(const std::vector<size_t>& ks, bool forever) {
    const size_t width = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 8);
    Sweep result;
    std::map<pid_t, std::pair<size_t, std::unique_ptr<Child>>> running;
    std::map<size_t, Run> ended;  // finished runs by their place in `ks`, not yet checked
    size_t next = 0;              // the place of the next run to start
    size_t checked = 0;           // the runs before this place are checked
    bool stop = false;
    while (true) {
        while (!stop && next < ks.size() && running.size() < width) {
            auto child =
                std::make_unique<Child>(std::to_string(ks[next]) + (forever ? ",forever" : ""));
            const pid_t pid = child->start();
            if (pid <= 0) {
                ADD_FAILURE() << "cannot start " << VELLICOR_PROGRAM;
                stop = true;
                break;
            }
            running.emplace(pid, std::make_pair(next++, std::move(child)));
        }
        if (running.empty()) break;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            break;
        }
        auto found = running.find(done);
        if (found == running.end()) continue;
        ended.emplace(found->second.first, found->second.second->finish(status));
        running.erase(found);
        for (auto run = ended.find(checked); !stop && run != ended.end();
             run = ended.find(checked)) {
            const Ending ending = check(run->second);
            if (run->second.injected == 0) {
                // Nothing failed: the program started as always.
                EXPECT_EQ(ending, Ending::Running) << run->second.fault;
                result.clean = ks[checked];
                stop = true;
            } else {
                ++result.seen[ending];
            }
            ended.erase(run);
            ++checked;
            if (::testing::Test::HasFailure()) stop = true;  // one report is enough to go on
        }
    }
    return result;
}

constexpr size_t kLimit = 20000;  // far more allocations than the start-up makes

TEST(StartupAllocationFailureTest, EachAllocationFailingOnceEndsInADesignedWay) {
    std::vector<size_t> ks;
    for (size_t k = 1; k <= kLimit; ++k) ks.push_back(k);
    const Sweep s = sweep(ks, false);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(s.clean, 0u) << "no construction completed";
    EXPECT_GT(s.clean, 100u) << "the start-up makes allocations to fail";
    // A single failure is mostly absorbed, but the box and the low-memory exit are met too.
    EXPECT_GT(s.seen.count(Ending::Running), 0u);
    EXPECT_GT(s.seen.count(Ending::ErrorBox), 0u);
    EXPECT_GT(s.seen.count(Ending::LowMemoryExit), 0u);
}

TEST(StartupAllocationFailureTest, AllocationsFailingFromEachPointOnEndInADesignedWay) {
    std::vector<size_t> ks;
    for (size_t k = 1; k <= kLimit; ++k) ks.push_back(k);
    const Sweep s = sweep(ks, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(s.clean, 0u) << "no construction completed";
    EXPECT_GT(s.seen.count(Ending::ErrorBox), 0u);
    EXPECT_GT(s.seen.count(Ending::LowMemoryExit), 0u);
    EXPECT_GT(s.seen.count(Ending::NoScreen), 0u);
}

}  // namespace
