#include "SheetBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "format/DataFile.h"
#include "format/RecordIO.h"
#include "format/SheetRecord.h"

namespace {

bool readAt(int fd, char* to, size_t count, size_t offset) {
    while (count > 0) {
        const ssize_t n = ::pread(fd, to, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        count -= static_cast<size_t>(n);
        offset += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SheetBytes::~SheetBytes() {
    std::free(data);
}

bool SheetBytes::read(const std::string& path, std::span<const SheetKind> kinds) {
    std::free(data);
    data = nullptr;
    size = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > DataFile::largestFileSize) {
        return false;
    }
    const auto fileSize = static_cast<size_t>(st.st_size);
    const auto first = static_cast<size_t>(SheetRecord::firstRecordOffset);
    if (fileSize < first) return false;
    // calloc takes a buffer this large straight from the kernel: its pages are zero and cost
    // nothing until they are written.
    char* buffer = static_cast<char*>(std::calloc(fileSize == 0 ? 1 : fileSize, 1));
    if (!buffer) return false;
    struct Owner {
        char*& buffer;
        ~Owner() { std::free(buffer); }
    } owner{buffer};
    if (!readAt(fd, buffer, first, 0)) return false;
    size_t position = first;
    // Where the first record of each chosen sheet starts (0: none).
    std::array<size_t, SheetKinds::count> chosenAt{};
    // The program writes five records; each head costs a read of its own here, so a file of
    // many more (a run of zero bytes reads as endless empty records) is read whole instead,
    // in one read.
    constexpr int largestChain = 64;
    for (int records = 0; position < fileSize; ++records) {
        if (records == largestChain) return false;
        if (fileSize - position < 6 || !readAt(fd, buffer + position, 6, position)) return false;
        const int16_t id = RecordIO::getInt16(buffer + position);
        const int32_t recordSize = RecordIO::getInt32(buffer + position + 2);
        if (recordSize < 0 || static_cast<uint64_t>(recordSize) > fileSize - position - 6) {
            return false;
        }
        bool skipped = false;
        for (size_t i = 0; i < SheetKinds::count; ++i) {
            const SheetKindInfo& info = SheetKinds::table[i];
            if (info.id != id) continue;
            bool chosen = false;
            for (SheetKind kind : kinds) chosen = chosen || kind == info.kind;
            skipped = !chosen;
            if (chosen && chosenAt[i] == 0) chosenAt[i] = position;
        }
        const auto body = static_cast<size_t>(recordSize);
        if (!skipped && !readAt(fd, buffer + position + 6, body, position + 6)) return false;
        position += 6 + body;
    }
    // A chosen sheet's record that is not sound is looked for by its contents through the
    // whole file, unread parts included: such a file is read whole.
    for (size_t i = 0; i < SheetKinds::count; ++i) {
        if (chosenAt[i] != 0 && !DataFile::recordOf(SheetKinds::table[i].kind)
                                     .plausible(std::string_view(buffer, fileSize),
                                                static_cast<int64_t>(chosenAt[i]))) {
            return false;
        }
    }
    data = buffer;
    buffer = nullptr;
    size = fileSize;
    return true;
}
