#pragma once

#include <string>
#include <string_view>

// Converts between the single-byte texts of the data file (code page 437 or Kamenicky 895)
// and UTF-8.
class CodePageText {
public:
    static std::string toUtf8(std::string_view bytes, int page);
    // False when the text is not valid UTF-8 or holds a character the page cannot store
    // (control characters included); `why` then names it.
    static bool fromUtf8(std::string_view utf8, int page, std::string& bytes, std::string& why);
};
