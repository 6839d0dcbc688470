#include "format/FileLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "format/AtomicFile.h"

namespace {

std::string userName() {
    const uid_t uid = ::geteuid();
    if (const passwd* entry = ::getpwuid(uid)) {
        if (entry->pw_name != nullptr && entry->pw_name[0] != '\0') return entry->pw_name;
    }
    return "uid " + std::to_string(uid);
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown host";
    return name;
}

// One "key value" line of the lock file's text.
std::string lineOf(const std::string& text, const std::string& key) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == ' ') {
            return line.substr(key.size() + 1);
        }
        at = end + 1;
    }
    return std::string();
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string FileLock::Holder::describe() const {
    if (pid <= 0 && user.empty()) return "another program";
    std::string text = user.empty() ? std::string("someone") : user;
    text += " (pid " + std::to_string(pid);
    if (!host.empty()) text += " on " + host;
    if (!program.empty()) text += ", " + program;
    return text + ")";
}

FileLock::FileLock(FileLock&& other) noexcept {
    *this = std::move(other);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this == &other) return *this;
    release();
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::Unlocked);
    dataPath_ = std::move(other.dataPath_);
    lockPath_ = std::move(other.lockPath_);
    holder_ = std::move(other.holder_);
    error_ = other.error_;
    return *this;
}

std::string FileLock::lockPathFor(const std::string& dataPath) {
    const std::string target = AtomicFile::targetOf(dataPath);
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return "." + target + ".lock";
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".lock";
}

void FileLock::readHolder(int fd) {
    holder_ = Holder();
    std::string text;
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n > 0) text.assign(buffer, static_cast<size_t>(n));
    holder_.pid = std::strtol(lineOf(text, "pid").c_str(), nullptr, 10);
    holder_.user = lineOf(text, "user");
    holder_.host = lineOf(text, "host");
    holder_.program = lineOf(text, "program");
}

// 0 when the lock is taken (fd_ holds it), EWOULDBLOCK when another holder has it (the
// holder is read), EAGAIN when the lock file went away under us (try again at once), else
// the errno that stops it.
int FileLock::tryOnce(const std::string& lockPath, const std::string& program) {
    // Closed however this ends (running out of memory for a text included) unless it became
    // the held lock.
    struct Opened {
        int fd = -1;
        ~Opened() {
            if (fd >= 0) ::close(fd);
        }
    } lockFile;
    // Never through a link someone put there, and never into anything but a plain file: the
    // lock file is written, and the program may run as root.
    bool writable = true;
    lockFile.fd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (lockFile.fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // Someone else's lock file that we may only read is still a lock we can take.
        const int refused = errno;
        writable = false;
        lockFile.fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (lockFile.fd < 0) return errno == ENOENT ? refused : errno;
    }
    if (lockFile.fd < 0) return errno;
    const int fd = lockFile.fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return EINVAL;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) readHolder(fd);
        return err;
    }
    // The previous holder may have removed the name between our open and our lock.
    struct stat named {};
    if (::lstat(lockPath.c_str(), &named) != 0 || !sameFile(named, opened)) return EAGAIN;
    if (writable && opened.st_nlink == 1) {
        const std::string text = "pid " + std::to_string(::getpid()) + "\nuser " + userName() +
                                 "\nhost " + hostName() + "\nprogram " + program + "\n";
        if (::ftruncate(fd, 0) == 0) {
            (void)!::pwrite(fd, text.data(), text.size(), 0);
        }
    }
    fd_ = std::exchange(lockFile.fd, -1);
    return 0;
}

FileLock::State FileLock::acquire(const std::string& dataPath, const std::string& program,
                                  int waitMs) {
    release();
    dataPath_ = dataPath;
    lockPath_ = lockPathFor(dataPath);
    holder_ = Holder();
    error_ = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // Waiting polls: short steps at first, as a writer holds the lock only for one save,
    // then longer ones. The pid spreads the steps of many waiters apart.
    int pause = 1 + static_cast<int>(::getpid() % 3);
    int lostNames = 0;
    for (;;) {
        const int err = tryOnce(lockPath_, program);
        if (err == 0) return state_ = State::Locked;
        if (err == EAGAIN && ++lostNames < 1000) continue;
        if (err != EWOULDBLOCK) {
            error_ = err;
            return state_ = State::Failed;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            // A holder that has only just taken the lock may not have written its name yet.
            for (int i = 0; i < 5 && holder_.pid <= 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const int fd =
                    ::open(lockPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
                if (fd < 0) break;
                readHolder(fd);
                ::close(fd);
            }
            return state_ = State::Busy;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<long long>(pause, std::max<long long>(left, 1))));
        pause = std::min(pause * 2, 50);
    }
}

void FileLock::release() {
    if (fd_ >= 0) {
        // The name goes while the lock is still held, so whoever waits on this file finds it
        // gone and makes a new one. A name that meanwhile stands for another file stays.
        struct stat named {
        }, opened{};
        if (::lstat(lockPath_.c_str(), &named) == 0 && ::fstat(fd_, &opened) == 0 &&
            sameFile(named, opened)) {
            ::unlink(lockPath_.c_str());
        }
        ::close(fd_);
        fd_ = -1;
    }
    if (state_ == State::Locked) state_ = State::Unlocked;
}
