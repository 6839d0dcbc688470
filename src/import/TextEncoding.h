#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

// The character sets bank statements come in, turned into UTF-8 (through iconv). Only sets in
// which every ASCII character is itself are taken, so a file can be split into lines, fields
// and tags before its texts are converted.
class TextEncoding {
public:
    // The set's name as iconv knows it ("UTF-8", "WINDOWS-1250", ...), or empty when the name
    // is none of utf-8, windows-1250, windows-1252, iso-8859-1 and iso-8859-2 (with the usual
    // other spellings: utf8, cp1250, latin1, latin2, ...).
    static std::string canonical(std::string_view name);
    // UTF-8 when the bytes are valid UTF-8, else Windows-1252 (which most older exports use).
    static std::string guess(std::string_view bytes);
    static bool isUtf8(std::string_view bytes);

    // `name` as canonical gives it.
    explicit TextEncoding(const std::string& name);
    ~TextEncoding();
    TextEncoding(const TextEncoding&) = delete;
    TextEncoding& operator=(const TextEncoding&) = delete;

    const std::string& getName() const { return name; }
    // False, with the reason, for bytes that are not text of the set.
    bool toUtf8(std::string_view bytes, std::string& utf8, std::string& why);

private:
    std::string name;
    iconv_t converter = reinterpret_cast<iconv_t>(-1);
};
