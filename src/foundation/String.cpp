/*
 * Holds a text in a buffer of its own from the block arena, with its length and a size that also
 * counts the terminating zero; a String that got no memory has a null buffer and size 0. The
 * editing methods build the new text in a fresh buffer and then give it to adopt, which releases
 * the old one. A failed allocation therefore leaves the old text in place, and arguments may point
 * into the old buffer until adopt runs. save and read exchange the text as a two-byte count
 * followed by its bytes.
 */
#include "foundation/String.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "foundation/BlockArena.h"

namespace {

// Texts take their room through the block arena: the many texts of a sheet read from a file
// then share a few chunks instead of a heap block each.
char* allocate(std::size_t bytes) {
    // A text past maxLength fails here just as if memory had run out, so the callers need only one
    // error path, and their casts to 16 bits come after this test.
    if (bytes > String::maxLength + 1) return nullptr;
    return static_cast<char*>(BlockArena::allocate(bytes));
}

// The destructor and adopt also pass null here, for a String that has no buffer.
void release(char* buffer) {
    BlockArena::release(buffer);
}

}  // namespace

String::String(const char* text) : len(0), size(0), chars(nullptr) {
    // Null counts as the empty text, which still gets a buffer of one byte, unlike a String whose
    // allocation failed.
    if (text == nullptr) text = "";
    std::size_t n = std::strlen(text);
    char* buffer = allocate(n + 1);
    if (buffer == nullptr) {
        std::cerr << "String::String(" << text << "): Error! Out of memory" << std::endl;
        return;
    }
    std::memcpy(buffer, text, n + 1);
    chars = buffer;
    len = static_cast<int16_t>(n);
    size = static_cast<int16_t>(n + 1);
}

String::String(const char* text, std::size_t length) : len(0), size(0), chars(nullptr) {
    // The length is tested before one is added, since the largest size_t would wrap around to 0.
    char* buffer = length <= maxLength ? allocate(length + 1) : nullptr;
    if (buffer == nullptr) {
        std::cerr << "String::String(" << std::string_view(text, length)
                  << "): Error! Out of memory" << std::endl;
        return;
    }
    // Takes the given number of bytes, zeros included. Methods that use strlen, strcmp or strstr
    // see such a text only up to its first zero.
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    chars = buffer;
    len = static_cast<int16_t>(length);
    size = static_cast<int16_t>(length + 1);
}

// The base is built afresh by Validated() and not copied from the source.
String::String(const String& other) : Validated(), len(0), size(0), chars(nullptr) {
    // A destroyed source no longer owns its buffer; like a failed one it has none to copy.
    const bool usable = other.isValid() == 1 && other.chars != nullptr && other.size > 0;
    char* buffer = usable ? allocate(other.size) : nullptr;
    if (buffer == nullptr) {
        std::cerr << "out of memory in String::String(" << other.data() << ")" << std::endl;
        return;
    }
    std::memcpy(buffer, other.chars, other.size);
    chars = buffer;
    len = other.len;
    size = other.size;
}

String::~String() {
    // When the check fails the buffer is left alone, so that it is not released a second time.
    if (!checkValid("String::~String(): Error! String already destroyed!!!")) return;
    release(chars);
    chars = nullptr;
    len = 0;
    size = 0;
}

// Takes over the buffer, which must come from allocate and hold length + 1 bytes with the
// terminator already set. Whatever is needed from the old text has to be copied before this call.
void String::adopt(char* buffer, int16_t length) {
    release(chars);
    chars = buffer;
    len = length;
    size = static_cast<int16_t>(length + 1);
}

// The result is a status, 0 or -1, and not a reference, so assignments cannot be chained.
int16_t String::operator=(const String& other) {
    if (!checkValid("String::operator = (): Error! String already destroyed")) return -1;
    // Copying a String onto itself leaves the text as it is and counts as success, though with a
    // message.
    if (&other == this) {
        std::cerr << "String::operator = (): source and destination are identical (x = x), not "
                     "performing copying."
                  << std::endl;
        return 0;
    }
    int16_t n = other.length();
    char* buffer = allocate(static_cast<std::size_t>(n) + 1);
    if (buffer == nullptr) {
        std::cerr << "String::operator = (): Error, out of memory!" << std::endl;
        return -1;
    }
    std::memcpy(buffer, other.data(), n);
    buffer[n] = '\0';
    adopt(buffer, n);
    return 0;
}

