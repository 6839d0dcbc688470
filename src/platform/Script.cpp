/*
 * Turns the text of an input script into a list of commands that a caller takes one by one. load
 * reads the whole file and hands it to parse, which cuts it at newlines and gives each line to
 * parseLine. parseLine chooses the command by its first word and checks the operands with the
 * helpers below. A bad line stops parse and empties the list, so a script is never left half
 * parsed.
 */
#include "platform/Script.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <new>

#include "platform/KeyMap.h"
#include "platform/MouseDriver.h"

namespace {

// The result is a view into the caller's text, not a copy, and is empty for blank input. The casts
// matter for bytes above 0x7F: isspace is undefined for negative values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The words are views into s, so they last only as long as its text does.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        const size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        // Trailing blanks leave start equal to i, and no empty word is added.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Accepts digits only, so a caller that allows a minus sign must strip it first. value is written
// only on success, which lets callers preset a default.
bool parseInt(std::string_view text, long min, long max, long& value) {
    // Ten digits keep v below 10,000,000,000, within a 64-bit long.
    if (text.empty() || text.size() > 10) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    value = v;
    return true;
}

// Appends to out and stops at the first malformed sequence, so out may hold the characters before
// it on failure. For the bytes C3 A9, the lead byte gives 3 and one byte to follow; 3 shifted left
// by 6 and joined with 0x29 is 0xE9.
bool decodeUtf8(std::string_view text, std::u32string& out) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        if (b < 0x80) {
            extra = 0;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A continuation byte with no lead byte, or a byte from 0xF8 up, cannot start a
            // character.
            return false;
        }
        // i + extra is the index of the sequence's last byte; a character cut off by the end of
        // the text is refused before the loop reads past it.
        if (i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are not characters.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of following bytes: C0 AF decodes to 0x2F, below the
        // 0x80 that a two-byte form must reach. The upper limit is needed because four bytes can
        // encode values up to 0x1FFFFF.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// Matches lower-case names only and leaves button unchanged for an unknown word.
bool parseButton(std::string_view word, uint16_t& button) {
    if (word == "left") {
        button = MouseDriver::kLeft;
    } else if (word == "right") {
        button = MouseDriver::kRight;
    } else if (word == "middle") {
        button = MouseDriver::kMiddle;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// error is set only when the result is false, and command may then be partly filled. For a skipped
// line command is not touched, so callers must look at skip before using it.
bool Script::parseLine(std::string_view line, ScriptCommand& command, bool& skip,
                       std::string& error) {
    skip = false;
    // A file with CRLF line ends leaves a carriage return here; type keeps trailing blanks and
    // would otherwise type it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view body = trim(line);
    std::string_view open = line;  // the line without leading blanks; type keeps trailing ones
    while (!open.empty() && std::isspace(static_cast<unsigned char>(open.front())))
        open.remove_prefix(1);
    if (body.empty() || body.front() == '#') {
        skip = true;
        return true;
    }
    const std::vector<std::string_view> w = words(body);
    // body is not blank at this point, so there is at least one word.
    const std::string_view verb = w[0];
    // A reused command must start empty, because decodeUtf8 appends to its text.
    command = ScriptCommand{};
    // The text of type and the file of screenshot are the rest of the line after one space.
    const std::string_view rest =
        open.size() > verb.size() + 1 ? open.substr(verb.size() + 1) : std::string_view();
    if (verb == "type") {
        command.kind = ScriptCommand::Kind::Type;
        // Only the one blank after the verb is dropped: "type" followed by two spaces types a
        // single space, while one space alone counts as no text.
        if (rest.empty()) {
            error = "type needs a text";
            return false;
        }
        if (!decodeUtf8(rest, command.text)) {
            error = "type text is not valid UTF-8";
            return false;
        }
        return true;
    }
    if (verb == "key") {
        command.kind = ScriptCommand::Kind::Key;
        if (w.size() < 2 || w.size() > 3) {
            error = "key needs a key name and an optional count";
            return false;
        }
        // A name that maps to code 0 is refused as well, since 0 stands for no key.
        if (!KeyMap::fromName(w[1], command.key) || command.key == 0) {
            error = "unknown key \"" + std::string(w[1]) + "\"";
            return false;
        }
        // Stays 1 when the count is left out.
        long count = 1;
        if (w.size() == 3 && !parseInt(w[2], 1, 10000, count)) {
            error = "bad key count \"" + std::string(w[2]) + "\"";
            return false;
        }
        command.count = static_cast<int>(count);
        return true;
    }
    if (verb == "move" || verb == "press" || verb == "release" || verb == "click") {
        command.kind = verb == "move"      ? ScriptCommand::Kind::Move
                       : verb == "press"   ? ScriptCommand::Kind::Press
                       : verb == "release" ? ScriptCommand::Kind::Release
                                           : ScriptCommand::Kind::Click;
        // The limits count the verb itself: move takes exactly three words, the button commands
        // three or four.
        const size_t most = verb == "move" ? 3 : 4;
        if (w.size() < 3 || w.size() > most) {
            error = std::string(verb) + (verb == "move" ? " needs X Y" : " needs X Y [BUTTON]");
            return false;
        }
        long x, y;
        if (!parseInt(w[1], 0, 32767, x) || !parseInt(w[2], 0, 32767, y)) {
            error = "bad position \"" + std::string(w[1]) + " " + std::string(w[2]) + "\"";
            return false;
        }
        command.x = static_cast<int>(x);
        command.y = static_cast<int>(y);
        // Without a fourth word the button keeps its default from ScriptCommand.
        if (w.size() == 4 && !parseButton(w[3], command.button)) {
            error = "unknown button \"" + std::string(w[3]) + "\" (left, right or middle)";
            return false;
        }
        return true;
    }
    if (verb == "wheel") {
        // The pointer goes to (X, Y) and the wheel turns there: positive notches towards the
        // user (down the text), negative away.
        command.kind = ScriptCommand::Kind::Wheel;
        long x, y, notches;
        if (w.size() != 4) {
            error = "wheel needs X Y NOTCHES";
            return false;
        }
        if (!parseInt(w[1], 0, 32767, x) || !parseInt(w[2], 0, 32767, y)) {
            error = "bad position \"" + std::string(w[1]) + " " + std::string(w[2]) + "\"";
            return false;
        }
        // parseInt takes no sign, so "-3" is read as 3 and negated below. A lone "-" is passed on
        // whole and fails as a non-digit; 0 and "-0" fail the minimum of 1.
        const bool away = w[3].size() > 1 && w[3].front() == '-';
        if (!parseInt(away ? w[3].substr(1) : w[3], 1, 100, notches)) {
            error = "bad wheel notches \"" + std::string(w[3]) + "\" (-100 to 100, not 0)";
            return false;
        }
        command.x = static_cast<int>(x);
        command.y = static_cast<int>(y);
        command.notches = static_cast<int>(away ? -notches : notches);
        return true;
    }
    if (verb == "wait") {
        command.kind = ScriptCommand::Kind::Wait;
        long ms;
        // The upper limit is 24 hours in milliseconds.
        if (w.size() != 2 || !parseInt(w[1], 0, 86400000, ms)) {
            error = "wait needs a time in milliseconds";
            return false;
        }
        command.ms = static_cast<uint32_t>(ms);
        return true;
    }
    if (verb == "screenshot") {
        command.kind = ScriptCommand::Kind::Screenshot;
        if (trim(rest).empty()) {
            error = "screenshot needs a file name";
            return false;
        }
        // Taken from the rest of the line rather than from the words, so a name may contain
        // spaces: "screenshot my shot.png" gives "my shot.png".
        command.file = std::string(trim(rest));
        return true;
    }
    error = "unknown command \"" + std::string(verb) + "\"";
    return false;
}

// Starts afresh on each call, dropping earlier commands and the reading position.
bool Script::parse(std::string_view text, std::string& error) {
    commands_.clear();
    next_ = 0;
    int number = 0;
    size_t start = 0;
    // start may equal the size: empty text, or text ending in a newline, yields one last empty
    // line, which parseLine skips. Empty text is therefore a valid script with no commands.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const std::string_view line = text.substr(start, end - start);
        ScriptCommand command;
        bool skip = false;
        std::string what;
        if (!parseLine(line, command, skip, what)) {
            error = "line " + std::to_string(number) + ": " + what;
            commands_.clear();
            return false;
        }
        if (!skip) {
            // Blank and comment lines are counted too, so the number matches the file.
            command.line = number;
            commands_.push_back(std::move(command));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return true;
}

bool Script::load(const std::string& path, std::string& error) {
    // The stream buffers and the parsed commands take memory of their own; short of it, the
    // script is refused like one that cannot be read.
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path;
            return false;
        }
        // Read through iterators: a stream insertion would swallow a failed allocation and
        // leave the text cut short.
        const std::string content((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "cannot read " + path;
            return false;
        }
        // content ends with this call; the commands hold their own copies of text and file names,
        // not views into it.
        return parse(content, error);
    } catch (const std::ios_base::failure&) {
        // A read that failed on the way (a folder given as the script) throws from the buffer.
        error = "cannot read " + path;
        return false;
    } catch (const std::bad_alloc&) {
        // Memory can run out in the middle of parse, so the partial list is dropped, and its
        // storage offered back before the message below needs memory.
        commands_.clear();
        commands_.shrink_to_fit();
        try {
            error = "not enough memory to read " + path;
        } catch (const std::bad_alloc&) {
            // Clearing allocates nothing; the caller still gets false, with an empty message.
            error.clear();  // no room even for the reason
        }
        return false;
    }
}
