/*
 * Keeps a vector of named codes sorted by number, looks codes up by number or by name, and turns
 * the table into the bytes of a record section and back. Items enter the vector through set, also
 * when unpack reads them, so the range check, trimming and cutting happen in one place. The
 * lookups by number use find, a binary search that depends on the order set maintains. read and
 * write wrap unpack and pack, and treat a record without the section as an empty table.
 */
#include "format/CodeNames.h"

#include <algorithm>
#include <cctype>

#include "format/ExtensionRecord.h"

namespace {

constexpr uint16_t kVersion = 1;
// Lives as long as the program, so name can return a reference even when the code has no entry.
const std::string kNone;

bool inRange(int code) {
    return code >= 0 && code < CodeNames::codeCount;
}

char folded(char c) {
    // The cast is needed because tolower is undefined for negative values other than EOF, and
    // UTF-8 bytes from 0x80 up are negative where char is signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (folded(text[i]) != folded(prefix[i])) return false;
    }
    return true;
}

// The name without blanks at either end, cut to the longest whole UTF-8 text that fits.
std::string tidied(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.size() > CodeNames::maxNameLength) {
        // If a two-byte character occupies bytes 39 and 40, the cut moves from 40 back to 39 and
        // the name keeps 39 bytes.
        std::size_t cut = CodeNames::maxNameLength;
        // Back to the first byte of a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = name.substr(0, cut);
    }
    return std::string(name);
}

}  // namespace

// The pointer leads into the vector, so it holds only until the next set, remove or unpack.
const CodeNames::Code* CodeNames::find(int code) const {
    const auto at = std::lower_bound(codes.begin(), codes.end(), code,
                                     [](const Code& c, int n) { return c.code < n; });
    return at != codes.end() && at->code == code ? &*at : nullptr;
}

bool CodeNames::has(int code) const {
    return find(code) != nullptr;
}

const std::string& CodeNames::name(int code) const {
    const Code* c = find(code);
    return c ? c->name : kNone;
}

bool CodeNames::isIncome(int code) const {
    const Code* c = find(code);
    return c && c->kind == Kind::Income;
}

CodeNames::Kind CodeNames::kind(int code) const {
    const Code* c = find(code);
    return c ? c->kind : Kind::Expense;
}

void CodeNames::set(int code, std::string_view name, Kind kind) {
    if (!inRange(code)) return;
    std::string tidy = tidied(name);
    if (tidy.empty()) return remove(code);
    const auto at = std::lower_bound(codes.begin(), codes.end(), code,
                                     [](const Code& c, int n) { return c.code < n; });
    // The search gives either the code's own item or the place where it belongs, so inserting
    // there keeps the numbers sorted and unique.
    if (at != codes.end() && at->code == code) {
        at->name = std::move(tidy);
        at->kind = kind;
    } else {
        codes.insert(at, Code{code, std::move(tidy), kind});
    }
}

void CodeNames::remove(int code) {
    std::erase_if(codes, [code](const Code& c) { return c.code == code; });
}

bool CodeNames::empty() const {
    return codes.empty();
}

std::size_t CodeNames::size() const {
    return codes.size();
}

std::vector<CodeNames::Code> CodeNames::list() const {
    return codes;
}

std::vector<CodeNames::Code> CodeNames::startingWith(std::string_view prefix) const {
    std::vector<Code> found;
    for (const Code& c : codes) {
        if (startsWithFolded(c.name, prefix)) found.push_back(c);
    }
    return found;
}

int CodeNames::codeNamed(std::string_view name) const {
    for (const Code& c : codes) {
        // With equal lengths the prefix test compares the whole name. If two codes share a name,
        // the lower number is returned.
        if (c.name.size() == name.size() && startsWithFolded(c.name, name)) return c.code;
    }
    return -1;
}

std::string CodeNames::pack() const {
    std::string out;
    // Numbers are written low byte first. Code 5 named "Rent" as an expense becomes 5, 0, 4, 0 and
    // the four letters.
    out += static_cast<char>(kVersion & 0xFF);
    out += static_cast<char>(kVersion >> 8);
    for (const Code& c : codes) {
        out += static_cast<char>(c.code);
        out += static_cast<char>(c.kind);
        out += static_cast<char>(c.name.size() & 0xFF);
        out += static_cast<char>((c.name.size() >> 8) & 0xFF);
        out += c.name;
    }
    return out;
}

bool CodeNames::unpack(std::string_view bytes) {
    *this = CodeNames{};
    auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() < 2 || (byte(0) | byte(1) << 8) != kVersion) return false;
    std::size_t at = 2;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) return false;
        const int code = byte(at);
        const unsigned kindByte = byte(at + 1);
        const std::size_t length = byte(at + 2) | std::size_t{byte(at + 3)} << 8;
        at += 4;
        // Compares with the bytes left, which cannot wrap because the check above guarantees the
        // four header bytes.
        if (kindByte > 1 || bytes.size() - at < length) return false;
        set(code, bytes.substr(at, length), kindByte == 1 ? Kind::Income : Kind::Expense);
        at += length;
    }
    return true;
}

bool CodeNames::read(const ExtensionRecord& record) {
    const std::string* bytes = record.section(ExtensionRecord::codeNames);
    if (!bytes) {
        *this = CodeNames{};
        return true;
    }
    return unpack(*bytes);
}

bool CodeNames::write(ExtensionRecord& record) const {
    if (empty()) {
        if (!record.section(ExtensionRecord::codeNames)) return true;
        record.removeSection(ExtensionRecord::codeNames);
        // Success means the section is really gone, so the record is asked again after the
        // removal.
        return record.section(ExtensionRecord::codeNames) == nullptr;
    }
    return record.setSection(ExtensionRecord::codeNames, pack());
}
