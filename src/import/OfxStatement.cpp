#include "import/OfxStatement.h"

#include <dlfcn.h>
#include <libofx/libofx.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "import/FieldText.h"
#include "import/TextEncoding.h"

namespace {

// libofx, loaded at the first OFX statement rather than at every start of the program and the
// tool: with the SGML parser it brings along it is most of what loading their libraries
// costs, and few runs read an OFX file.
class Libofx {
public:
    static const Libofx* get() {
        static const Libofx loaded;
        return loaded.ready ? &loaded : nullptr;
    }

    decltype(&libofx_get_new_context) newContext = nullptr;
    decltype(&ofx_set_transaction_cb) setTransactionCallback = nullptr;
    decltype(&libofx_proc_file) processFile = nullptr;
    decltype(&libofx_free_context) freeContext = nullptr;

    // The library's switches for its messages on the terminal; it has no other way to keep
    // them off.
    void silence() const {
        for (int* flag : messageFlags) *flag = 0;
    }

private:
    Libofx() {
        void* library = ::dlopen(VELLICOR_LIBOFX_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        // The library stays loaded until the process ends.
        const auto find = [library](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(::dlsym(library, name));
            return to != nullptr;
        };
        static constexpr const char* flagNames[] = {
            "ofx_PARSER_msg", "ofx_DEBUG_msg",  "ofx_DEBUG1_msg", "ofx_DEBUG2_msg",
            "ofx_DEBUG3_msg", "ofx_DEBUG4_msg", "ofx_DEBUG5_msg", "ofx_WARNING_msg",
            "ofx_ERROR_msg",  "ofx_INFO_msg",   "ofx_STATUS_msg"};
        static_assert(std::size(flagNames) == std::tuple_size_v<decltype(messageFlags)>);
        bool found = find(newContext, "libofx_get_new_context") &&
                     find(setTransactionCallback, "ofx_set_transaction_cb") &&
                     find(processFile, "libofx_proc_file") &&
                     find(freeContext, "libofx_free_context");
        for (size_t i = 0; found && i < messageFlags.size(); ++i) {
            found = find(messageFlags[i], flagNames[i]);
        }
        ready = found;
    }

    std::array<int*, 11> messageFlags{};
    bool ready = false;
};

// A transaction's element as the file has it, for what libofx does not tell: the line it
// starts on, whether an amount and a date are there at all, and the date as written (libofx
// gives a moment in time, whose day depends on the time zone).
struct Block {
    size_t line = 0;
    bool hasAmount = false;
    std::string amount;  // the TRNAMT value
    std::string posted;  // the DTPOSTED value
};

std::string lowerCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value of <tag> within [from, to): up to the next tag or line end, trimmed.
bool elementValue(std::string_view text, std::string_view lower, std::string_view tag, size_t from,
                  size_t to, std::string& value) {
    const size_t at = lower.find(tag, from);
    if (at == std::string_view::npos || at >= to) return false;
    size_t end = at + tag.size();
    while (end < to && text[end] != '<' && text[end] != '\n' && text[end] != '\r') ++end;
    value = std::string(FieldText::trim(text.substr(at + tag.size(), end - at - tag.size())));
    return true;
}

std::vector<Block> blocksOf(std::string_view text) {
    const std::string lower = lowerCopy(text);
    std::vector<Block> blocks;
    size_t line = 1;
    size_t counted = 0;
    for (size_t at = lower.find("<stmttrn>"); at != std::string::npos;) {
        line += static_cast<size_t>(std::count(text.begin() + static_cast<long>(counted),
                                               text.begin() + static_cast<long>(at), '\n'));
        counted = at;
        const size_t next = lower.find("<stmttrn>", at + 1);
        const size_t close = std::min(lower.find("</stmttrn>", at), next);
        const size_t end = std::min(close, text.size());
        Block block;
        block.line = line;
        block.hasAmount = elementValue(text, lower, "<trnamt>", at, end, block.amount);
        elementValue(text, lower, "<dtposted>", at, end, block.posted);
        blocks.push_back(std::move(block));
        at = next;
    }
    return blocks;
}

// YYYYMMDD at the start of an OFX date-time.
bool postedDate(const std::string& posted, Date& date) {
    if (posted.size() < 8) return false;
    long parts[3] = {0, 0, 0};
    const size_t widths[3] = {4, 2, 2};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        auto result = std::from_chars(posted.data() + at, posted.data() + at + widths[i], parts[i]);
        if (result.ec != std::errc() || result.ptr != posted.data() + at + widths[i]) return false;
        at += widths[i];
    }
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[0] < 1970 ||
        parts[0] > 9999) {
        return false;
    }
    date = Date(static_cast<uint8_t>(parts[2]), static_cast<int16_t>(parts[1]),
                static_cast<int16_t>(parts[0]));
    return true;
}

// What the reader keeps of one of libofx's transactions (the structure itself is large).
struct Found {
    bool hasDate = false;
    time_t posted = 0;
    double amount = 0.0;
    bool hasAmount = false;
    std::string name, memo, reference, check;
};

std::string fixed(const char* text, size_t size) {
    return std::string(text, strnlen(text, size));
}

struct Collected {
    std::vector<Found> found;
    bool outOfMemory = false;
};