// Returns the new size with the terminator, so "abc" gives 4, or -1 on failure. The text may lie
// in this String's own buffer, as it is copied before adopt releases that.
int16_t String::set(const char* text) {
    if (!checkValid("String::concat(): Error! String already destroyed")) return -1;
    if (text == nullptr) text = "";
    std::size_t n = std::strlen(text);
    char* buffer = allocate(n + 1);
    if (buffer == nullptr) return -1;
    std::memcpy(buffer, text, n + 1);
    adopt(buffer, static_cast<int16_t>(n));
    return size;
}

int16_t String::set(const String& other) {
    return set(other.data());
}

void String::operator+=(char c) {
    if (!checkValid("String::operator += (): Error! String already destroyed\n")) return;
    // Room for the old text, the new character and the terminator. Each append copies the whole
    // text, so building a long one this way takes time that grows with the square of its length.
    char* buffer = allocate(static_cast<std::size_t>(len) + 2);
    if (buffer == nullptr) {
        std::cerr << "String::operator += (): out of memory!" << std::endl;
        return;
    }
    std::memcpy(buffer, data(), len);
    buffer[len] = c;
    buffer[len + 1] = '\0';
    adopt(buffer, static_cast<int16_t>(len + 1));
}

// Cuts off the last character. The new buffer needs just len bytes, the remaining len - 1
// characters and the terminator: "abc" becomes "ab" in 3 bytes. An empty text stays as it is,
// without a message.
void String::operator--() {
    if (!checkValid("String::operator -- (): Error! String already destroyed\n")) return;
    if (len == 0) return;
    char* buffer = allocate(len);
    if (buffer == nullptr) {
        std::cerr << "String::operator - (): Not enough memory to complete the function."
                  << std::endl;
        return;
    }
    std::memcpy(buffer, chars, len - 1);
    buffer[len - 1] = '\0';
    adopt(buffer, static_cast<int16_t>(len - 1));
}

// Does the same as the prefix form and, unlike the usual postfix operator, does not return the old
// value.
void String::operator--(int) {
    if (!checkValid("String::operator -- (): Error! String already destroyed")) return;
    if (len == 0) return;
    char* buffer = allocate(len);
    if (buffer == nullptr) {
        std::cerr << "String::operator -("
                  << ") : "
                  << "Not enough memory to complete the function.\n";
        return;
    }
    std::memcpy(buffer, chars, len - 1);
    buffer[len - 1] = '\0';
    adopt(buffer, static_cast<int16_t>(len - 1));
}

// Removes c only when it is the last character; elsewhere in the text it is not looked for, and
// the String stays unchanged with a message.
void String::operator-=(char c) {
    if (!checkValid("String::operator -= (): Error! String already destroyed")) return;
    if (len > 0 && chars[len - 1] == c) {
        --(*this);
        return;
    }
    std::cerr << "The requested character was not found\n";
}

void String::concat(const char* text) {
    if (!checkValid("String::concat(): Error! String already destroyed.")) return;
    if (text == nullptr) text = "";
    std::size_t n = std::strlen(text);
    char* buffer = allocate(static_cast<std::size_t>(len) + n + 1);
    if (buffer == nullptr) {
        std::cerr << "String::concat(): Out of memory! Will not concatinate." << std::endl;
        return;
    }
    std::memcpy(buffer, data(), len);
    // Copies n + 1 bytes, so the terminator comes along with the appended text.
    std::memcpy(buffer + len, text, n + 1);
    adopt(buffer, static_cast<int16_t>(len + n));
}

void String::concat(const String& other) {
    if (&other == this) {
        // The appended text comes from a copy, so it does not depend on the buffer that is
        // replaced meanwhile.
        String copy(other);
        concat(copy.data());
        return;
    }
    concat(other.data());
}

namespace {

// Position of the first occurrence of `search` in `text` at or after `from`, or -1.
int32_t findFrom(const char* text, const char* search, int32_t from) {
    // `from` must not lie past the terminator. An empty search text matches right at `from`.
    const char* hit = std::strstr(text + from, search);
    return hit ? static_cast<int32_t>(hit - text) : -1;
}

}  // namespace

