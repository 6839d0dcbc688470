/*
 * Writes and reads an append-only log of changes that is tied to one state of a data file. A
 * writer calls start, which puts down a checksummed header, then append for each change and sync
 * to force the appended records to disk. All of these share one descriptor, and a failed append or
 * sync closes it, so later appends are refused with EBADF. Reading is independent of that state:
 * it loads the whole file, checks the header and collects records until the first one that does
 * not hold up.
 */
#include "format/RecoveryJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>

#include "format/AtomicFile.h"
#include "format/PlainFile.h"

namespace {

constexpr char kMagic[8] = {'V', 'C', 'J', 'R', 'N', 'L', '\r', '\n'};
// The sum is 54 bytes, so with its checksum the header takes 58 and the first record starts at
// offset 58.
constexpr size_t kHeaderBody = 8 + 2 + 8 + 8 + 4 + 8 + 8 + 8;
constexpr size_t kHeaderSize = kHeaderBody + 4;
constexpr size_t kRecordHead = 4 + 4;
// These 15 bytes precede the change's own bytes, so no valid payload is shorter.
constexpr size_t kPayloadHead = 8 + 1 + 2 + 4;
// No change the program journals comes near this; a larger length is a damaged record.
constexpr uint32_t kLargestPayload = 64u << 20;

RecoveryJournal::Clock& clockHook() {
    static RecoveryJournal::Clock hook = nullptr;
    return hook;
}

int64_t now() {
    const auto hook = clockHook();
    return hook ? hook() : static_cast<int64_t>(std::time(nullptr));
}

// Shifting makes the byte order independent of the host. A negative value is sign-extended first,
// and only its low sizeof(T) bytes are kept.
template <typename T>
void put(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
}

// The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher
// bytes.
template <typename T>
T get(const char* at) {
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return static_cast<T>(value);
}

uint32_t checksum(std::string_view bytes) {
    return static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0),
                                         reinterpret_cast<const Bytef*>(bytes.data()),
                                         static_cast<uInt>(bytes.size())));
}

// "a/b" gives "a", "/b" gives "/", and a bare name gives the current folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncing a file does not necessarily make its directory entry durable, so the folder is synced
// too. Failures here are not reported to the caller.
void syncFolderOf(const std::string& path) {
    const int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

// Only the descriptor is released; the file stays on disk and can still be read for recovery.
RecoveryJournal::~RecoveryJournal() {
    close();
}

std::string RecoveryJournal::pathFor(const std::string& dataFile) {
    if (dataFile.empty()) return ".unnamed.journal";
    return linkPathFor(AtomicFile::targetOf(dataFile));
}

// For example, "/a/b.dat" becomes "/a/.b.dat.journal", and "b.dat" becomes ".b.dat.journal".
std::string RecoveryJournal::linkPathFor(const std::string& dataFile) {
    if (dataFile.empty()) return ".unnamed.journal";
    const auto slash = dataFile.rfind('/');
    if (slash == std::string::npos) return "." + dataFile + ".journal";
    return dataFile.substr(0, slash + 1) + "." + dataFile.substr(slash + 1) + ".journal";
}

std::string RecoveryJournal::existingPathFor(const std::string& dataFile) {
    const std::string path = pathFor(dataFile);
    const std::string besideLink = linkPathFor(dataFile);
    struct stat st {};
    // The name beside the link is chosen only when nothing lies at the regular one, so the regular
    // one wins if both exist. With lstat, a dangling link also counts as present.
    if (besideLink != path && ::lstat(path.c_str(), &st) != 0 &&
        ::lstat(besideLink.c_str(), &st) == 0)
        return besideLink;
    return path;
}

RecoveryJournal::Identity RecoveryJournal::identityOf(const std::string& path) {
    Identity id;
    struct stat st {};
    // stat follows links, so the identity is that of the file behind the name. On failure the
    // all-zero identity is returned, for which none() is true.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return id;
    id.size = static_cast<uint64_t>(st.st_size);
    id.mtimeSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    id.mtimeNanoseconds = static_cast<uint32_t>(st.st_mtim.tv_nsec);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.device = static_cast<uint64_t>(st.st_dev);
    return id;
}

void RecoveryJournal::setClock(Clock clock) {
    clockHook() = clock;
}

// The global qualifier selects the function from PlainFile.h; without it the call would look up
// this member.
int RecoveryJournal::writeAll(std::string_view bytes) {
    return ::writeAll(fd_, bytes) ? 0 : errno;
}

int RecoveryJournal::start(const std::string& path, const Identity& identity) {
    close();
    // Never through a link someone placed under the journal's name.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                 0600);
    if (fd_ < 0) return errno;
    path_ = path;
    records_ = 0;
    std::string header(kMagic, sizeof kMagic);
    put<uint16_t>(header, version);
    put<uint64_t>(header, identity.size);
    put<int64_t>(header, identity.mtimeSeconds);
    put<uint32_t>(header, identity.mtimeNanoseconds);
    put<uint64_t>(header, identity.inode);
    put<uint64_t>(header, identity.device);
    put<int64_t>(header, now());
    // The checksum is computed before put appends anything, so it covers exactly the 54 bytes
    // written so far.
    put<uint32_t>(header, checksum(header));
    int err = writeAll(header);
    if (err == 0 && ::fdatasync(fd_) != 0) err = errno;
    // The journal's name must survive a power cut as well as its bytes.
    if (err == 0) syncFolderOf(path);
    // A journal whose header may be incomplete is not left behind. The error was saved in err
    // beforehand, since closing and unlinking can change errno.
    if (err != 0) remove();
    unsynced_ = false;
    return err;
}

int RecoveryJournal::append(uint8_t kind, uint16_t sheet, int32_t index, std::string_view bytes,
                            int64_t time) {
    if (fd_ < 0) return EBADF;
    std::string payload;
    payload.reserve(kPayloadHead + bytes.size());
    put<int64_t>(payload, time != 0 ? time : now());
    put<uint8_t>(payload, kind);
    put<uint16_t>(payload, sheet);
    put<int32_t>(payload, index);
    payload.append(bytes);
    // Length, checksum and payload are joined in one buffer and handed over together. An
    // interrupted write can therefore leave a cut record only at the end, where read stops.
    std::string record;
    record.reserve(kRecordHead + payload.size());
    put<uint32_t>(record, static_cast<uint32_t>(payload.size()));
    put<uint32_t>(record, checksum(payload));
    record.append(payload);
    const int err = writeAll(record);
    if (err != 0) {
        close();
        return err;
    }
    ++records_;
    unsynced_ = true;
    return 0;
}

int RecoveryJournal::sync() {
    // A closed journal also answers 0, so a failed append must be noticed from its own result or
    // from isOpen.
    if (fd_ < 0 || !unsynced_) return 0;
    if (::fdatasync(fd_) != 0) {
        const int err = errno;
        close();
        return err;
    }
    unsynced_ = false;
    return 0;
}

int RecoveryJournal::moveTo(const std::string& path) {
    if (fd_ < 0) return EBADF;
    // The open descriptor follows the file through the rename, so appending goes on without
    // reopening.
    if (::rename(path_.c_str(), path.c_str()) != 0) return errno;
    path_ = path;
    syncFolderOf(path);
    return 0;
}

// The path and the record count are kept, which lets remove delete the file even after it has been
// closed. Calling this repeatedly does no harm.
void RecoveryJournal::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    unsynced_ = false;
}

