#include "format/SheetRecord.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>

#include "format/ByteStream.h"
#include "format/RecordIO.h"
#include "format/SheetKinds.h"
#include "foundation/BlockArena.h"

namespace {

// Length of a seekable stream, or -1 when it cannot be told. The read position is kept.
int64_t streamEnd(std::istream& in) {
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1)) {
        in.clear();
        return -1;
    }
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.clear();
    in.seekg(here);
    return end == std::istream::pos_type(-1) ? -1 : static_cast<int64_t>(end);
}

// The read position even when the stream has failed; the stream state is left as it was.
int64_t positionOf(std::istream& in) {
    const std::ios::iostate state = in.rdstate();
    in.clear();
    const std::istream::pos_type pos = in.tellg();
    in.setstate(state);
    return pos == std::istream::pos_type(-1) ? 0 : static_cast<int64_t>(pos);
}

// Appends the entry; false when the list found no memory to grow (the entry is then freed).
bool keep(std::vector<std::unique_ptr<Entry>>& entries, std::unique_ptr<Entry> entry) {
    try {
        entries.push_back(std::move(entry));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

SheetRecord::SheetRecord(int16_t id, int16_t ver) : SheetRecord(id, ver, std::cerr) {}

SheetRecord::SheetRecord(int16_t id, int16_t ver, std::ostream& stream)
    : sheetId(id), version(ver), diagnostics(&stream) {}

void SheetRecord::writeText(const char* text) const {
    if (text != nullptr && *text != '\0') *diagnostics << text << std::flush;
}

int16_t SheetRecord::seekID(std::istream& in) const {
    in.clear();
    const int64_t end = streamEnd(in);
    int64_t position = firstRecordOffset;
    std::string_view bytes;
    if (end >= 0 && ByteStream::bytesOf(in, bytes) && static_cast<int64_t>(bytes.size()) == end) {
        // Records of other sheets are passed over where the bytes lie, without a stream call
        // for each: a file of many small records is walked quickly. The record the walk ends
        // at is looked at through the stream below, which tells what it finds there.
        while (position + 6 <= end) {
            const char* at = bytes.data() + position;
            const int32_t size = RecordIO::getInt32(at + 2);
            const int64_t next = position + 6 + int64_t{size};
            if (RecordIO::getInt16(at) == sheetId || size < 0 || next > end) break;
            position = next;
        }
    }
    for (;;) {
        in.seekg(position);
        int16_t id = 0;
        if (!RecordIO::readInt16(in, id)) {
            *diagnostics << "NavigateSheet::seekID(): Unable to read sheet ID entry\n"
                         << std::flush;
            // Records that end exactly with the file hold no record of this sheet; a walk that
            // ran past the end was led astray by a damaged record.
            return position == end ? 0 : recoverRecord(in, end);
        }
        int32_t size = 0;
        if (!RecordIO::readInt32(in, size)) {
            *diagnostics << "NavigateSheet::seekID(): Unable to read entry size\n" << std::flush;
            return recoverRecord(in, end);
        }
        // A negative size would send the search backwards, possibly for ever.
        if (size < 0) {
            *diagnostics << "NavigateSheet::seekID(): Error! Sheet record of ID " << id
                         << " at offset " << position << " has a negative size: " << size << "\n"
                         << std::flush;
            return recoverRecord(in, end);
        }
        if (id == sheetId) {
            // Our own record is used even when it is cut short: reading then keeps the entries
            // that are there and reports the shortfall. A record that does not look like one
            // of ours (where a wrong size before it led the search) gives way to a sound one
            // found further on.
            int64_t found = position;
            if (!plausibleAt(in, position, end)) {
                const int64_t sound = scanFor(in, end);
                if (sound >= 0) found = sound;
            }
            in.clear();
            in.seekg(found + 2);
            return 1;
        }
        const int64_t next = position + 6 + int64_t{size};
        if (end >= 0 && next > end) {
            *diagnostics << "NavigateSheet::seekID(): Error! Sheet record of ID " << id
                         << " at offset " << position << " ends beyond the end of the file\n"
                         << std::flush;
            return recoverRecord(in, end);
        }
        position = next;
    }
}

int16_t SheetRecord::recoverRecord(std::istream& in, int64_t end) const {
    const int64_t sound = scanFor(in, end);
    in.clear();
    if (sound < 0) return 0;
    *diagnostics << "NavigateSheet::seekID(): Sheet record of ID " << sheetId
                 << " found by its contents at offset " << sound << "\n"
                 << std::flush;
    in.seekg(sound + 2);
    return 1;
}

bool SheetRecord::plausible(std::string_view bytes, int64_t at) const {
    constexpr int64_t header = 10;  // ID, size, version, count
    if (at < firstRecordOffset || at + header > static_cast<int64_t>(bytes.size())) return false;
    const char* p = bytes.data() + at;
    if (RecordIO::getInt16(p) != sheetId || RecordIO::getInt16(p + 6) != version) return false;
    const int32_t size = RecordIO::getInt32(p + 2);
    const int16_t count = RecordIO::getInt16(p + 8);
    // Every entry takes at least its date, amount and an empty description.
    constexpr int64_t smallestEntry = 7 + 8 + 3;
    return size >= 4 && at + 6 + int64_t{size} <= static_cast<int64_t>(bytes.size()) &&
           count >= 0 && int64_t{count} * smallestEntry <= int64_t{size} - 4;
}

bool SheetRecord::plausibleAt(std::istream& in, int64_t at, int64_t end) const {
    std::string_view bytes;
    // Without the bytes at hand nothing better can be found: the record stands as it is.
    if (end < 0 || !ByteStream::bytesOf(in, bytes)) return true;
    return plausible(bytes, at);
}

int64_t SheetRecord::scanFor(std::istream& in, int64_t end) const {
    std::string_view bytes;
    if (end < 0 || !ByteStream::bytesOf(in, bytes)) return -1;
    const char idBytes[2] = {static_cast<char>(sheetId & 0xFF),
                             static_cast<char>((sheetId >> 8) & 0xFF)};
    for (size_t at = static_cast<size_t>(firstRecordOffset); at + 10 <= bytes.size(); ++at) {
        const void* hit = std::memchr(bytes.data() + at, idBytes[0], bytes.size() - 10 - at + 1);
        if (hit == nullptr) break;
        at = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
        if (bytes[at + 1] == idBytes[1] && plausible(bytes, static_cast<int64_t>(at))) {
            return static_cast<int64_t>(at);
        }
    }
    return -1;
}

int16_t SheetRecord::checkVersion(std::istream& in) const {
    int16_t value = 0;
    if (!RecordIO::readInt16(in, value)) {
        *diagnostics << "NavigateSheet::checkVersion(): Error! Version ID does not match."
                     << std::endl;
        return 0;
    }
    return value == version ? 1 : 0;
}

int16_t SheetRecord::read(std::istream& in, const EntryFactory& make,
                          std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                          ReadReport* report) const {
    const TextEntryFactory plain = [&make](const char*) {
        return make ? make() : std::unique_ptr<Entry>();
    };
    return readSteps(in, plain, false, nullptr, {}, entries, messages, report);
}

int16_t SheetRecord::read(std::istream& in, const TextEntryFactory& make,
                          std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                          ReadReport* report) const {
    return readSteps(in, make, true, nullptr, {}, entries, messages, report);
}

int16_t SheetRecord::read(std::istream& in, const SheetKindInfo& kind,
                          std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                          ReadReport* report, const EntryKept& kept) const {
    const TextEntryFactory make = kind.makeEntry;
    return readSteps(in, make, true, &kind, kept, entries, messages, report);
}

int32_t SheetRecord::takeEntries(std::string_view bytes, int64_t& start, int32_t count,
                                 const TextEntryFactory& make, const SheetKindInfo* kind,
                                 const EntryKept& kept,
                                 std::vector<std::unique_ptr<Entry>>& entries,
                                 bool& outOfMemory) const {
    // The shared head: date 7, amount 8, description count 2.
    constexpr size_t head = 17;
    // The own field's size when the kind is known; otherwise the entry made tells it.
    const size_t own = kind != nullptr ? static_cast<size_t>(kind->ownFieldSize) : 0;
    int32_t taken = 0;
    size_t at = static_cast<size_t>(start);
    while (taken < count && at <= bytes.size() && bytes.size() - at >= head) {
        const char* record = bytes.data() + at;
        const size_t left = bytes.size() - at;
        const size_t textSize = static_cast<unsigned char>(record[15]) |
                                (static_cast<size_t>(static_cast<unsigned char>(record[16])) << 8);
        // Only a text the string takes as it stands: a count the string can hold, the zero at
        // its end and nowhere before it. Anything else is left to the stream reading.
        if (textSize == 0 || textSize > static_cast<size_t>(INT16_MAX) || left - head < textSize) {
            break;
        }
        const char* text = record + head;
        if (std::memchr(text, '\0', textSize) != text + textSize - 1) break;
        // So is a record whose own field runs past the end.
        if (left - head - textSize < own) break;
        std::unique_ptr<Entry> entry =
            kind != nullptr ? kind->takeEntry(Entry::Record{record, textSize - 1}) : make(text);
        if (!entry) {
            outOfMemory = true;
            break;
        }
        // A text that got no memory of its own is read again through the stream, which says
        // so.
        if (static_cast<size_t>(entry->getDescription().length()) != textSize - 1) break;
        size_t size = head + textSize + own;
        if (kind == nullptr) {
            size = static_cast<size_t>(entry->saveSize());
            if (size > left) break;
            entry->takeRecord(record);
        }
        const Entry& made = *entry;
        // The room for every entry was usually found beforehand.
        if (entries.size() < entries.capacity()) {
            entries.push_back(std::move(entry));
        } else if (!keep(entries, std::move(entry))) {
            outOfMemory = true;
            break;
        }
        if (kept) kept(made);
        ++taken;
        at += size;
    }
    start = static_cast<int64_t>(at);
    return taken;
}

int16_t SheetRecord::readSteps(std::istream& in, const TextEntryFactory& make, bool fromBytes,
                               const SheetKindInfo* kind, const EntryKept& kept,
                               std::vector<std::unique_ptr<Entry>>& entries,
                               const Messages& messages, ReadReport* report) const {
    ReadReport local;
    ReadReport& r = report ? *report : local;
    r = ReadReport{};

    if (!seekID(in)) {
        writeText(messages.notFound);
        return -1;
    }
    r.found = true;
    r.recordOffset = positionOf(in);
    int32_t size = 0;
    RecordIO::readInt32(in, size);
    r.size = size;
    const int64_t p0 = positionOf(in);

    const int64_t versionAt = positionOf(in);
    const int16_t versionOk = checkVersion(in);
    if (!in.fail()) {
        // checkVersion only answers yes or no; the report wants the value as well.
        r.versionRead = true;
        in.seekg(versionAt);
        RecordIO::readInt16(in, r.versionFound);
    }
    if (!versionOk) {
        writeText(messages.version);
        return -1;
    }

    int16_t count = 0;
    if (!RecordIO::readInt16(in, count)) {
        writeText(messages.count);
        const int16_t state = static_cast<int16_t>(in.rdstate());
        return state != 0 ? state : -1;
    }
    r.countRead = true;
    r.count = count;
    if (count > 0) {
        // Room for all the entries at once; without it they are appended one by one.
        try {
            entries.reserve(entries.size() + static_cast<size_t>(count));
        } catch (const std::bad_alloc&) {
        }
    }

    // Where the next entry starts: behind the count, then behind each entry read, whose record
    // took exactly its saveSize bytes. Asking the stream each time costs more than the rest.
    int64_t start = positionOf(in);
    int32_t i = 0;
    std::string_view bytes;
    // The entries and their texts share the chunks of one arena instead of a heap block each.
    // The guess of their room: the record's bytes (as far as the file holds them) for the
    // texts, and the objects of each entry.
    constexpr size_t roomPerEntry = 80;
    size_t recordBytes = static_cast<size_t>(std::max<int32_t>(size, 0));
    const int64_t end = in.good() ? streamEnd(in) : -1;
    if (end >= 0 && end >= start) {
        recordBytes = std::min(recordBytes, static_cast<size_t>(end - start));
    }
    BlockArena arena(count > 0 ? recordBytes + static_cast<size_t>(count) * roomPerEntry : 0);
    if (fromBytes && make && in.good() && ByteStream::bytesOf(in, bytes) && start >= 0 &&
        static_cast<uint64_t>(start) <= bytes.size()) {
        bool outOfMemory = false;
        i = takeEntries(bytes, start, count, make, kind, kept, entries, outOfMemory);
        r.entriesRead = i;
        in.seekg(start);
        if (outOfMemory) {
            r.outOfMemory = true;
            writeText(messages.outOfMemory);
            i = count;  // reading stops here, as below
        }
    }
    for (; i < count; ++i) {
        std::unique_ptr<Entry> entry = make ? make(nullptr) : nullptr;
        if (!entry) {
            r.outOfMemory = true;
            writeText(messages.outOfMemory);
            break;
        }
        entry->read(in, *diagnostics);
        if (!in.good()) {
            r.failedEntryOffset = start;
            break;
        }
        start += entry->saveSize();
        const Entry& made = *entry;
        if (!keep(entries, std::move(entry))) {
            r.outOfMemory = true;
            writeText(messages.outOfMemory);
            break;
        }
        if (kept) kept(made);
        ++r.entriesRead;
    }

    const int64_t p1 = positionOf(in);
    r.bytesRead = p1 - p0;
    if (p1 - p0 != int64_t{size}) {
        writeText(messages.byteCount);
        *diagnostics << size << " , byteread=" << (p1 - p0) << std::endl;
    }
    return 0;
}

bool SheetRecord::writeEntries(std::ostream& out, std::span<const Entry* const> entries,
                               size_t entryBytes) {
    // A failed stream and an entry that is no longer alive get the diagnostics of their own
    // writes.
    if (entries.empty() || !out.good()) return false;
    for (const Entry* entry : entries) {
        if (entry->isValid() != 1) return false;
    }
    std::unique_ptr<char[]> records(new (std::nothrow) char[entryBytes]);
    if (!records) return false;
    char* at = records.get();
    for (const Entry* entry : entries) at = entry->putRecord(at);
    const std::ostream::pos_type before = out.tellp();
    out.write(records.get(), static_cast<std::streamsize>(entryBytes));
    if (out) return true;
    // As each entry's own write says: every entry from the one the stream failed in on. The
    // bytes that went through are told by the stream's buffer, which a failed stream does not
    // ask; where they cannot be told, every entry is named.
    const std::streampos after =
        out.rdbuf() ? out.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::out) : std::streampos(-1);
    const int64_t through = before == std::ostream::pos_type(-1) || after == std::streampos(-1)
                                ? 0
                                : static_cast<int64_t>(after - before);
    int64_t end = 0;
    for (const Entry* entry : entries) {
        end += entry->saveSize();
        if (end > through) {
            std::cerr << "Error writing to the file in String: " << entry->getDescription().data()
                      << "\n";
        }
    }
    return true;
}

int16_t SheetRecord::fitsRecord(std::span<const Entry* const> entries, const char* who) {
    return fitsRecord(entries, who, std::cerr);
}

int16_t SheetRecord::fitsRecord(std::span<const Entry* const> entries, const char* who,
                                std::ostream& diagnostics) {
    int64_t entryBytes = 0;
    return fitsRecord(entries, who, diagnostics, entryBytes);
}

int16_t SheetRecord::fitsRecord(std::span<const Entry* const> entries, const char* who,
                                std::ostream& diagnostics, int64_t& entryBytes) {
    if (entries.size() > static_cast<size_t>(maxEntries)) {
        diagnostics << who << ": Error! Too many entries to save: " << entries.size()
                    << " (at most " << maxEntries << ")" << std::endl;
        return 0;
    }
    int64_t total = 4;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t length = entries[i]->getDescription().length();
        if (length > Entry::maxDescriptionLength) {
            diagnostics << who << ": Error! Description of entry " << i
                        << " too long to save: " << length << " characters (at most "
                        << Entry::maxDescriptionLength << ")" << std::endl;
            return 0;
        }
        total += entries[i]->saveSize();
    }
    if (total > std::numeric_limits<int32_t>::max()) {
        diagnostics << who << ": Error! Sheet too large to save: " << total << " bytes"
                    << std::endl;
        return 0;
    }
    entryBytes = total - 4;
    return 1;
}

