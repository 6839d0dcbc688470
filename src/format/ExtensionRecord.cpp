/*
 * Finds the extra record in the bytes of a whole data file, splits its body into tagged sections
 * kept in memory, and streams them back. Lookups go through find, so the first section of a tag is
 * the one read or replaced. After read meets another version, foreign makes the setters refuse and
 * the unsplit body sits in tail; clear, or the next read, lifts that. write puts tail after the
 * sections, so a section added later goes out ahead of bytes that could not be split.
 */
#include "format/ExtensionRecord.h"

#include <limits>
#include <ostream>

#include "format/RecordIO.h"
#include "format/SheetRecord.h"

namespace {

// Low byte first, whatever the machine's own order: 120 goes out as the bytes 120, 0. Callers cast
// signed values to unsigned first, which keeps their bit pattern.
void putU16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void putU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Tag and length in front of every section, sheet ID, index and length in front of every item.
constexpr size_t sectionHead = 6;
constexpr size_t itemHead = 8;

}  // namespace

void ExtensionRecord::clear() {
    sections.clear();
    foreign = false;
    foreignVersion = 0;
    tail.clear();
}

// The pointer leads into the vector, so it holds only until a section is added or removed.
ExtensionRecord::Section* ExtensionRecord::find(uint16_t tag) {
    for (Section& s : sections) {
        if (s.tag == tag) return &s;
    }
    return nullptr;
}

const std::string* ExtensionRecord::section(uint16_t tag) const {
    // find changes nothing, so casting const away only lets both kinds of caller share one search.
    const Section* s = const_cast<ExtensionRecord*>(this)->find(tag);
    return s ? &s->bytes : nullptr;
}

bool ExtensionRecord::setSection(uint16_t tag, std::string bytes) {
    if (foreign) return false;
    if (Section* s = find(tag)) {
        s->bytes = std::move(bytes);
    } else {
        sections.push_back(Section{tag, std::move(bytes)});
    }
    return true;
}

void ExtensionRecord::removeSection(uint16_t tag) {
    if (foreign) return;
    // Erases every section of the tag, not just the first: read does not merge repeated tags, and
    // a second one left behind would become the one find returns.
    std::erase_if(sections, [tag](const Section& s) { return s.tag == tag; });
}

std::vector<uint16_t> ExtensionRecord::tags() const {
    std::vector<uint16_t> list;
    for (const Section& s : sections) list.push_back(s.tag);
    return list;
}

std::string ExtensionRecord::packEntryData(const EntryData& data) {
    std::string out;
    // The map's order, sheet ID and then index, becomes the order of the items, so equal data
    // packs to equal bytes.
    for (const auto& [key, bytes] : data) {
        putU16(out, static_cast<uint16_t>(key.sheetId));
        putU16(out, static_cast<uint16_t>(key.index));
        putU32(out, static_cast<uint32_t>(bytes.size()));
        out += bytes;
    }
    return out;
}

// Adds to what `data` already holds without clearing it; when a key comes twice, the later item
// wins.
bool ExtensionRecord::unpackEntryData(std::string_view bytes, EntryData& data) {
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < itemHead) return false;
        const EntryKey key{RecordIO::getInt16(bytes.data() + at),
                           RecordIO::getInt16(bytes.data() + at + 2)};
        const uint32_t length = RecordIO::getUInt32(bytes.data() + at + 4);
        at += itemHead;
        // Compared with the bytes left rather than by adding to `at`, so a huge length cannot wrap
        // round. With 12 bytes in all and a length of 5, only 4 follow the head, and the item is
        // refused.
        if (length > bytes.size() - at) return false;
        data[key] = std::string(bytes.substr(at, length));
        at += length;
    }
    return true;
}

ExtensionRecord::EntryData ExtensionRecord::entryData(uint16_t tag) const {
    EntryData data;
    // The result of the unpacking is not looked at: a section that breaks off midway gives the
    // items before the break.
    if (const std::string* bytes = section(tag)) unpackEntryData(*bytes, data);
    return data;
}

bool ExtensionRecord::setEntryData(uint16_t tag, const EntryData& data) {
    if (foreign) return false;
    if (data.empty()) {
        removeSection(tag);
        return true;
    }
    return setSection(tag, packEntryData(data));
}

