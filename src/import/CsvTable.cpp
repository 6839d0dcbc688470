/*
 * Splits CSV text into rows of fields and writes fields and records back as CSV. The parser goes
 * through the text once, with `at` as its position and `line` counting line ends, including those
 * inside quotes. The writing side uses the comma and the double quote, whatever dialect was read.
 */
#include "import/CsvTable.h"

bool CsvTable::parse(std::string_view text, std::vector<Row>& rows, size_t& errorLine,
                     std::string& why) {
    return parse(text, Dialect{}, rows, errorLine, why);
}

// On an error it returns false with the line and reason; the rows completed before it stay in
// `rows`, the broken one is left out.
bool CsvTable::parse(std::string_view text, const Dialect& dialect, std::vector<Row>& rows,
                     size_t& errorLine, std::string& why) {
    rows.clear();
    // A UTF-8 byte order mark would otherwise become part of the first field and hide a quote that
    // opens it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const char separator = dialect.separator;
    const char quote = dialect.quote;
    size_t line = dialect.firstLine;
    size_t at = 0;
    while (at < text.size()) {
        Row row;
        // Taken before the fields are read, so a record with line breaks inside quotes carries its
        // first line.
        row.line = line;
        std::string current;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // A quote opens a quoted field just at its very start. A quote character of 0 turns
            // quoting off.
            if (quote != 0 && at < text.size() && text[at] == quote) {
                const size_t quoteLine = line;
                ++at;
                for (;;) {
                    if (at >= text.size()) {
                        // The line of the opening quote is reported, as the end of the text would
                        // say little about where the mistake is.
                        errorLine = quoteLine;
                        why = "a quoted field is not closed";
                        return false;
                    }
                    const char c = text[at++];
                    if (c == quote) {
                        // A doubled quote stands for one: "a""b" in quotes reads as a"b.
                        if (at < text.size() && text[at] == quote) {
                            current += quote;
                            ++at;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    current += c;
                }
                if (at < text.size() && text[at] != separator && text[at] != '\n' &&
                    text[at] != '\r') {
                    errorLine = line;
                    why = "text follows the closing quote of a field";
                    return false;
                }
            } else {
                while (at < text.size() && text[at] != separator && text[at] != '\n' &&
                       text[at] != '\r') {
                    if (quote != 0 && text[at] == quote) {
                        errorLine = line;
                        why = "a quote inside a field that does not start with one";
                        return false;
                    }
                    current += text[at++];
                }
            }
            row.fields.push_back(std::move(current));
            current.clear();
            if (at >= text.size()) {
                endOfRecord = true;
            } else if (text[at] == separator) {
                // The loop goes on even at the end of the text, so "a," gives two fields, the
                // second empty.
                ++at;
            } else {
                // CR LF, a lone LF and a lone CR each end the record and count as one line.
                if (text[at] == '\r') ++at;
                if (at < text.size() && text[at] == '\n') ++at;
                ++line;
                endOfRecord = true;
            }
        }
        // Blank lines are dropped but still counted, so the line numbers of later rows stay right.
        const bool blank = row.fields.size() == 1 && row.fields[0].empty();
        if (!blank) rows.push_back(std::move(row));
    }
    return true;
}

std::string CsvTable::field(std::string_view text) {
    // Quotes are added just where a reader would need them: 5" pipe becomes "5"" pipe", while
    // plain text stays as it is.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvTable::record(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += field(fields[i]);
    }
    // CR LF is the line end that the CSV format customarily uses; parse() takes it back as one.
    out += "\r\n";
    return out;
}
