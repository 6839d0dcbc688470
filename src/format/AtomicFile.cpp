#include "format/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

AtomicFile::FaultInjector& injector() {
    static AtomicFile::FaultInjector instance;
    return instance;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file gets: 0666 less the umask.
mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock of a file that only a sweep may hold, and that only for a moment: waits a
// little for it, never for ever. False when it stayed taken (or the filesystem has no locks).
bool lockSoon(int fd) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        ::usleep(1000);
    }
    return false;
}

// A descriptor closed however its scope ends, running out of memory included.
struct Descriptor {
    int fd;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Removes a leftover temporary file unless a running save holds it. The file is only opened
// to be locked (never read, and without waiting for anything: O_NONBLOCK); it goes only when
// the lock was free and the name still stands for the file that was locked.
bool removeUnheld(const std::string& leftover) {
    struct stat named {};
    if (::lstat(leftover.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(leftover.c_str(), &named) == 0 && sameFile(opened, named)) {
        removed = ::unlink(leftover.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

// Makes what was renamed or linked in `folder` durable: 0, or the errno of the failed step.
int syncFolder(const std::string& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return errno;
    const int synced = ::fsync(dirFd);
    const int err = errno;
    ::close(dirFd);
    return synced == 0 ? 0 : err;
}

// A save of NAME writes ".NAME.tmpXXXXXX" (mkstemp fills in the X); the copy of the replaced
// file that the program and the tool keep is NAME~, with ".NAME~.tmpXXXXXX".
constexpr size_t kUniquePart = 6;
const char* const kTemporaryMark = ".tmp";

// The NAME a directory entry is a temporary file of, "" when it is none.
std::string temporaryOwner(const std::string& entry) {
    const size_t mark = std::strlen(kTemporaryMark);
    if (entry.size() <= 1 + mark + kUniquePart || entry[0] != '.') return std::string();
    const size_t at = entry.size() - kUniquePart - mark;
    if (entry.compare(at, mark, kTemporaryMark) != 0) return std::string();
    return entry.substr(1, at - 1);
}

}  // namespace

int AtomicFile::injected(Step step) const {
    const auto& hook = injector();
    return injectFaults_ && hook ? hook(step) : 0;
}

void AtomicFile::setFaultInjector(FaultInjector hook) {
    injector() = std::move(hook);
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), diagnostics_(&std::cerr) {}

const char* AtomicFile::stepName(Step step) {
    switch (step) {
        case Step::Open:
            return "create a temporary file for";
        case Step::Write:
            return "write";
        case Step::Flush:
            return "flush";
        case Step::Fsync:
            return "sync";
        case Step::Close:
            return "close";
        case Step::Backup:
            return "keep a copy of";
        case Step::Link:
            return "link the previous version of";
        case Step::Rename:
            return "replace";
        case Step::FolderFsync:
            return "sync the folder of";
    }
    return "save";
}

std::string AtomicFile::targetOf(const std::string& path) {
    std::string current = path;
    for (int step = 0; step < 40; ++step) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(current.c_str(), text.data(), text.size());
        if (n <= 0 || static_cast<size_t>(n) >= text.size()) return current;
        const std::string link(text.data(), static_cast<size_t>(n));
        const size_t slash = current.rfind('/');
        current = link[0] == '/' || slash == std::string::npos
                      ? link
                      : current.substr(0, slash + 1) + link;
    }
    return current;
}

int AtomicFile::replaceable(const std::string& path) {
    const std::string target = targetOf(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Root may write anything, but a file that grants writing to nobody is meant to stay.
    if ((st.st_mode & 0222) == 0) return EACCES;
    if (::access(target.c_str(), W_OK) != 0 && errno == EACCES) return EACCES;
    return 0;
}

int AtomicFile::removeLeftovers(const std::string& path) {
    if (path.empty()) return 0;
    const std::string target = targetOf(path);
    const std::string folder = folderOf(target);
    const std::string base = baseOf(target);
    // Closed however the listing ends, running out of memory for a name included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return 0;
    std::vector<std::string> names;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string name = item->d_name;
        const std::string owner = temporaryOwner(name);
        if (!owner.empty() && (owner == base || owner == base + "~")) names.push_back(name);
    }
    dir.reset();
    int removed = 0;
    for (const std::string& name : names) {
        if (removeUnheld(folder + "/" + name)) ++removed;
    }
    return removed;
}

std::vector<std::string> AtomicFile::filesWithLeftovers(const std::string& folder) {
    std::set<std::string> owners;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
        if (!dir) return {};
        while (const dirent* item = ::readdir(dir.get())) {
            std::string owner = temporaryOwner(item->d_name);
            if (!owner.empty() && owner.back() == '~') owner.pop_back();
            if (!owner.empty()) owners.insert(folder + "/" + owner);
        }
    }
    return std::vector<std::string>(owners.begin(), owners.end());
}

int AtomicFile::fail(Step step, int err) {
    failedStep_ = step;
    errorText_ = std::string("AtomicFile::write(): Error! Unable to ") + stepName(step) + " " +
                 path_ + ": " + std::strerror(err);
    *diagnostics_ << errorText_ << std::endl;
    return err;
}

namespace {

// Errors with which a filesystem refuses a hard link as such (no links there, another
// filesystem, too many links, links not permitted), as opposed to failing at its work.
bool linksRefused(int err) {
    return err == EXDEV || err == EPERM || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP ||
           err == ENOSYS;
}

}  // namespace

int AtomicFile::keepBackup(Step& failedStep) {
    failedStep = Step::Backup;
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    int err = injected(Step::Link);
    if (err == 0) {
        // The second name is, until its rename, a temporary name of the old file: the lock on
        // the old file keeps a sweep from taking it meanwhile.
        const Descriptor held(::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (held.fd >= 0) lockSoon(held.fd);
        err = linkBackup();
    }
    if (err == 0) return 0;
    if (!linksRefused(err)) {
        failedStep = Step::Link;
        return err;
    }
    return copyBackup(static_cast<size_t>(st.st_size));
}

int AtomicFile::linkBackup() {
    // The second name is made under a temporary name beside the backup and then renamed over
    // it, so that the older copy stays until the new one is complete. mkstemp only finds a
    // free name: the file it makes goes again at once, and the link takes its name.
    const std::string pattern = folderOf(backupPath_) + "/." + baseOf(backupPath_) +
                                kTemporaryMark + std::string(kUniquePart, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::copy(pattern.begin(), pattern.end(), name.begin());
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return errno;
        ::close(fd);
        ::unlink(name.data());
        if (::linkat(AT_FDCWD, target_.c_str(), AT_FDCWD, name.data(), 0) != 0) {
            if (errno == EEXIST) continue;  // taken in the meantime: another name
            return errno;
        }
        const int renamed = ::rename(name.data(), backupPath_.c_str());
        const int err = errno;
        // When the backup already was a name of the same file, rename leaves both names in
        // place; the temporary one goes in any case.
        ::unlink(name.data());
        if (renamed != 0) return err;
        // The folder of the data file is synced after the rename of the save; a backup kept
        // in another folder has its own synced here.
        const std::string backupFolder = folderOf(backupPath_);
        return backupFolder != folderOf(target_) ? syncFolder(backupFolder) : 0;
    }
    return EEXIST;
}

int AtomicFile::copyBackup(size_t oldSize) {
    std::ifstream old(target_, std::ios::in | std::ios::binary);
    if (!old) return EACCES;
    // The whole old file or no copy at all: a short read is a failure, not a smaller copy.
    std::string contents(oldSize, '\0');
    old.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (old.gcount() != static_cast<std::streamsize>(contents.size()) || old.get() != EOF) {
        return EIO;
    }
    AtomicFile copy(backupPath_);
    copy.injectFaults_ = false;  // the steps of the copy are not the save's own steps
    // The copy's own diagnostics would name the wrong file; the save reports the step.
    std::ostream discard(nullptr);
    copy.setDiagnostics(discard);
    return copy.write(contents);
}

AtomicFile::Pending::~Pending() {
    if (held >= 0) ::close(held);
}

int AtomicFile::write(std::string_view bytes) {
    Pending pending;
    try {
        return writeSteps(bytes, pending);
    } catch (const std::bad_alloc&) {
        // Out of memory part-way (a name, a message, the backup copy): the old file is still
        // in place unless the rename ran, and the temporary file goes.
        if (pending.file != nullptr) std::fclose(pending.file);
        if (pending.created) ::unlink(pending.name.data());
        failedStep_ = pending.step;
        errorText_.clear();
        *diagnostics_ << "AtomicFile::write(): Error! Out of memory" << std::endl;
        return ENOMEM;
    }
}

int AtomicFile::writeSteps(std::string_view bytes, Pending& pending) {
    errorText_.clear();
    pending.step = Step::Open;
    if (path_.empty()) return fail(Step::Open, ENOENT);
    // A link is kept: what it stands for is written, in that file's folder.
    target_ = targetOf(path_);
    struct stat old {};
    const bool hadOld = ::lstat(target_.c_str(), &old) == 0;
    if (hadOld && S_ISLNK(old.st_mode)) return fail(Step::Open, ELOOP);
    // A folder under the name is no file this replaces (nor keeps as the old version).
    if (hadOld && S_ISDIR(old.st_mode)) return fail(Step::Open, EISDIR);
    if (replaceable(target_) != 0) {
        failedStep_ = Step::Open;
        errorText_ =
            "AtomicFile::write(): Error! " + path_ + " has no write permission; not " + "replaced";
        *diagnostics_ << errorText_ << std::endl;
        return EACCES;
    }

    const std::string folder = folderOf(target_);
    const std::string pattern =
        folder + "/." + baseOf(target_) + kTemporaryMark + std::string(kUniquePart, 'X');
    pending.name.assign(pattern.begin(), pattern.end());
    pending.name.push_back('\0');

    if (int err = injected(Step::Open)) return fail(Step::Open, err);
    removeLeftovers(target_);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        std::copy(pattern.begin(), pattern.end(), pending.name.begin());
        fd = ::mkostemp(pending.name.data(), O_CLOEXEC);
        if (fd < 0) return fail(Step::Open, errno);
        // Held until the file is renamed or removed: the sweeps of other saves leave it alone.
        // A sweep that came between mkstemp and the lock has removed it: a new one is made.
        struct stat made {};
        if (lockSoon(fd) && ::fstat(fd, &made) == 0 && made.st_nlink == 0 && attempt < 8) {
            ::close(fd);
            fd = -1;
        }
    }
    pending.created = true;
    pending.held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const char* tempName = pending.name.data();
    if (hadOld) {
        // The owner can only be kept by root; the group by any member of it.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    // After the owner: a change of owner clears the set-id bits.
    ::fchmod(fd, hadOld ? old.st_mode & 07777 : newFileMode());

    pending.file = ::fdopen(fd, "wb");
    if (pending.file == nullptr) {
        int err = errno;
        ::close(fd);
        ::unlink(tempName);
        pending.created = false;
        return fail(Step::Open, err);
    }
    FILE* file = pending.file;

    // Until the rename, any failure only has to drop the temporary file.
    auto dropTemporary = [&] {
        ::unlink(tempName);
        pending.created = false;
    };
    auto abandon = [&](Step step, int err) {
        std::fclose(file);
        pending.file = nullptr;
        dropTemporary();
        return fail(step, err);
    };

    pending.step = Step::Write;
    if (int err = injected(Step::Write)) return abandon(Step::Write, err);
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return abandon(Step::Write, errno ? errno : EIO);
    }
    pending.step = Step::Flush;
    if (int err = injected(Step::Flush)) return abandon(Step::Flush, err);
    errno = 0;
    if (std::fflush(file) != 0) return abandon(Step::Flush, errno ? errno : EIO);
    // A failed fsync may already have dropped the dirty pages: the data are lost, so the save
    // fails here for good rather than trying again and reporting a success that is not one.
    pending.step = Step::Fsync;
    if (int err = injected(Step::Fsync)) return abandon(Step::Fsync, err);
    if (::fsync(fileno(file)) != 0) return abandon(Step::Fsync, errno);

    pending.step = Step::Close;
    if (int err = injected(Step::Close)) return abandon(Step::Close, err);
    errno = 0;
    pending.file = nullptr;
    if (std::fclose(file) != 0) {
        int err = errno ? errno : EIO;
        dropTemporary();
        return fail(Step::Close, err);
    }

    if (!backupPath_.empty()) {
        pending.step = Step::Backup;
        Step failedStep = Step::Backup;
        int err = injected(Step::Backup);
        if (err == 0) err = keepBackup(failedStep);
        if (err != 0) {
            dropTemporary();
            return fail(failedStep, err);
        }
    }

    pending.step = Step::Rename;
    if (int err = injected(Step::Rename)) {
        dropTemporary();
        return fail(Step::Rename, err);
    }
    if (::rename(tempName, target_.c_str()) != 0) {
        int err = errno;
        dropTemporary();
        return fail(Step::Rename, err);
    }
    pending.created = false;

    // The new contents are in place; what remains is making the rename durable.
    pending.step = Step::FolderFsync;
    if (int err = injected(Step::FolderFsync)) return fail(Step::FolderFsync, err);
    if (int err = syncFolder(folder)) return fail(Step::FolderFsync, err);
    return 0;
}