bool ExtensionRecord::read(std::string_view file, std::vector<std::string>* problems) {
    clear();
    auto problem = [problems](std::string text) {
        if (problems) problems->push_back("extension record " + std::move(text));
    };
    // The walk of the sheets' search: each record's size leads to the next one, and it ends
    // where a size goes backwards or past the end.
    size_t position = static_cast<size_t>(SheetRecord::firstRecordOffset);
    size_t found = 0;
    bool have = false;
    // The first test keeps the subtraction from wrapping when the file is shorter than the offset
    // of its first record. Six bytes are the ID and the size field.
    while (position <= file.size() && file.size() - position >= 6) {
        const int16_t id = RecordIO::getInt16(file.data() + position);
        const int32_t size = RecordIO::getInt32(file.data() + position + 2);
        // Ends the walk only; a record found before this point is still read below.
        if (size < 0 || static_cast<uint64_t>(size) > file.size() - position - 6) break;
        if (id == recordId) {
            // The first record wins; the walk goes on past it only to report further ones.
            if (have) {
                problem("(ID " + std::to_string(recordId) + ") at offset " +
                        std::to_string(position) + ": a second one, ignored");
            } else {
                have = true;
                found = position;
            }
        }
        position += 6 + static_cast<size_t>(size);
    }
    if (!have) return false;

    const std::string at = "at offset " + std::to_string(found);
    const auto size = static_cast<size_t>(RecordIO::getUInt32(file.data() + found + 2));
    // The walk has already shown that the size is not negative and fits the file; here it must
    // also cover the two bytes of the version.
    if (size < 2) {
        problem(at + ": too short for its version field; ignored");
        return true;
    }
    const int16_t version = RecordIO::getInt16(file.data() + found + 6);
    // The size counts the version but not the ID or itself: a size of 20 leaves 18 bytes of body,
    // starting 8 bytes into the record.
    const std::string_view body = file.substr(found + 8, size - 2);
    if (version != recordVersion) {
        problem(at + ": version " + std::to_string(version) + ", expected " +
                std::to_string(recordVersion) + "; kept as it is");
        foreign = true;
        foreignVersion = version;
        tail = std::string(body);
        return true;
    }
    size_t offset = 0;
    while (offset < body.size()) {
        const size_t left = body.size() - offset;
        // The head is checked first, since the length can be read only when all six bytes are
        // there. In a body of 10 bytes a length of 5 exceeds the 4 left, so all 10 go to tail.
        if (left < sectionHead ||
            RecordIO::getUInt32(body.data() + offset + 2) > left - sectionHead) {
            problem(at + ": the section at offset " + std::to_string(found + 8 + offset) +
                    " runs past the end of the record; its bytes are kept as they are");
            tail = std::string(body.substr(offset));
            break;
        }
        const uint16_t tag = RecordIO::getUInt16(body.data() + offset);
        const uint32_t length = RecordIO::getUInt32(body.data() + offset + 2);
        sections.push_back(Section{tag, std::string(body.substr(offset + sectionHead, length))});
        offset += sectionHead + length;
    }
    return true;
}

bool ExtensionRecord::write(std::ostream& out) const {
    if (empty()) return true;
    // The 2 is the version field. One section of 2 bytes gives 2 + 6 + 2 = 10. The limit is
    // checked before anything is written, so a record that is too large leaves the stream
    // untouched.
    uint64_t size = 2 + tail.size();
    for (const Section& s : sections) size += sectionHead + s.bytes.size();
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    for (const Section& s : sections) {
        if (s.bytes.size() > std::numeric_limits<uint32_t>::max()) return false;
    }
    std::string head;
    putU16(head, static_cast<uint16_t>(recordId));
    putU32(head, static_cast<uint32_t>(size));
    putU16(head, static_cast<uint16_t>(foreign ? foreignVersion : recordVersion));
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    for (const Section& s : sections) {
        std::string sectionHeader;
        putU16(sectionHeader, s.tag);
        putU32(sectionHeader, static_cast<uint32_t>(s.bytes.size()));
        out.write(sectionHeader.data(), static_cast<std::streamsize>(sectionHeader.size()));
        out.write(s.bytes.data(), static_cast<std::streamsize>(s.bytes.size()));
    }
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    return out.good();
}

int ExtensionRecord::recordedCodePage() const {
    const std::string* bytes = section(codePage);
    if (!bytes || bytes->size() != 2) return 0;
    // The bytes go through unsigned char because a plain char may be negative: 437 is stored as
    // 181, 1 and read as 181 + 256.
    const int page =
        static_cast<unsigned char>((*bytes)[0]) | (static_cast<unsigned char>((*bytes)[1]) << 8);
    return page == 437 || page == 895 ? page : 0;
}

bool ExtensionRecord::recordCodePage(int page) {
    const std::string bytes{static_cast<char>(page & 0xFF), static_cast<char>((page >> 8) & 0xFF)};
    return setSection(codePage, bytes);
}