void RecoveryJournal::remove() {
    close();
    if (!path_.empty()) ::unlink(path_.c_str());
    records_ = 0;
}

RecoveryJournal::Contents RecoveryJournal::read(const std::string& path) {
    Contents contents;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the check for a regular
    // file then rejects the pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return contents;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return contents;
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // A read may deliver less than asked, so it is repeated. If the file shrank meanwhile or an
    // error occurs, the bytes obtained so far are still examined.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    if (bytes.size() < kHeaderSize || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
        return contents;
    const char* h = bytes.data();
    // The size check above guarantees that these fixed offsets lie within the buffer. Versions
    // outside the supported range are treated like a damaged header.
    if (get<uint32_t>(h + kHeaderBody) != checksum(std::string_view(h, kHeaderBody)) ||
        get<uint16_t>(h + 8) < oldestVersion || get<uint16_t>(h + 8) > version)
        return contents;
    contents.found = true;
    contents.identity.size = get<uint64_t>(h + 10);
    contents.identity.mtimeSeconds = get<int64_t>(h + 18);
    contents.identity.mtimeNanoseconds = get<uint32_t>(h + 26);
    contents.identity.inode = get<uint64_t>(h + 30);
    contents.identity.device = get<uint64_t>(h + 38);
    contents.created = get<int64_t>(h + 46);
    size_t at = kHeaderSize;
    while (at < bytes.size()) {
        if (bytes.size() - at < kRecordHead) break;
        const uint32_t length = get<uint32_t>(bytes.data() + at);
        const uint32_t sum = get<uint32_t>(bytes.data() + at + 4);
        // The length is checked before the payload is touched. Subtracting from the remaining size
        // cannot wrap, because the record head was just found to fit. A change of 5 bytes has
        // length 20 and takes 28 bytes in all, so after a first record at 58 the next starts at
        // 86.
        if (length < kPayloadHead || length > kLargestPayload ||
            bytes.size() - at - kRecordHead < length)
            break;
        const std::string_view payload(bytes.data() + at + kRecordHead, length);
        if (checksum(payload) != sum) break;
        Record record;
        record.time = get<int64_t>(payload.data());
        record.kind = get<uint8_t>(payload.data() + 8);
        record.sheet = get<uint16_t>(payload.data() + 9);
        record.index = get<int32_t>(payload.data() + 11);
        record.bytes.assign(payload.substr(kPayloadHead));
        contents.records.push_back(std::move(record));
        at += kRecordHead + length;
    }
    // The loop leaves the offset at the start of the first rejected record, and it equals the
    // file's size only when every byte was used.
    contents.torn = at < bytes.size();
    return contents;
}