int16_t SheetRecord::write(std::ostream& out, std::span<const Entry* const> entries,
                           const std::string& byteCountMessage) const {
    int64_t entryBytes = 0;
    if (!fitsRecord(entries, "NavigateSheet::save()", *diagnostics, entryBytes)) return 0;

    const int32_t size = static_cast<int32_t>(entryBytes + 4);
    const int16_t count = static_cast<int16_t>(entries.size());

    RecordIO::writeInt16(out, sheetId);
    if (!out) {
        *diagnostics << "NavigateSheet::save(): Unable to save sheet ID number" << std::endl;
    } else {
        RecordIO::writeInt32(out, size);
        if (!out) {
            *diagnostics << "NavigateSheet::save(): Unable to save sheet total size. size = "
                         << size << std::endl;
        } else {
            RecordIO::writeInt16(out, version);
            if (!out) {
                *diagnostics << "NavigateSheet::save(): Unable to save sheet version number"
                             << std::endl;
            } else {
                RecordIO::writeInt16(out, count);
                if (!out) {
                    *diagnostics << "NavigateSheet::save(): Unable to save sheet record number. "
                                    "size = "
                                 << count << std::endl;
                }
            }
        }
    }

    const std::ostream::pos_type p0 = out.tellp();
    if (!writeEntries(out, entries, static_cast<size_t>(entryBytes))) {
        for (const Entry* entry : entries) entry->write(out);
    }
    const std::ostream::pos_type p1 = out.tellp();
    const int64_t written = (p0 == std::ostream::pos_type(-1) || p1 == std::ostream::pos_type(-1))
                                ? 0
                                : static_cast<int64_t>(p1 - p0);
    if (written != int64_t{size} - 4) {
        *diagnostics << byteCountMessage << size << " , bytesaved=" << written << std::endl;
    }
    return out.good() ? 1 : 0;
}
