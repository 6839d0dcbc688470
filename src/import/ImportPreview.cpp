/*
 * Runs a statement through the reader and the duplicate check and answers questions about the
 * result. run() fills statement and then verdicts, in which verdicts[i] belongs to
 * statement.rows[i]; items() and takeNew() rely on that pairing. takeNew() moves entries out and
 * leaves their rows with a null entry, so whatever still needs those entries, such as rowText(),
 * has to come before it.
 */
#include "import/ImportPreview.h"

#include <algorithm>

#include "import/CodePageText.h"
#include "import/FieldText.h"
#include "import/ImportRules.h"

ImportPreview::ImportPreview(DataFile::Kind kind, int page, const ImportRules* rules)
    : statement(kind, page, rules) {}

void ImportPreview::run(std::string_view bytes, StatementReader::Format chosen,
                        const std::vector<std::unique_ptr<Entry>>& sheet,
                        const std::vector<std::string>& references) {
    format = chosen;
    StatementReader::read(bytes, chosen, statement);
    const ImportRules* rules = statement.getRules();
    verdicts =
        DuplicateCheck::classify(sheet, references, statement.rows, rules ? rules->tolerance : 0);
}

size_t ImportPreview::newRows() const {
    return static_cast<size_t>(
        std::count(verdicts.begin(), verdicts.end(), DuplicateCheck::Verdict::New));
}

bool ImportPreview::refusesAll() const {
    return format == StatementReader::Format::Csv && !statement.getRules() &&
           !statement.refused.empty();
}

std::vector<ImportPreview::Item> ImportPreview::items() const {
    std::vector<Item> listed;
    listed.reserve(statement.rows.size() + statement.refused.size());
    for (size_t i = 0; i < statement.rows.size(); ++i) {
        // A row without a verdict, as before the duplicate check has run, is listed as new.
        const bool isNew = i >= verdicts.size() || verdicts[i] == DuplicateCheck::Verdict::New;
        listed.push_back({statement.rows[i].line, isNew ? Status::New : Status::Duplicate, i});
    }
    for (size_t i = 0; i < statement.refused.size(); ++i) {
        listed.push_back({statement.refused[i].line, Status::Refused, i});
    }
    // Rows go in ahead of refused lines, and the stable sort keeps them so where both have the
    // same line number.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Item& a, const Item& b) { return a.line < b.line; });
    return listed;
}

void ImportPreview::takeNew(std::vector<std::unique_ptr<Entry>>& entries,
                            std::vector<std::string>& references) {
    for (size_t i = 0; i < statement.rows.size() && i < verdicts.size(); ++i) {
        // The null test lets a second call pass over rows whose entries are already gone, so
        // nothing is handed out twice.
        if (verdicts[i] != DuplicateCheck::Verdict::New || !statement.rows[i].entry) continue;
        entries.push_back(std::move(statement.rows[i].entry));
        references.push_back(statement.rows[i].reference);
    }
}

std::string ImportPreview::rowText(const Statement::Row& row, int page) {
    const String& text = row.entry->getDescription();
    std::string shown =
        FieldText::isoDate(row.entry->getDate()) + " " + FieldText::amount(row.entry->getAmount()) +
        " \"" + CodePageText::toUtf8(std::string_view(text.data(), text.length()), page) + "\"";
    if (!row.reference.empty()) shown += " (reference " + row.reference + ")";
    return shown;
}
