#pragma once

#include <optional>
#include <string_view>

#include "import/Statement.h"

// Chooses the reader of a statement: by the name given (csv, ofx, camt053, qif) or by the
// file's content.
class StatementReader {
public:
    enum class Format { Csv, Ofx, Camt053, Qif };

    static std::optional<Format> formatNamed(std::string_view name);
    static const char* name(Format format);
    // OFX when the start has OFXHEADER or <OFX>, CAMT.053 for other XML, QIF when the first
    // line starts with !Type, !Account or !Option, else CSV.
    static Format guess(std::string_view bytes);

    // CSV with the statement's rules reads the bank's layout; CSV without rules reads the
    // columns the tool exports. Out of memory throws std::bad_alloc.
    static void read(std::string_view bytes, Format format, Statement& statement);
};
