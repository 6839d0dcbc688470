#include "services/DataFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool isFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string joined(const char* directory, const std::string& name) {
    std::string path = directory;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name;
}

}  // namespace

std::string findDataFile(const char* name) {
    const std::string file = name ? name : "";
    if (file.empty() || isFile(file)) return file;
    // An absolute path names the file itself.
    if (file.front() == '/') return file;
    const char* dataDir = std::getenv("VELLICOR_DATA_DIR");
    if (dataDir != nullptr && *dataDir != '\0') {
        std::string candidate = joined(dataDir, file);
        return isFile(candidate) ? candidate : file;
    }
    // The folder of the executable: an installed program keeps its data in
    // PREFIX/share/vellicor beside PREFIX/bin, found the same way after the prefix is moved.
    std::string programDir;
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, static_cast<std::size_t>(n));
        const std::size_t slash = path.find_last_of('/');
        if (slash != std::string::npos) programDir = path.substr(0, slash);
    }
    // An installed program uses its own data only: a file missing there is missing, rather
    // than taken from a build tree that may still be on the machine.
    const std::string installed = programDir.empty() ? "" : programDir + "/../share/vellicor";
    struct stat info;
    if (!installed.empty() && ::stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::string candidate = joined(installed.c_str(), file);
        return isFile(candidate) ? candidate : file;
    }
#ifdef VELLICOR_BUILD_DATA_DIR
    std::string candidate = joined(VELLICOR_BUILD_DATA_DIR, file);
    if (isFile(candidate)) return candidate;
#endif
    // A program copied elsewhere with its data in data/ beside it.
    if (!programDir.empty()) {
        std::string candidate = joined((programDir + "/data").c_str(), file);
        if (isFile(candidate)) return candidate;
    }
    return file;
}
