/*
 * Shared helpers for the import tests: they load files, turn rules text into ImportRules and
 * flatten a Statement into lines of text that a test can compare in one go. Failures while loading
 * or parsing are recorded as expectations inside the helpers, so a test calls them without checks
 * of its own.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DueDateEntry.h"
#include "foundation/CodePage.h"
#include "import/FieldText.h"
#include "import/ImportRules.h"
#include "import/Statement.h"

inline std::string fileBytes(const std::string& path) {
    // Binary mode keeps CRLF endings and code-page bytes as they are in the file.
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value; an
    // unreadable file fails the test and yields an empty string.
    EXPECT_TRUE(in.good()) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string testData(const std::string& name) {
    return fileBytes(std::string(VELLICOR_TEST_DATA) + "/" + name);
}

inline ImportRules rulesOf(const std::string& text) {
    ImportRules rules;
    size_t line = 0;
    std::string why;
    EXPECT_TRUE(ImportRules::parse(text, rules, line, why)) << line << ": " << why;
    return rules;
}

inline ImportRules exampleRules(const std::string& name) {
    return rulesOf(fileBytes(std::string(VELLICOR_SOURCE_DIR) + "/data/import-rules/" + name));
}

// One line per row, "LINE: DATE AMOUNT TEXT" (no TEXT when it is empty) (the text back in UTF-8)
// with " code N", " number N" and " ref R" where they are set; then "LINE refused: WHY" per refused
// row.
inline std::vector<std::string> described(const Statement& statement) {
    std::vector<std::string> lines;
    for (const Statement::Row& row : statement.rows) {
        const Entry& e = *row.entry;
        const String& d = e.getDescription();
        std::string line = std::to_string(row.line) + ": " + FieldText::isoDate(e.getDate()) + " " +
                           FieldText::amount(e.getAmount());
        if (d.length() > 0) {
            line +=
                " " + CodePage::toUtf8(statement.getPage(), std::string_view(d.data(), d.length()));
        }
        // Code 0 is left out, so it reads the same as an entry that has no code.
        if (const auto* cash = dynamic_cast<const CashEntry*>(&e); cash && cash->getCode()) {
            line += " code " + std::to_string(cash->getCode());
        }
        if (const auto* bank = dynamic_cast<const BankEntry*>(&e); bank && bank->getNumber()) {
            line += " number " + std::to_string(bank->getNumber());
        }
        if (!row.reference.empty()) line += " ref " + row.reference;
        lines.push_back(line);
    }
    for (const Statement::Refused& r : statement.refused) {
        lines.push_back(std::to_string(r.line) + " refused: " + r.why);
    }
    return lines;
}
