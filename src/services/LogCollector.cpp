#include "services/LogCollector.h"

#include <sys/stat.h>

#include <ctime>
#include <iostream>
#include <string>

#include "services/SystemServices.h"

namespace {

// The log name may be written with DOS separators; on this system both mean a directory.
std::string localPath(const char* name) {
    std::string path = name ? name : "";
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the directory part of `path` (everything before the last separator), making missing
// parents on the way.
void createDirectoryPart(const std::string& path) {
    const std::size_t last = path.find_last_of('/');
    if (last == std::string::npos || last == 0) return;
    const std::string directory = path.substr(0, last);
    for (std::size_t at = directory.find('/', 1);; at = directory.find('/', at + 1)) {
        const std::string prefix = directory.substr(0, at);
        if (!prefix.empty() && !isDirectory(prefix)) createDirectory(String(prefix.c_str()));
        if (at == std::string::npos) break;
    }
}

}  // namespace

LogCollector::LogCollector(const char* name, int16_t target) : fileName(name) {
    const std::string path = localPath(name);
    stream.open(path, std::ios::out | std::ios::trunc);
    if (!stream.is_open()) {
        stream.clear();
        createDirectoryPart(path);
        stream.open(path, std::ios::out | std::ios::trunc);
    }
    if (!stream.is_open()) {
        std::cerr << "LogCollector::LogCollector(...) : Unable to open " << fileName.data()
                  << std::endl;
    }
    if (target != 0) redirectOutput(target);
}

LogCollector::~LogCollector() {
    // Give the error stream its own buffer back before ours goes away, so that nothing written
    // after this point can reach a destroyed buffer.
    if (previous != nullptr) std::cerr.rdbuf(previous);
    if (previousLog != nullptr) std::clog.rdbuf(previousLog);
    previous = nullptr;
    previousLog = nullptr;
    stream.close();
    setValid(0);
}

int16_t LogCollector::redirectOutput(int16_t target) {
    if (target != 2) return 0;
    std::streambuf* old = std::cerr.rdbuf(stream.rdbuf());
    if (previous == nullptr) previous = old;
    // The log stream's diagnostics belong in the file as well: the terminal the program was
    // started from is the user's, not a second log.
    std::streambuf* oldLog = std::clog.rdbuf(stream.rdbuf());
    if (previousLog == nullptr) previousLog = oldLog;
    std::cerr << "Loggin starting on: " << timeStamp().data() << "\n"
              << "LogCollector::redirectOutput(): Standard error redirected to this file\n";
    return 0;
}

String LogCollector::timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[81];
    if (std::strftime(text, sizeof text, "%A, %d. %B %Y at %H:%M", &local) == 0) text[0] = '\0';
    return String(text);
}
