#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The recovery journal of a document: every change to the entries (and to the settings) since
// the last save, appended as it happens and synced before the program takes the next key, so
// that after a crash, a kill or a power cut everything booked can be restored from the data
// file plus the journal. It lies beside its data file as ".NAME.journal" (an unnamed document
// keeps ".unnamed.journal" in the program's folder).
//
// Layout (little-endian):
//   header  8 magic "VCJRNL\r\n", 2 version, 8 size, 8 mtime seconds, 4 mtime nanoseconds,
//           8 inode, 8 device (the data file as it was read; all 0 when it had no file),
//           8 creation time (seconds since 1970), 4 CRC-32 of the 54 bytes before it
//   record  4 payload length, 4 CRC-32 of the payload, then the payload:
//           8 time (seconds since 1970), 1 kind, 2 sheet ID, 4 index, then the bytes
// A record that is cut short or whose checksum does not agree ends the journal: everything
// before it is sound, nothing after it is used.
class RecoveryJournal {
public:
    // Version 2 journals may hold records of kinds a version 1 reader does not know; the
    // records of a version 1 journal still read as they always did.
    static constexpr uint16_t version = 2;
    static constexpr uint16_t oldestVersion = 1;

    // Which data file a journal belongs to: the file as it was read or last saved.
    struct Identity {
        uint64_t size = 0;
        int64_t mtimeSeconds = 0;
        uint32_t mtimeNanoseconds = 0;
        uint64_t inode = 0;
        uint64_t device = 0;
        bool operator==(const Identity&) const = default;
        bool none() const { return *this == Identity{}; }
    };

    struct Record {
        int64_t time = 0;
        uint8_t kind = 0;
        uint16_t sheet = 0;
        int32_t index = 0;
        std::string bytes;
    };

    struct Contents {
        bool found = false;  // a journal file with a sound header
        Identity identity;   // of the data file it was started for
        int64_t created = 0;
        std::vector<Record> records;
        bool torn = false;  // something after the last sound record was passed over
    };

    RecoveryJournal() = default;
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;
    ~RecoveryJournal();

    // The journal's name for a data file ("" or null: the unnamed document's): beside the file
    // a link stands for, so that every name of the file shares one journal (as its lock).
    static std::string pathFor(const std::string& dataFile);
    // The name beside `dataFile` itself, links not followed: where journals of a file opened
    // through a link were kept before.
    static std::string linkPathFor(const std::string& dataFile);
    // Where the journal of `dataFile` lies: pathFor, unless only one beside the link is there.
    static std::string existingPathFor(const std::string& dataFile);
    // The identity of the file at `path` now (none when there is no such file).
    static Identity identityOf(const std::string& path);

    // Starts an empty journal at `path` for the data file `identity` describes, replacing
    // whatever was there. 0, or the errno of what failed.
    int start(const std::string& path, const Identity& identity);
    // Appends one record; it is on disk after the next sync. 0, or an errno (the journal is
    // then closed: a journal with a hole in it would restore a wrong document).
    // `time` 0 stamps the record with the clock; a record copied from another journal keeps
    // its own.
    int append(uint8_t kind, uint16_t sheet, int32_t index, std::string_view bytes,
               int64_t time = 0);
    // Syncs what was appended since the last sync (nothing to do: returns at once).
    int sync();
    // Gives the open journal another name (in the same folder), replacing what had it.
    // 0, or the errno (the journal keeps its old name then).
    int moveTo(const std::string& path);
    // Closes and deletes the journal.
    void remove();
    // Closes it and leaves the file as it is (a copy the user chose to keep, say).
    void close();

    bool isOpen() const { return fd_ >= 0; }
    bool hasUnsynced() const { return unsynced_; }
    int32_t recordCount() const { return records_; }
    const std::string& path() const { return path_; }

    // Reads a journal; a missing or unreadable one, or one with a damaged header, is not found.
    static Contents read(const std::string& path);

    // Test seam: the time a record is stamped with (null: the clock).
    using Clock = int64_t (*)();
    static void setClock(Clock clock);

private:
    int writeAll(std::string_view bytes);

    int fd_ = -1;
    bool unsynced_ = false;
    int32_t records_ = 0;
    std::string path_;
};