// Replaces the first occurrence only. The result is 0, or -1 both when nothing was found and when
// memory ran out. An empty search text matches at 0, so the replacement is put in front.
int16_t String::replaceSubstring(const String& search, const String& replacement) {
    if (!checkValid("String::replaceSubstring(): Error! String already destroyed.")) return -1;
    int32_t at = findFrom(data(), search.data(), 0);
    if (at < 0) return -1;
    // In "abcabc" with "bc" replaced by "x", the hit is at 1 and the new length 6 + 1 - 2 = 5. The
    // tail copied below has 6 - 1 - 2 + 1 = 4 bytes, "abc" and its terminator, which gives
    // "axabc".
    int32_t newLength = len + replacement.length() - search.length();
    char* buffer = allocate(static_cast<std::size_t>(newLength) + 1);
    if (buffer == nullptr) {
        std::cerr << "String::replaceSubstring("
                  << ") : "
                  << "Not enough memory to complete the function.\n";
        return -1;
    }
    std::memcpy(buffer, chars, at);
    std::memcpy(buffer + at, replacement.data(), replacement.length());
    std::memcpy(buffer + at + replacement.length(), chars + at + search.length(),
                len - at - search.length() + 1);
    adopt(buffer, static_cast<int16_t>(newLength));
    return 0;
}

int16_t String::replaceAllSubstrings(const String& search, const String& replacement) {
    if (!checkValid("String::replaceAllSubstrings(): Error! String already destroyed.")) return -1;
    // An empty search text occurs everywhere and would never stop matching.
    if (search.length() == 0) return -1;
    // Restarting every search at the beginning only terminates while each replacement shortens
    // the text; otherwise the text is scanned once from left to right, which gives the same
    // result whenever no replacement forms a new occurrence with the text before it.
    const bool restart = replacement.length() < search.length();
    // Searching a String for itself finds the whole text once.
    if (&search == this) return replaceSubstring(search, replacement);
    // A replacement that is this very String would change under our hands: use a copy.
    std::optional<String> replacementCopy;
    if (&replacement == this) replacementCopy.emplace(replacement);
    const String& what = search;
    const String& with = replacementCopy ? *replacementCopy : replacement;
    int16_t replaced = 0;
    int32_t from = 0;
    for (;;) {
        // A restarted search also finds occurrences that a replacement forms with its neighbours:
        // with "ab" replaced by "a", "abb" becomes "ab" and then "a". The single scan would stop
        // at "ab".
        int32_t at = findFrom(data(), what.data(), restart ? 0 : from);
        if (at < 0) break;
        int32_t newLength = len + with.length() - what.length();
        char* buffer = allocate(static_cast<std::size_t>(newLength) + 1);
        if (buffer == nullptr) {
            std::cerr << "String::replaceSubstring(): Not enough memory to complete the function."
                      << std::endl;
            // The replacements made before memory ran out stay in the text, so -1 does not mean
            // that it is unchanged.
            return -1;
        }
        std::memcpy(buffer, chars, at);
        std::memcpy(buffer + at, with.data(), with.length());
        std::memcpy(buffer + at + with.length(), chars + at + what.length(),
                    len - at - what.length() + 1);
        adopt(buffer, static_cast<int16_t>(newLength));
        // Continues behind the inserted text, so that replacing "a" by "aa" does not match its own
        // output again.
        from = at + with.length();
        replaced = 1;
    }
    // As in replaceSubstring, finding nothing gives -1, not 0.
    return replaced ? 0 : -1;
}

int16_t String::equals(const char* text) const {
    if (!checkValid("String::equals(): Error! String already destroyed")) return 0;
    // Null compares as the empty text.
    return std::strcmp(data(), text ? text : "") == 0 ? 1 : 0;
}

int16_t String::equals(const String& other) const {
    return equals(other.data());
}

// An empty or null text is contained in every String, since strstr finds it at once.
int16_t String::contains(const char* text) const {
    return std::strstr(data(), text ? text : "") != nullptr ? 1 : 0;
}

int16_t String::contains(const String& other) const {
    return contains(other.data());
}

// Counts from 0 and gives -1 when the text does not occur; an empty text is found at 0.
int16_t String::indexOf(const String& other) const {
    return static_cast<int16_t>(findFrom(data(), other.data(), 0));
}

// `end` is exclusive: positions 2 to 4 of "abcdef" give "cd". A negative start counts as 0 and an
// end past the text is cut to its length, while an end before the start or a start past the text
// gives an empty String.
String String::subString(int16_t start, int16_t end) const {
    int16_t length = this->length();
    if (start < 0) start = 0;
    if (end < start || start > length) return String();
    int16_t stop = end < length ? end : length;
    char* buffer = allocate(static_cast<std::size_t>(stop - start) + 1);
    if (buffer == nullptr) {
        std::cerr << "out of memory in String::subString(" << start << "," << end << ")"
                  << std::endl;
        return String();
    }
    std::memcpy(buffer, data() + start, stop - start);
    buffer[stop - start] = '\0';
    // The constructor used here needs a terminated text and makes its own copy, so the working
    // buffer is released afterwards.
    String result(buffer);
    release(buffer);
    return result;
}

String String::subString(int16_t start) const {
    if (start > length()) return String();
    return subString(start, length());
}

