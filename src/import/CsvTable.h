#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: fields separated by commas, records by CRLF or
// LF, a field in double quotes may hold commas, line breaks and doubled quotes. Banks write
// the same with another separator (a semicolon, a tab) or another quote, or with none.
class CsvTable {
public:
    struct Row {
        size_t line = 0;  // line of the file on which the record starts (from 1)
        std::vector<std::string> fields;
    };

    struct Dialect {
        char separator = ',';
        char quote = '"';      // 0: fields are never quoted
        size_t firstLine = 1;  // the line number of the text's first line
    };

    // Splits the text into records; blank lines are skipped and a leading UTF-8 byte order
    // mark is dropped. False on a malformed quote, with `errorLine` and `why` set; `rows` then
    // holds the records before it.
    static bool parse(std::string_view text, std::vector<Row>& rows, size_t& errorLine,
                      std::string& why);
    static bool parse(std::string_view text, const Dialect& dialect, std::vector<Row>& rows,
                      size_t& errorLine, std::string& why);

    // One field, quoted when it has to be.
    static std::string field(std::string_view text);
    // A record of fields and its CRLF.
    static std::string record(const std::vector<std::string>& fields);
};
