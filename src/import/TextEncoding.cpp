/*
 * Recognises the names of a few character sets and converts text in them to UTF-8. A caller gets a
 * name from canonical or guess, builds a TextEncoding with it and calls toUtf8 for each text.
 * UTF-8 input is only checked and copied; the other sets go through one iconv converter that the
 * object owns and closes.
 */
#include "import/TextEncoding.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <new>

#include "foundation/CodePage.h"

namespace {

struct Known {
    const char* spelling;
    const char* name;
};
constexpr Known knownNames[] = {
    {"utf-8", "UTF-8"},          {"utf8", "UTF-8"},           {"windows-1250", "WINDOWS-1250"},
    {"cp1250", "WINDOWS-1250"},  {"win1250", "WINDOWS-1250"}, {"windows-1252", "WINDOWS-1252"},
    {"cp1252", "WINDOWS-1252"},  {"win1252", "WINDOWS-1252"}, {"iso-8859-1", "ISO-8859-1"},
    {"iso8859-1", "ISO-8859-1"}, {"latin1", "ISO-8859-1"},    {"iso-8859-2", "ISO-8859-2"},
    {"iso8859-2", "ISO-8859-2"}, {"latin2", "ISO-8859-2"},
};

}  // namespace

// Upper and lower case are equal here, but the rest must match a spelling in the table: "CP1250"
// gives "WINDOWS-1250", while a name with a blank around it gives the empty string.
std::string TextEncoding::canonical(std::string_view given) {
    std::string lower;
    for (char c : given) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Known& known : knownNames) {
        if (lower == known.spelling) return known.name;
    }
    return "";
}

bool TextEncoding::isUtf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        // Plain ASCII is the common case; only the other bytes need decoding.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        if (CodePage::decodeUtf8(bytes, at) == CodePage::kInvalid) return false;
    }
    return true;
}

// Pure ASCII and empty input are valid UTF-8, so they give "UTF-8".
std::string TextEncoding::guess(std::string_view bytes) {
    return isUtf8(bytes) ? "UTF-8" : "WINDOWS-1252";
}

TextEncoding::TextEncoding(const std::string& name) : name(name) {
    if (name != "UTF-8") {
        converter = ::iconv_open("UTF-8", name.c_str());
        // A converter of -1 means "UTF-8, nothing to convert" to toUtf8, so a failed open must not
        // leave an object behind.
        if (converter == reinterpret_cast<iconv_t>(-1)) throw std::bad_alloc();
    }
}

TextEncoding::~TextEncoding() {
    if (converter != reinterpret_cast<iconv_t>(-1)) ::iconv_close(converter);
}

bool TextEncoding::toUtf8(std::string_view bytes, std::string& utf8, std::string& why) {
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        if (!isUtf8(bytes)) {
            why = "the text is not valid UTF-8";
            return false;
        }
        utf8.assign(bytes);
        return true;
    }
    utf8.clear();
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII bytes are the same in these sets and in UTF-8, so iconv can be skipped.
    if (ascii) {
        utf8.assign(bytes);
        return true;
    }
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Each byte of these sets is at most three bytes of UTF-8.
    utf8.resize(bytes.size() * 3 + 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = utf8.data();
    size_t outLeft = utf8.size();
    // On failure iconv leaves in at the byte it could not convert, which is the one the message
    // shows.
    if (::iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        char shown[8];
        std::snprintf(shown, sizeof shown, "0x%02X",
                      inLeft > 0 ? static_cast<unsigned char>(*in) : 0u);
        why = std::string("the byte ") + shown + " is not a character of " + name;
        utf8.clear();
        return false;
    }
    // Cuts off the unused room: 10 bytes get a buffer of 34, and if 22 are left over, 12 remain.
    utf8.resize(utf8.size() - outLeft);
    return true;
}
