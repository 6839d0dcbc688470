// A bank's CSV statement read by each example rules file and without rules, and the bytes read
// as a rules file themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzStatement.h"
#include "import/ImportRules.h"
#include "import/StatementReader.h"

namespace {

// The four example files come first, then one built-in rule set for options of its own. A rules
// file that fails to parse aborts the run here, before any input is tried.
std::vector<ImportRules> exampleRules() {
    std::vector<ImportRules> all;
    for (const char* name : {"cz-bank", "es-bank", "de-bank", "us-bank"}) {
        std::ifstream in(std::string(VELLICOR_SOURCE_DIR) + "/data/import-rules/" + name +
                         ".rules");
        std::stringstream text;
        text << in.rdbuf();
        ImportRules rules;
        size_t line = 0;
        std::string why;
        FUZZ_EXPECT(ImportRules::parse(text.str(), rules, line, why));
        all.push_back(std::move(rules));
    }
    // No quote, a tab, a two-digit year, a tolerance and a rule on the text.
    ImportRules tab;
    size_t line = 0;
    std::string why;
    FUZZ_EXPECT(
        ImportRules::parse("separator = tab\nquote = none\ndate-format = D.M.YY\n"
                           "date = 1\ntext = 2, 3\namount = 4\nreference = 3\n"
                           "tolerance = 3\n[rule]\ncolumn = text\nmatch = *a?b*\n"
                           "code = 1\ntext = AB\n",
                           tab, line, why));
    all.push_back(std::move(tab));
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole process, so the rules files are read from
    // disk once and not for each input.
    static const std::vector<ImportRules> rules = exampleRules();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const ImportRules& r : rules) {
        Statement statement(DataFile::Kind::Cash, 895, &r);
        StatementReader::read(bytes, StatementReader::Format::Csv, statement);
        checkStatement(bytes, statement);
        // With rules given, no input may fail as a whole: bytes that make no sense may show up as
        // refused lines, but never as a problem of the statement.
        FUZZ_EXPECT(statement.problem.empty());
    }
    Statement plain(DataFile::Kind::Bank, 437);
    StatementReader::read(bytes, StatementReader::Format::Csv, plain);
    // Without rules the bytes are read as the tool's own CSV, so a stored day such as 31 February
    // must pass the check of the month's length.
    checkStatement(bytes, plain, true);

    ImportRules parsed;
    size_t line = 0;
    std::string why;
    if (ImportRules::parse(bytes, parsed, line, why)) {
        FUZZ_EXPECT(parsed.tolerance >= 0 && parsed.tolerance <= 31);
        for (const ImportRules::Rule& rule : parsed.rules) {
            FUZZ_EXPECT(!rule.pattern.empty() && (rule.code >= 0 || rule.setsText));
            // The result doesn't matter, only that matching ends without a crash. The text is cut
            // to 256 bytes to bound the work for each rule, and an empty input simply gives an
            // empty text.
            ImportRules::matches(rule.pattern, bytes.substr(0, 256));
        }
    } else {
        FUZZ_EXPECT(!why.empty() && line >= 1);
    }
    return 0;
}