void collect(const struct OfxTransactionData& data, std::vector<Found>& found) {
    Found f;
    f.hasDate = data.date_posted_valid != 0;
    f.posted = data.date_posted;
    f.hasAmount = data.amount_valid != 0;
    f.amount = data.amount;
    if (data.name_valid) f.name = fixed(data.name, sizeof data.name);
    if (data.memo_valid) f.memo = fixed(data.memo, sizeof data.memo);
    if (data.fi_id_valid) f.reference = fixed(data.fi_id, sizeof data.fi_id);
    if (data.check_number_valid) f.check = fixed(data.check_number, sizeof data.check_number);
    found.push_back(std::move(f));
}

// Out of memory is thrown again once libofx has returned, not through its frames.
int onTransaction(const struct OfxTransactionData data, void* context) {
    auto& collected = *static_cast<Collected*>(context);
    if (collected.outOfMemory) return 0;
    try {
        collect(data, collected.found);
    } catch (const std::bad_alloc&) {
        collected.outOfMemory = true;
    }
    return 0;
}

// The bytes in a file of our own for libofx, which reads only files; removed when done.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view bytes) {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/vellicor-ofx-XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd < 0) {
            path.clear();
            return;
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
        if (done != bytes.size()) {
            ::unlink(path.c_str());
            path.clear();
        }
    }
    ~ScratchFile() {
        if (!path.empty()) ::unlink(path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& name() const { return path; }

private:
    std::string path;
};

}  // namespace

void OfxStatement::read(std::string_view bytes, Statement& statement) {
    const std::string lower = lowerCopy(bytes.substr(0, 4096));
    if (lower.find("ofxheader") == std::string::npos && lower.find("<ofx>") == std::string::npos) {
        statement.problem = "not an OFX file (no OFXHEADER or <OFX>)";
        return;
    }
    ScratchFile scratch(bytes);
    if (scratch.name().empty()) {
        statement.problem = "cannot write a temporary file for the OFX reader";
        return;
    }
    const Libofx* libofx = Libofx::get();
    if (libofx == nullptr) {
        statement.problem = "the OFX reader (" VELLICOR_LIBOFX_SONAME ") cannot be loaded";
        return;
    }
    libofx->silence();
    Collected collected;
    LibofxContextPtr context = libofx->newContext();
    if (!context) throw std::bad_alloc();
    libofx->setTransactionCallback(context, onTransaction, &collected);
    libofx->processFile(context, scratch.name().c_str(), OFX);
    libofx->freeContext(context);
    if (collected.outOfMemory) throw std::bad_alloc();
    const std::vector<Found>& found = collected.found;

    const std::vector<Block> blocks = blocksOf(bytes);
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        const Block* block = i < blocks.size() ? &blocks[i] : nullptr;
        // A transaction libofx found where our own look found none (an element written in a way
        // we do not take apart) is placed at the last one we did find, or on the first line.
        const size_t line = block ? block->line : blocks.empty() ? 1 : blocks.back().line;
        if (!f.hasAmount || (block && !block->hasAmount)) {
            statement.refuse(line, "the transaction has no amount (TRNAMT)");
            continue;
        }
        Statement::Source source;
        source.line = line;
        source.amount = f.amount;
        // libofx reads the amount as C does (0x10 as 16, 1e3 as 1000): it is read here instead,
        // as the decimal the format writes, with a point or a comma.
        if (block && !FieldText::parseDecimal(block->amount, ".,", source.amount)) {
            statement.refuse(line, "TRNAMT \"" + block->amount + "\" is not an amount like -12.50");
            continue;
        }
        if (block && !block->posted.empty()) {
            if (!postedDate(block->posted, source.date)) {
                statement.refuse(line,
                                 "DTPOSTED \"" + block->posted + "\" is not a date a sheet holds");
                continue;
            }
        } else if (f.hasDate && !block) {
            // Only where the element could not be found: libofx also says "valid" (as 1970)
            // for a transaction without DTPOSTED.
            struct tm parts {};
            const time_t posted = f.posted;
            if (!::gmtime_r(&posted, &parts)) {
                statement.refuse(line, "the date posted is not a date a sheet holds");
                continue;
            }
            source.date =
                Date(static_cast<uint8_t>(parts.tm_mday), static_cast<int16_t>(parts.tm_mon + 1),
                     static_cast<int16_t>(parts.tm_year + 1900));
        } else {
            statement.refuse(line, "the transaction has no date (DTPOSTED)");
            continue;
        }
        // libofx hands out UTF-8 when it knows the file's character set; what it passes through
        // unconverted is most likely Windows-1252.
        const auto utf8 = [](const std::string& text) {
            if (TextEncoding::isUtf8(text)) return text;
            std::string converted, why;
            TextEncoding latin("WINDOWS-1252");
            return latin.toUtf8(text, converted, why) ? converted : std::string();
        };
        const std::string name = utf8(f.name);
        const std::string memo = utf8(f.memo);
        source.text = name;
        if (!memo.empty() && memo != name) source.text += (name.empty() ? "" : " ") + memo;
        source.reference = utf8(f.reference);
        long number = 0;
        std::string why;
        if (!f.check.empty() && FieldText::parseInteger(f.check, -32768, 32767, number, why)) {
            source.number = static_cast<int16_t>(number);
        }
        statement.add(std::move(source));
    }
    if (found.empty() && !blocks.empty()) {
        for (const Block& block : blocks) {
            statement.refuse(block.line, "libofx could not read this transaction");
        }
    }
}
