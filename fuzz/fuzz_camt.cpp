// A statement read as CAMT.053 XML, with and without rules.
#include <cstdint>

#include "FuzzStatement.h"
#include "import/ImportRules.h"
#include "import/StatementReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietStreams quiet;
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
    for (const ImportRules* r : {static_cast<const ImportRules*>(nullptr), &rules}) {
        Statement statement(DataFile::Kind::Bank, 437, r);
        StatementReader::read(bytes, StatementReader::Format::Camt053, statement);
        checkStatement(bytes, statement);
    }
    return 0;
}
