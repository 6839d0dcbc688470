#include "services/Configuration.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "format/AtomicFile.h"
#include "format/DataFile.h"

Configuration::Configuration() : Configuration("Vellic.cfg") {}

Configuration::Configuration(const char* name) : fileName(name) {
    // Only a plain file holds settings: a folder or a pipe under the name (a pipe would wait
    // for a writer for ever) counts as no file, as a missing one does.
    struct stat st {};
    if (::stat(fileName.data(), &st) != 0) {
        // A first start has no settings yet, which is no error worth a line; a file that is
        // there but cannot be looked at is.
        if (errno != ENOENT) {
            std::cerr << "Configuration::Configuration() : Error! No configuration file found at: "
                      << fileName.data() << std::endl;
        }
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        std::cerr << "Configuration::Configuration() : " << fileName.data()
                  << " is not a plain file; it is read as missing" << std::endl;
        return;
    }
    std::ifstream probe(fileName.data(), std::ios::in | std::ios::binary);
    fileFound = probe.is_open() ? 1 : 0;
    if (!fileFound) {
        std::cerr << "Configuration::Configuration() : Error! No configuration file found at: "
                  << fileName.data() << std::endl;
    }
}

Configuration::~Configuration() = default;

int16_t Configuration::read() {
    if (!fileFound) return 0;
    // Read everything first: the content in memory only changes once the whole file is in.
    // Read as the data file is, so that what was put under the name since (a folder, a pipe)
    // is refused rather than waited for or thrown over.
    std::string text;
    if (!DataFile::readFile(fileName.data(), text)) {
        const int err = errno;
        std::cerr << "Configuration::read(): Unable to open configuration file\n";
        std::cerr << "Configuration::read(): " << fileName.data() << ": "
                  << DataFile::readFailureText(err) << std::endl;
        return -1;
    }
    // A text longer than a String holds, or with a zero byte in it, cannot be edited and
    // written back unchanged. The content is then the part before the zero byte up to its last
    // whole line that fits, so that the settings in it still count; the file must not be
    // written from it.
    heldWhole = text.size() <= String::maxLength && text.find('\0') == std::string::npos ? 1 : 0;
    if (!heldWhole) {
        std::string_view head(text.data(), std::min(text.find('\0'), text.size()));
        if (head.size() > String::maxLength) {
            head = head.substr(0, String::maxLength);
            const size_t lastBreak = head.rfind('\n');
            if (lastBreak != std::string_view::npos) head = head.substr(0, lastBreak + 1);
        }
        text.assign(head);
        std::cerr << "Configuration::read(): " << fileName.data()
                  << " is larger than the text that can be edited; it is left as it is"
                  << std::endl;
    }
    content.set(text.c_str());
    return 0;
}

String Configuration::getContent() const {
    return content;
}

void Configuration::setContent(const String& text) {
    content = text;
}

int16_t Configuration::write() {
    // Replaced in one step, as the data file is: a full disk or a size limit leaves the old
    // file whole instead of cut short.
    // What is not a plain file under the name (a folder, a pipe) is not replaced by the
    // settings: it is someone else's.
    writeError = 0;
    writeStep = AtomicFile::Step::Open;
    struct stat st {};
    if (::stat(fileName.data(), &st) == 0 && !S_ISREG(st.st_mode)) {
        writeError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        std::cerr << "Configuration::write(): Unable to open or create configuration file"
                  << std::endl;
        std::cerr << "Configuration::write(): " << fileName.data()
                  << " is not a plain file; not replaced" << std::endl;
        return -1;
    }
    AtomicFile file(fileName.data());
    writeError =
        file.write(std::string_view(content.data(), static_cast<size_t>(content.length())));
    if (writeError != 0) {
        writeStep = file.failedStep();
        std::cerr << "Configuration::write(): Unable to open or create configuration file"
                  << std::endl;
        std::cerr << "Configuration::write(): " << file.errorText() << std::endl;
        return -1;
    }
    return 0;
}

void Configuration::getDisplay(String& driver, String& path, String& screen,
                               int16_t& colors) const {
    String section = content.contains("Display") ? content.subString(content.indexOf("Display"))
                                                 : String(content);
    section = section.beforeFirst('}');
    int16_t brace = section.indexOf(String("{"));
    String rest = section.subString(static_cast<int16_t>(brace + 1));
    rest.replaceAllSubstrings(String(" "), String(""));
    rest.replaceAllSubstrings(String("\r"), String(""));
    rest.replaceAllSubstrings(String("\n"), String(""));
    rest.replaceAllSubstrings(String("\t"), String(""));
    while (rest.contains(";")) {
        String entry = rest.beforeFirst(';');
        rest = rest.subString(static_cast<int16_t>(entry.length() + 1));
        int16_t equal = entry.indexOf(String("="));
        String value = equal < 0 ? String() : entry.subString(static_cast<int16_t>(equal + 1));
        if (entry.contains("driver")) {
            driver = value;
        } else if (entry.contains("screen")) {
            screen = value;
        } else if (entry.contains("colors")) {
            colors = stringToInt(value);
        } else if (entry.contains("path")) {
            path = value;
        }
    }
}

