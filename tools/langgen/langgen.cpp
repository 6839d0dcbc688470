// langgen: builds language.dat from the UTF-8 text table data/language.tsv.
//
//   langgen language.tsv language.dat
//   langgen --names language.tsv language-names.tsv TextSlots.h
//
// Each table line is: slot, role, English, Czech, Spanish, and the three key codes in hex,
// separated by tabs. Lines starting with '#' and empty lines are comments. A text may be
// written in double quotes to show blanks at its ends. The output is 184 records of 130
// bytes, one per slot in slot order: each text NUL-terminated in its field (English 31 bytes,
// Czech 44, Spanish 49), encoded in code page 437 (Czech in Kamenicky, 895), each followed by
// its 16-bit little-endian key code.
//
// With --names it writes instead the header of the slots' names that the program's code uses
// (namespace TextSlot, one constant per named slot). Each names line is: slot, name. A name
// must be a C++ identifier of the form kName, given once; a slot may be named once, must be
// in the table and must not be marked "unused" there.
//
//   langgen --text PAGE source.txt target
//
// turns a UTF-8 text file (a manual) into the bytes of code page PAGE (437 or 895), line ends
// kept; the build stops at a character the page lacks.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CodePage.h"

namespace {

// Valid slots run from 0 to 183. parseSlot refuses anything beyond, so its callers may index
// vectors of this size without another check. The messages about a bad slot spell out 183 as text
// and have to be changed along with this number.
constexpr int kSlots = 184;
// The sum of the three fields and their two-byte keys: (31 + 2) + (44 + 2) + (49 + 2) = 130.
constexpr int kRecordSize = 130;

// Where one language's text lies in a record and which code page encodes it. The key code has no
// member of its own: main stores it directly behind the text, at offset + size.
struct Field {
    const char* language;
    int page;
    int offset;
    int size;  // bytes of the text field, the NUL included
};

// Each offset is the previous offset plus its size plus 2 for the key: 0 + 31 + 2 = 33, then 33 +
// 44 + 2 = 79. The order must match the table's columns, because main takes the text of entry n
// from column 2 + n and its key from column 5 + n.
constexpr Field kFields[3] = {
    {"English", CodePage::kUs, 0, 31},
    {"Czech", CodePage::kKamenicky, 33, 44},
    {"Spanish", CodePage::kUs, 79, 49},
};

// Problems are gathered rather than ending the run at the first one, so a single run reports them
// together. `where` is "file:line", or just the file name for a slot that has no line.
struct Problem {
    std::string where;
    std::string what;
};

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    // Callers may pass the same vector again, as convertText does for every line, so earlier
    // contents must go.
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte tells how many continuation bytes follow and gives the top bits of the
        // code point. For the bytes C3 A9, extra is 1 and cp starts as 3; the loop below then
        // makes (3 << 6) | 0x29 = 0xE9.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) standing where a character should start, or a
            // byte from 0xF8 up, ends here.
            return false;
        }
        // The last continuation byte sits at i + extra and must lie inside the text, or the loop
        // would read past its end. With a two-byte lead as the last byte of a 2-byte text, 1 + 1
        // >= 2 refuses it.
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Splits at every tab and keeps empty columns, so the callers can check the exact number of
// columns.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t')) parts.push_back(part);
    // getline yields nothing after a final tab, so an empty last column would be lost.
    // "5<tab>kName<tab>" gives two parts in the loop and the third one here.
    if (!line.empty() && line.back() == '\t') parts.emplace_back();
    return parts;
}

// Takes off one outer pair of quotes; quotes further inside stay as they are. The length check
// keeps a text that is a single quote character from being treated as a pair.
std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// Accepts one to three decimal digits, so signs and blanks are refused, leading zeros are allowed
// ("007" is 7) and the value cannot overflow. `slot` may have been changed even when the result is
// false, so use it only after true.
bool parseSlot(const std::string& text, int& slot) {
    if (text.empty() || text.size() > 3) return false;
    slot = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        slot = slot * 10 + (c - '0');
    }
    return slot < kSlots;
}

// Accepts a plain "0", or 0x followed by one to four hex digits. `key` is left untouched when the
// result is false.
bool parseKey(const std::string& text, uint16_t& key) {
    if (text == "0") {
        key = 0;
        return true;
    }
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' ||
        (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    unsigned value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        // For "0x1800" the value goes 0x1, 0x18, 0x180, 0x1800. The length limit of six characters
        // keeps it at 0xFFFF or below, so the cast after the loop loses nothing.
        value = value * 16 + digit;
    }
    key = static_cast<uint16_t>(value);
    return true;
}

