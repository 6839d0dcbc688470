#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VellicorTool.h"
#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DataFile.h"
#include "format/DueDateEntry.h"

extern char** environ;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun runTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    VellicorTool tool(out, err);
    const int status = tool.run(args);
    return {status, out.str(), err.str()};
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline Date dateOf(const char* text) {
    Date d;
    d.setDate(text);
    return d;
}

// Runs a program with an argument vector (no shell); stdin from `input`, stdout captured.
// Returns -1 when it could not be started.
inline int runProgram(const std::vector<std::string>& argv, const std::string& input,
                      std::string& output) {
    int in[2], outPipe[2];
    if (pipe(in) != 0) return -1;
    if (pipe(outPipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(outPipe[1]);
    if (spawned != 0) {
        close(in[1]);
        close(outPipe[0]);
        return -1;
    }
    // The inputs are small enough for the pipe buffer.
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    output.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = read(outPipe[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

inline bool programAvailable(const std::string& name) {
    std::string out;
    return runProgram({"sh", "-c", "command -v " + name + " >/dev/null"}, "", out) == 0;
}

// A folder of its own for each test. The process id keeps apart the runs of the same test
// that other builds of the suite (the sanitizer build, another checkout) make at the same time
// in the same temporary folder, which would otherwise empty each other's files.
class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(testing::TempDir()) /
              (std::string("vc_tool_") + info->test_suite_name() + "_" + info->name() + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }
    size_t filesInDir() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                 std::filesystem::directory_iterator()));
    }

    std::filesystem::path dir;
};