namespace {

// The line that switches the tip at start: "Tips at start = no;", a line of its own. The ";"
// makes it an entry of its own even inside a block, where the other entries are read.
constexpr const char* kTipsKey = "Tips at start";

// The line that says how many days ahead the due dates remind: "Reminder days = 7;".
constexpr const char* kReminderKey = "Reminder days";

// Where the line of a key starts in `text` (after any blanks), or npos.
std::string::size_type lineOf(const std::string& text, const char* key) {
    const std::string::size_type keyLength = std::char_traits<char>::length(key);
    std::string::size_type at = 0;
    while (at < text.size()) {
        std::string::size_type end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string::size_type first = text.find_first_not_of(" \t", at);
        if (first < end && text.compare(first, keyLength, key) == 0) return at;
        at = end + 1;
    }
    return std::string::npos;
}

// The value of a key's line without blanks and the ";", in small letters; false without the
// line.
bool valueOf(const std::string& text, const char* key, std::string& word) {
    const std::string::size_type at = lineOf(text, key);
    if (at == std::string::npos) return false;
    std::string line = text.substr(at, text.find('\n', at) - at);
    const std::string::size_type equal = line.find('=');
    std::string value = equal == std::string::npos ? "" : line.substr(equal + 1);
    word.clear();
    for (char c : value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == ';') continue;
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return true;
}

constexpr const char* kPersonalBlock = "Personal Information";

struct Span {
    std::string::size_type begin = std::string::npos;
    std::string::size_type end = std::string::npos;
};

// The body of the personal block: from after its "{" to its "}" (or the end of the text).
Span personalBody(const std::string& text) {
    const std::string::size_type name = text.find(kPersonalBlock);
    if (name == std::string::npos) return {};
    const std::string::size_type brace = text.find('{', name);
    if (brace == std::string::npos) return {};
    std::string::size_type close = text.find('}', brace);
    if (close == std::string::npos) close = text.size();
    return {brace + 1, close};
}

// The value of `key`'s line inside the body: after "=" and its blanks, up to the line's last
// ";" (without it the line's end), trailing blanks left out.
Span personalValue(const std::string& text, const Span& body, const std::string& key) {
    std::string::size_type at = body.begin;
    while (at < body.end) {
        std::string::size_type end = text.find('\n', at);
        if (end == std::string::npos || end > body.end) end = body.end;
        std::string::size_type first = text.find_first_not_of(" \t", at);
        if (first < end && text.compare(first, key.size(), key) == 0) {
            std::string::size_type p = text.find_first_not_of(" \t", first + key.size());
            if (p < end && text[p] == '=') {
                std::string::size_type from = p + 1;
                if (from < end && text[from] == ' ') ++from;
                std::string::size_type to = end;
                const std::string::size_type semicolon = text.rfind(';', end - 1);
                if (semicolon != std::string::npos && semicolon >= from && semicolon < end) {
                    to = semicolon;
                } else {
                    while (to > from && (text[to - 1] == '\r')) --to;
                }
                while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t')) --to;
                if (to < from) to = from;
                return {from, to};
            }
        }
        at = end + 1;
    }
    return {};
}

}  // namespace

String Configuration::getPersonal(const char* key) const {
    const std::string text = content.data();
    const Span value = personalValue(text, personalBody(text), key);
    if (value.begin == std::string::npos) return String();
    String result;
    result.set(text.substr(value.begin, value.end - value.begin).c_str());
    return result;
}

int16_t Configuration::setPersonal(const char* key, const String& value) {
    const std::string typed = value.data();
    if (typed.find_first_of("\r\n") != std::string::npos) return -1;
    std::string text = content.data();
    Span body = personalBody(text);
    if (body.begin == std::string::npos) {
        // No block yet: one before everything else, where a complete file has it.
        text.insert(0, std::string(kPersonalBlock) + " {\n}\n");
        body = personalBody(text);
    }
    const Span old = personalValue(text, body, key);
    if (old.begin != std::string::npos) {
        // The value and the ";" after it; a line without ";" gets one.
        const bool hadSemicolon = old.end < text.size() && text[old.end] == ';';
        text.replace(old.begin, old.end - old.begin + (hadSemicolon ? 1 : 0), typed + ";");
    } else {
        std::string line = std::string("\t") + key + " = " + typed + ";\n";
        std::string::size_type at = body.end;
        // Inside the block, on a line of its own.
        if (at > body.begin && text[at - 1] != '\n') line.insert(0, "\n");
        text.insert(at, line);
    }
    if (text.size() > String::maxLength) return -1;
    content.set(text.c_str());
    return 0;
}

int16_t Configuration::isReservedValue(const String& value) {
    const std::string text = value.data();
    if (text.find_first_of("{}\r\n") != std::string::npos) return 1;
    for (const char* word : {"Display", "English", "Cesky", "Espanol", kPersonalBlock}) {
        if (text.find(word) != std::string::npos) return 1;
    }
    return 0;
}

int16_t Configuration::getTipsAtStart() const {
    std::string word;
    if (!valueOf(content.data(), kTipsKey, word)) return -1;
    return word == "no" || word == "off" || word == "0" ? 0 : 1;
}

int16_t Configuration::getReminderDays() const {
    std::string word;
    if (!valueOf(content.data(), kReminderKey, word) || word.empty() || word.size() > 4 ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return defaultReminderDays;
    }
    return static_cast<int16_t>(std::stoi(word));
}

void Configuration::setTipsAtStart(bool on) {
    std::string text = content.data();
    const std::string line = std::string(kTipsKey) + " = " + (on ? "yes" : "no") + ";";
    const std::string::size_type at = lineOf(text, kTipsKey);
    if (at != std::string::npos) {
        std::string::size_type end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // A line that ended in CR LF keeps its CR.
        if (end > at && text[end - 1] == '\r') --end;
        text.replace(at, end - at, line);
    } else {
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += line + "\n";
    }
    content.set(text.c_str());
}
