#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// What tells whether a file is still the one that was read: which file it is (device and
// inode: a save by another program renames a new file into place) and its size and time of
// last modification (a program that writes in place). Links are followed.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;

    // The stamp of the file `path` names now; `exists` false when there is none.
    static FileStamp of(const std::string& path);

    bool operator==(const FileStamp& other) const = default;
};