// Pads to at least four digits, so 0xE9 becomes "U+00E9"; the buffer has room for eight digits.
std::string hexOf(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// Encodes one text into its field of the record, or tells why it cannot.
bool encodeText(const std::string& utf8, const Field& field, unsigned char* record,
                std::string& why) {
    std::vector<char32_t> points;
    if (!decodeUtf8(utf8, points)) {
        why = "the " + std::string(field.language) + " text is not valid UTF-8";
        return false;
    }
    // The limit counts code points, not UTF-8 bytes, because each one becomes a single byte of the
    // code page. One byte stays reserved for the NUL: the English field of 31 bytes takes 30
    // characters.
    if (static_cast<int>(points.size()) > field.size - 1) {
        why = "the " + std::string(field.language) + " text has " + std::to_string(points.size()) +
              " characters, its field holds " + std::to_string(field.size - 1);
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const uint8_t byte = CodePage::fromUnicode(field.page, points[i]);
        // Zero from fromUnicode is taken to mean that the page has no such character. It could not
        // be stored in any case, since a zero byte would end the text early.
        if (byte == 0) {
            why = "the " + std::string(field.language) + " text has " + hexOf(points[i]) +
                  ", which code page " + std::to_string(field.page) + " lacks";
            return false;
        }
        // No terminator is written after the last character. The NUL and the padding come from the
        // zero-filled buffer in main, so `record` must be zeroed and not yet used for another
        // text.
        record[field.offset + static_cast<int>(i)] = byte;
    }
    return true;
}

// Written beside the target and renamed, so a failed run never leaves a half file that a
// later build would take for finished. An unchanged target is left alone, so the sources that
// include a generated header are not rebuilt for nothing.
int writeWhole(const std::string& target, const std::string& bytes) {
    {
        // The comparison is made on raw bytes, in binary mode, so that line-end translation cannot
        // hide or create a difference. A target that cannot be opened simply counts as changed.
        std::ifstream old(target, std::ios::binary);
        if (old) {
            std::ostringstream held;
            held << old.rdbuf();
            if (held.str() == bytes) return 0;
        }
    }
    // The temporary name differs from the target by its suffix alone, which puts both in the same
    // directory for the rename.
    const std::string temporary = target + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing comes before the check because buffered bytes may fail only when they are
        // flushed. The check also catches a stream that never opened.
        out.close();
        if (!out) {
            std::cerr << temporary << ": cannot be written\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::cerr << target << ": cannot be replaced\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

// Returns 2 for an unknown page, as main does for wrong usage, and 1 for a file or content
// problem. Bad characters are counted and reported across the whole source before it gives up.
int convertText(const std::string& pageName, const std::string& sourceName,
                const std::string& target) {
    const int page = pageName == "895"   ? CodePage::kKamenicky
                     : pageName == "437" ? CodePage::kUs
                                         : 0;
    if (page == 0) {
        std::cerr << "langgen: code page " << pageName << " is not 437 or 895\n";
        return 2;
    }
    // Binary mode keeps a '\r' before the line end in the data, so that it can be copied to the
    // target.
    std::ifstream source(sourceName, std::ios::binary);
    if (!source) {
        std::cerr << sourceName << ": cannot be opened\n";
        return 1;
    }
    std::string bytes, line;
    std::vector<char32_t> points;
    int lineNumber = 0, problems = 0;
    while (std::getline(source, line)) {
        ++lineNumber;
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        if (!decodeUtf8(line, points)) {
            std::cerr << where << "not valid UTF-8\n";
            ++problems;
            continue;
        }
        for (char32_t cp : points) {
            // Carriage return and tab are copied as they are and do not go through the page
            // lookup. A '\n' never appears here, since getline has removed it.
            const uint8_t byte = cp == U'\r' || cp == U'\t' ? static_cast<uint8_t>(cp)
                                                            : CodePage::fromUnicode(page, cp);
            if (byte == 0) {
                std::cerr << where << hexOf(cp) << ", which code page " << page << " lacks\n";
                ++problems;
                continue;
            }
            bytes += static_cast<char>(byte);
        }
        // getline reaches the end of the file while reading a last line that has no '\n', so none
        // is added then. "a\nb" stays three bytes, and "a\n" keeps its line end.
        if (!source.eof()) bytes += '\n';
    }
    if (problems > 0) return 1;
    return writeWhole(target, bytes);
}

// Requires 'k', then a capital, then letters and digits; an underscore is refused although C++
// would allow it. The casts matter because the character functions are undefined for negative char
// values.
bool isSlotName(const std::string& name) {
    if (name.size() < 2 || name[0] != 'k' || !std::isupper(static_cast<unsigned char>(name[1])))
        return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The roles of the table's slots ("" where a slot has no line).
std::vector<std::string> readRoles(std::istream& table) {
    std::vector<std::string> roles(kSlots);
    std::string line;
    while (std::getline(table, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> parts = splitTabs(line);
        int slot = 0;
        // Lines with too few columns or a bad slot are passed over silently here; main's own run
        // over the table is what reports them. If a slot appears twice, the later role wins.
        if (parts.size() >= 2 && parseSlot(parts[0], slot))
            roles[static_cast<size_t>(slot)] = parts[1];
    }
    return roles;
}

// Reads the roles first, checks every names line against them, and builds the header only if no
// problem was found.
int writeNames(const std::string& tableName, const std::string& namesName,
               const std::string& target) {
    std::ifstream table(tableName);
    if (!table) {
        std::cerr << tableName << ": cannot be opened\n";
        return 1;
    }
    std::ifstream names(namesName);
    if (!names) {
        std::cerr << namesName << ": cannot be opened\n";
        return 1;
    }
    const std::vector<std::string> roles = readRoles(table);
    std::vector<std::string> nameOfSlot(kSlots);
    std::map<std::string, int> lineOfName;
    // Zero means "not named yet", which works because line numbers start at 1.
    std::vector<int> lineOfSlot(kSlots, 0);
    std::vector<Problem> problems;
    std::string line;
    int lineNumber = 0;
    while (std::getline(names, line)) {
        ++lineNumber;
        // Without this, a file with CRLF line ends would leave '\r' at the end of the name, and
        // isSlotName would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = namesName + ":" + std::to_string(lineNumber);
        const std::vector<std::string> parts = splitTabs(line);
        if (parts.size() != 2) {
            problems.push_back(
                {where, "expected 2 tab-separated columns, found " + std::to_string(parts.size())});
            continue;
        }
        int slot = 0;
        if (!parseSlot(parts[0], slot)) {
            problems.push_back({where, "slot '" + parts[0] + "' is not a number from 0 to 183"});
            continue;
        }
        const std::string& name = parts[1];
        if (!isSlotName(name)) {
            problems.push_back({where, "name '" + name + "' is not of the form kName"});
            continue;
        }
        const std::string& role = roles[static_cast<size_t>(slot)];
        // There is no `continue` here, so the same line is still checked for a repeated slot or
        // name. Recording it does no harm, since any problem prevents the output.
        if (role.empty() || role == "unused") {
            problems.push_back({where, "slot " + std::to_string(slot) + " is " +
                                           (role.empty() ? "missing from " : "unused in ") +
                                           tableName});
        }
        if (lineOfSlot[static_cast<size_t>(slot)] != 0) {
            problems.push_back({where, "slot " + std::to_string(slot) +
                                           " is already named on line " +
                                           std::to_string(lineOfSlot[static_cast<size_t>(slot)])});
            continue;
        }
        // emplace leaves an existing entry alone, so for a repeated name `seen` still holds the
        // line that used it first.
        const auto [seen, fresh] = lineOfName.emplace(name, lineNumber);
        if (!fresh) {
            problems.push_back(
                {where, name + " already names a slot on line " + std::to_string(seen->second)});
            continue;
        }
        lineOfSlot[static_cast<size_t>(slot)] = lineNumber;
        nameOfSlot[static_cast<size_t>(slot)] = name;
    }
    if (!problems.empty()) {
        for (const Problem& p : problems) std::cerr << p.where << ": " << p.what << '\n';
        return 1;
    }

    std::ostringstream out;
    // Drops the directory, so the header does not change with the path the tool is called with.
    // Without a '/' find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    out << "// Written by langgen from " << namesName.substr(namesName.find_last_of('/') + 1)
        << "; edit that file, not this one.\n"
           "#pragma once\n\n#include <cstdint>\n\n"
           "// The slots of the language table by name, for languageText and languageKey.\n"
           "namespace TextSlot {\n";
    // Going by slot makes the output independent of the order of lines in the names file.
    // Reordering that file alone therefore gives the same bytes, and writeWhole leaves the target
    // as it is.
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string& name = nameOfSlot[static_cast<size_t>(slot)];
        if (name.empty()) continue;
        out << "// " << roles[static_cast<size_t>(slot)] << "\n"
            << "inline constexpr int16_t " << name << " = " << slot << ";\n";
    }
    out << "}  // namespace TextSlot\n";
    return writeWhole(target, out.str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--names")
        return writeNames(argv[2], argv[3], argv[4]);
    if (argc == 5 && std::string(argv[1]) == "--text")
        return convertText(argv[2], argv[3], argv[4]);
    if (argc != 3) {
        std::cerr << "usage: langgen language.tsv language.dat\n"
                     "       langgen --names language.tsv language-names.tsv TextSlots.h\n"
                     "       langgen --text PAGE source.txt target\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    std::ifstream source(sourceName);
    if (!source) {
        std::cerr << sourceName << ": cannot be opened\n";
        return 1;
    }

    // The zeros matter: they supply the terminators and padding that encodeText does not write.
    // The buffer is 184 * 130 = 23920 bytes.
    std::vector<unsigned char> records(static_cast<size_t>(kSlots) * kRecordSize, 0);
    std::vector<int> lineOfSlot(kSlots, 0);
    std::vector<Problem> problems;
    std::string line;
    int lineNumber = 0;
    while (std::getline(source, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = sourceName + ":" + std::to_string(lineNumber);
        const std::vector<std::string> parts = splitTabs(line);
        // Slot, role, three texts and three keys. An empty text still needs its tabs, or the
        // columns behind it would shift.
        if (parts.size() != 8) {
            problems.push_back(
                {where, "expected 8 tab-separated columns, found " + std::to_string(parts.size())});
            continue;
        }
        int slot = 0;
        if (!parseSlot(parts[0], slot)) {
            problems.push_back({where, "slot '" + parts[0] + "' is not a number from 0 to 183"});
            continue;
        }
        if (lineOfSlot[static_cast<size_t>(slot)] != 0) {
            problems.push_back({where, "slot " + std::to_string(slot) + " is already on line " +
                                           std::to_string(lineOfSlot[static_cast<size_t>(slot)])});
            continue;
        }
        // Noted before the texts and keys are checked, so a line with a bad text is not reported
        // as a missing slot as well.
        lineOfSlot[static_cast<size_t>(slot)] = lineNumber;
        // Placed by slot number, so table lines may come in any order; slot 2 starts at byte 260.
        unsigned char* record = records.data() + static_cast<size_t>(slot) * kRecordSize;
        for (int language = 0; language < 3; ++language) {
            const Field& field = kFields[language];
            std::string why;
            if (!encodeText(unquote(parts[static_cast<size_t>(2 + language)]), field, record,
                            why)) {
                // The loop goes on after a bad text, so the key and the other languages of the
                // line are checked in the same run.
                problems.push_back({where, why});
            }
            uint16_t key = 0;
            if (!parseKey(parts[static_cast<size_t>(5 + language)], key)) {
                problems.push_back({where, "the " + std::string(field.language) + " key '" +
                                               parts[static_cast<size_t>(5 + language)] +
                                               "' is not a hex code like 0x1800"});
            }
            // Low byte first, whatever the byte order of the build machine. An English key 0x1800
            // puts 0x00 at byte 31 of the record and 0x18 at byte 32.
            record[field.offset + field.size] = static_cast<unsigned char>(key & 0xFF);
            record[field.offset + field.size + 1] = static_cast<unsigned char>(key >> 8);
        }
    }
    // Slots marked "unused" need a line too, as the role column is not looked at here. A line
    // refused above for its column count or slot number also leaves its slot missing.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (lineOfSlot[static_cast<size_t>(slot)] == 0) {
            problems.push_back({sourceName, "slot " + std::to_string(slot) + " is missing"});
        }
    }
    if (!problems.empty()) {
        for (const Problem& p : problems) std::cerr << p.where << ": " << p.what << '\n';
        return 1;
    }

    // Built from the iterator range, so the zero bytes inside the records are kept instead of
    // ending the string.
    return writeWhole(argv[2], std::string(records.begin(), records.end()));
}