// "a=b" with '=' gives "a". The result is empty both when c is missing and when it is the first
// character, so a caller that must tell these apart has to look for c itself.
String String::beforeFirst(char c) const {
    const char* text = data();
    const void* hit = std::memchr(text, c, length());
    if (hit == nullptr) return String();
    return subString(0, static_cast<int16_t>(static_cast<const char*>(hit) - text));
}

String String::beforeLast(char c) const {
    const char* text = data();
    // The index is signed so that it can reach -1, which ends the loop, and for an empty text
    // keeps it from starting.
    for (int16_t i = static_cast<int16_t>(length() - 1); i >= 0; --i) {
        if (text[i] == c) return subString(0, i);
    }
    return String();
}

int16_t String::memSize() const {
    if (!checkValid("String::memSize(): Error! String already destroyed")) return -1;
    return static_cast<int16_t>(len + 5);
}

// Must agree with what save writes: two bytes of count, then the text with its terminator, so
// "abc" takes 4 + 2 = 6 bytes.
int16_t String::saveSize() const {
    if (!checkValid("String::saveSize(): Error! String already destroyed")) return -1;
    // A String without a buffer is stored as the empty text, never as a zero count.
    return static_cast<int16_t>((size > 0 ? size : 1) + 2);
}

void String::save(std::ostream& out) const {
    // A String whose construction failed has no buffer: it is stored as the empty text, since a
    // record with a zero count could not be read back. A destroyed String no longer owns its
    // buffer and is stored the same way.
    const bool usable = isValid() == 1 && chars != nullptr && size > 0;
    const char* text = usable ? chars : "";
    // The count includes the terminator. "abc" is stored as 4, 0, the three letters and a zero,
    // the low byte of the count first.
    uint16_t count = usable ? static_cast<uint16_t>(size) : 1;
    const char header[2] = {static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    out.write(header, 2);
    // There is no result; a caller learns of a failed write from the state of the stream.
    if (!out) {
        std::cerr << "Error writing to the file in String: " << text << "\n";
        return;
    }
    out.write(text, count);
    if (!out) std::cerr << "Error writing to the file String: " << text << "\n";
}

int16_t String::read(std::istream& in) {
    return read(in, std::cerr);
}

// Gives 1 on success, -1 for a destroyed String or when memory runs out, and otherwise the state
// bits of the failed stream. The second stream lets the caller choose where the messages go.
int16_t String::read(std::istream& in, std::ostream& diagnostics) {
    if (!checkValid("String::read(): Error! String already destroyed")) return -1;
    unsigned char header[2] = {0, 0};
    in.read(reinterpret_cast<char*>(header), 2);
    if (!in) {
        diagnostics << "String::read(): error reading from file "
                    << "\n";
        // Up to here the old text is untouched; the failures further down leave the String without
        // a buffer.
        return static_cast<int16_t>(in.rdstate());
    }
    uint16_t count = static_cast<uint16_t>(header[0] | (header[1] << 8));
    adopt(nullptr, 0);
    // adopt has set the size to 1, which would mean a stored empty text. 0 marks the String as
    // having no buffer, which is what the copy constructor, save and saveSize test for.
    size = 0;
    // A zero count is never written, and a count past the 16-bit size cannot be held: both
    // mean a damaged record, which the caller sees as a failed stream.
    if (count == 0 || count > maxLength + 1) {
        // The stream itself is still good at this point, so the damage has to be marked on it by
        // hand.
        in.setstate(std::ios::failbit);
        diagnostics << "String::read(): error reading from file "
                    << "\n";
        return static_cast<int16_t>(in.rdstate());
    }
    char* buffer = allocate(count);
    if (buffer == nullptr) {
        diagnostics << "out of memory in String = String("
                    << ")\n";
        // The count has been read but the text bytes are still in the stream, so a following read
        // would not start at a record.
        return -1;
    }
    in.read(buffer, count);
    if (!in) {
        // The buffer does not belong to the String until adopt, so it has to be given back here.
        release(buffer);
        diagnostics << "String::read(): error reading from file "
                    << "\n";
        return static_cast<int16_t>(in.rdstate());
    }
    // The terminating zero is enforced so a damaged record can never leave the text unended.
    buffer[count - 1] = '\0';
    adopt(buffer, static_cast<int16_t>(count - 1));
    return 1;
}

int16_t stringToInt(String text) {
    // atol passes over leading blanks and stops at the first character that is no digit: "12abc"
    // gives 12, and a text without a leading number gives 0.
    return static_cast<int16_t>(std::atol(text.data()));
}
