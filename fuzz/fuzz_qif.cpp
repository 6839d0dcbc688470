// A statement read as QIF, with and without rules.
#include <cstdint>

#include "FuzzStatement.h"
#include "import/ImportRules.h"
#include "import/StatementReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietStreams quiet;
    // Under these rules 03/04/2024 is 3 April and 1.234,56 is 1234.56, so both the date and the
    // amount paths differ from the run without rules.
    static const ImportRules rules = [] {
        ImportRules r;
        size_t line = 0;
        std::string why;
        FUZZ_EXPECT(ImportRules::parse("date-format = DD/MM/YYYY\ndecimal = ,\nthousands = .\n"
                                       "[rule]\ncolumn = text\nmatch = *e*\ncode = 2\n",
                                       r, line, why));
        return r;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The null pointer makes the first pass run without rules. Its cast gives both list elements
    // one type, which the loop needs to deduce the list.
    for (const ImportRules* r : {static_cast<const ImportRules*>(nullptr), &rules}) {
        Statement statement(DataFile::Kind::Card, 437, r);
        StatementReader::read(bytes, StatementReader::Format::Qif, statement);
        checkStatement(bytes, statement);
    }
    return 0;
}
