#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/DataFile.h"
#include "foundation/Date.h"

class ImportRules;

// What a reader made of a bank statement: the entries it could take, each with the line of the
// file it came from and the bank's reference when the file has one, and every row it refused
// with the reason. The entries are of the kind the chosen sheet holds, their texts in the
// sheet's code page.
class Statement {
public:
    struct Row {
        size_t line = 0;
        std::unique_ptr<Entry> entry;
        std::string reference;  // UTF-8; empty when the file gives none
    };
    struct Refused {
        size_t line = 0;
        std::string why;
    };
    // One transaction as a reader found it, before the rules and the code page.
    struct Source {
        size_t line = 0;
        Date date;
        double amount = 0.0;
        std::string text;       // UTF-8
        std::string reference;  // UTF-8
        int16_t number = 0;     // a cheque number (the bank sheet keeps it)
        // The row's fields in UTF-8, for rules that look at a column (CSV only).
        const std::vector<std::string>* columns = nullptr;
    };

    // The longest description a sheet keeps in memory, and the longest reference kept.
    static constexpr size_t maxText = 32766;
    static constexpr size_t maxReference = 255;

    Statement(DataFile::Kind kind, int page, const ImportRules* rules = nullptr)
        : kind(kind), page(page), rules(rules) {}

    DataFile::Kind getKind() const { return kind; }
    int getPage() const { return page; }
    const ImportRules* getRules() const { return rules; }

    // Applies the rules (code, text), converts the text to the code page and keeps the entry;
    // a text or reference that cannot be kept refuses the row instead. Out of memory throws
    // std::bad_alloc rather than keep a row without its text.
    void add(Source source);
    // Keeps the entry, or refuses the row when its amount does not fit the cells.
    void addEntry(size_t line, std::unique_ptr<Entry> entry, std::string reference = "");
    void refuse(size_t line, std::string why);

    // Whether an amount fits the cells; false with the reason, which names the limit.
    static bool amountFits(double amount, std::string& why);
    // Sets the description, throwing std::bad_alloc when the text found no memory (the String
    // would silently keep the empty text).
    static void setText(Entry& entry, const std::string& bytes);

    std::vector<Row> rows;
    std::vector<Refused> refused;
    // Set when the file as a whole cannot be read as the format (then there are no rows).
    std::string problem;
    // Set when a row was refused for a letter the statement's code page lacks and code page
    // 895 (Kamenicky, the page of Czech texts) has.
    bool czechLetters = false;

private:
    DataFile::Kind kind;
    int page;
    const ImportRules* rules;
};
