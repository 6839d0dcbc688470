#include "format/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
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

// The mode a newly created file would get: what the old file had, or 0666 less the umask.
mode_t modeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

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

int AtomicFile::removeLeftovers(const std::string& path) {
    if (path.empty()) return 0;
    const std::string folder = folderOf(path);
    const std::string base = baseOf(path);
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
        const std::string leftover = folder + "/" + name;
        struct stat st {};
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(leftover.c_str()) == 0) {
            ++removed;
        }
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
    std::cerr << errorText_ << std::endl;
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
    if (::stat(path_.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    int err = injected(Step::Link);
    if (err == 0) err = linkBackup();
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
        // A symbolic link is followed: the copy is of the file the data file name stands for.
        if (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, name.data(), AT_SYMLINK_FOLLOW) != 0) {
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
        return backupFolder != folderOf(path_) ? syncFolder(backupFolder) : 0;
    }
    return EEXIST;
}

int AtomicFile::copyBackup(size_t oldSize) {
    std::ifstream old(path_, std::ios::in | std::ios::binary);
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
    struct Quiet {
        std::ostringstream sink;
        std::streambuf* saved = std::cerr.rdbuf(sink.rdbuf());
        ~Quiet() { std::cerr.rdbuf(saved); }
    } quiet;
    return copy.write(contents);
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
        std::cerr << "AtomicFile::write(): Error! Out of memory" << std::endl;
        return ENOMEM;
    }
}

int AtomicFile::writeSteps(std::string_view bytes, Pending& pending) {
    errorText_.clear();
    pending.step = Step::Open;
    if (path_.empty()) return fail(Step::Open, ENOENT);

    const std::string folder = folderOf(path_);
    const std::string pattern =
        folder + "/." + baseOf(path_) + kTemporaryMark + std::string(kUniquePart, 'X');
    pending.name.assign(pattern.begin(), pattern.end());
    pending.name.push_back('\0');

    if (int err = injected(Step::Open)) return fail(Step::Open, err);
    removeLeftovers(path_);
    const mode_t mode = modeFor(path_);
    int fd = ::mkstemp(pending.name.data());
    if (fd < 0) return fail(Step::Open, errno);
    pending.created = true;
    const char* tempName = pending.name.data();
    ::fchmod(fd, mode);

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
    if (::rename(tempName, path_.c_str()) != 0) {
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
