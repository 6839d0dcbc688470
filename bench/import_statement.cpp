// Importing a bank's statement of 10,000 rows (CSV in Windows-1250, read by a rules file) into
// a sheet: reading the rows, finding the ones the sheet already has, and booking the new ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchData.h"
#include "import/CsvImport.h"
#include "import/DuplicateCheck.h"
#include "import/ImportRules.h"
#include "import/StatementReader.h"

namespace {

constexpr int statementRows = 10000;

const ImportRules& czechRules() {
    static const ImportRules rules = [] {
        ImportRules r;
        size_t line = 0;
        std::string why;
        if (!ImportRules::parse("separator = ;\nencoding = windows-1250\nskip = 1\n"
                                "date-format = DD.MM.YYYY\ndecimal = ,\nthousands = space\n"
                                "date = 1\ntext = 2\namount = 3\nreference = 4\n"
                                "[rule]\ncolumn = 2\nmatch = *rent*\ncode = 7\n",
                                r, line, why)) {
            std::abort();
        }
        return r;
    }();
    return rules;
}

// The statement of the given entries, the bank's reference of each when `references`.
std::string statementOf(const std::vector<std::unique_ptr<Entry>>& entries, size_t from,
                        bool references) {
    std::string csv = "Datum;Popis;Částka;ID\r\n";
    for (size_t i = from; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        char line[160];
        std::snprintf(line, sizeof line, "%02d.%02d.%04d;", e.getDate().getDay(),
                      e.getDate().getMonth(), e.getDate().getYear());
        csv += line;
        csv.append(e.getDescription().data(), static_cast<size_t>(e.getDescription().length()));
        std::snprintf(line, sizeof line, ";%.2f;", e.getAmount());
        std::string amount = line;
        amount[amount.find('.')] = ',';
        csv += amount;
        if (references) csv += "5501" + std::to_string(i);
        csv += "\r\n";
    }
    return csv;
}

// A statement whose rows the full sheet already has (imported again): each is matched by date,
// amount and text among 32,767 entries.
void BM_ImportStatementAgainIntoFullSheet(benchmark::State& state) {
    const auto sheet = bench::makeEntries(DataFile::Kind::Cash, bench::fullSheet);
    const std::string csv = statementOf(sheet, sheet.size() - statementRows, false);
    size_t duplicates = 0;
    for (auto _ : state) {
        Statement statement(DataFile::Kind::Cash, 895, &czechRules());
        StatementReader::read(csv, StatementReader::guess(csv), statement);
        const auto verdicts = DuplicateCheck::classify(sheet, {}, statement.rows, 0);
        duplicates = static_cast<size_t>(
            std::count(verdicts.begin(), verdicts.end(), DuplicateCheck::Verdict::Duplicate));
        benchmark::DoNotOptimize(duplicates);
    }
    if (duplicates != statementRows) state.SkipWithError("not every row was found again");
}
BENCHMARK(BM_ImportStatementAgainIntoFullSheet)->Unit(benchmark::kMillisecond);

// 10,000 new rows with references into a sheet of 22,767 entries, which they fill: read,
// checked against the sheet and its references, booked in date order.
void BM_ImportNewRowsFillingTheSheet(benchmark::State& state) {
    const int kept = bench::fullSheet - statementRows;
    const auto all = bench::makeEntries(DataFile::Kind::Cash, bench::fullSheet);
    const std::string csv = statementOf(all, static_cast<size_t>(kept), true);
    std::vector<std::string> references;
    for (int i = 0; i < kept; ++i) references.push_back("4401" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        DataFile file;
        auto& sheet = file.sheet(DataFile::Kind::Cash).entries;
        for (int i = 0; i < kept; ++i) sheet.push_back(all[static_cast<size_t>(i)]->clone());
        state.ResumeTiming();
        Statement statement(DataFile::Kind::Cash, 895, &czechRules());
        StatementReader::read(csv, StatementReader::guess(csv), statement);
        const auto verdicts = DuplicateCheck::classify(sheet, references, statement.rows, 0);
        std::vector<std::unique_ptr<Entry>> fresh;
        for (size_t i = 0; i < verdicts.size(); ++i) {
            if (verdicts[i] == DuplicateCheck::Verdict::New) {
                fresh.push_back(std::move(statement.rows[i].entry));
            }
        }
        CsvImport::append(file, DataFile::Kind::Cash, std::move(fresh));
        if (sheet.size() != static_cast<size_t>(bench::fullSheet)) {
            state.SkipWithError("the new rows were not all booked");
        }
    }
}
BENCHMARK(BM_ImportNewRowsFillingTheSheet)->Unit(benchmark::kMillisecond);

}  // namespace
