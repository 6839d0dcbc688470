/*
 * Finds out which format a statement is in, from a name or from its first bytes, and passes the
 * bytes to that format's reader, which fills the given Statement. Guessing and reading are
 * separate steps, so a caller can override the guess.
 */
#include "import/StatementReader.h"

#include <cctype>
#include <string>

#include "import/CamtStatement.h"
#include "import/CsvImport.h"
#include "import/CsvStatement.h"
#include "import/OfxStatement.h"
#include "import/QifStatement.h"

namespace {

constexpr struct {
    StatementReader::Format format;
    const char* name;
} formatNames[] = {{StatementReader::Format::Csv, "csv"},
                   {StatementReader::Format::Ofx, "ofx"},
                   {StatementReader::Format::Camt053, "camt053"},
                   {StatementReader::Format::Qif, "qif"}};

}  // namespace

// The match is exact and case-sensitive: "csv" is found, "CSV" gives nullopt.
std::optional<StatementReader::Format> StatementReader::formatNamed(std::string_view name) {
    for (const auto& f : formatNames) {
        if (name == f.name) return f.format;
    }
    return std::nullopt;
}

const char* StatementReader::name(Format format) {
    for (const auto& f : formatNames) {
        if (format == f.format) return f.name;
    }
    return "csv";
}

// Only the first 4096 bytes after a UTF-8 byte order mark are looked at, in lower case. An empty
// or all-blank start counts as CSV.
StatementReader::Format StatementReader::guess(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string start;
    for (char c : bytes.substr(0, 4096)) {
        start += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t first = start.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return Format::Csv;
    const std::string_view head = std::string_view(start).substr(first);
    // OFX has to be tested before the plain '<' below, because an OFX file may itself begin with a
    // tag and would be taken for CAMT.053.
    if (head.rfind("ofxheader", 0) == 0 || start.find("<ofx>") != std::string::npos ||
        start.find("<?ofx") != std::string::npos) {
        return Format::Ofx;
    }
    if (head.front() == '<') return Format::Camt053;
    if (head.rfind("!type", 0) == 0 || head.rfind("!account", 0) == 0 ||
        head.rfind("!option", 0) == 0) {
        return Format::Qif;
    }
    return Format::Csv;
}

void StatementReader::read(std::string_view bytes, Format format, Statement& statement) {
    switch (format) {
        case Format::Csv:
            // The rules decide between the two CSV layouts, so they must be set when the Statement
            // is constructed.
            if (statement.getRules()) return CsvStatement::read(bytes, statement);
            return CsvImport::read(bytes, statement);
        case Format::Ofx:
            return OfxStatement::read(bytes, statement);
        case Format::Camt053:
            return CamtStatement::read(bytes, statement);
        case Format::Qif:
            return QifStatement::read(bytes, statement);
    }
}
