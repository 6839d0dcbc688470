#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ExtensionRecord;

// The names of the cashbook's and the credit card's codes (0 to 255), each with whether it
// books income or expense, kept in the data file's extension record (section
// ExtensionRecord::codeNames). The names are UTF-8, whatever the screen's code page, so that
// the file reads the same in every language and an export can write them as they stand.
//
// Section bytes: version (16 bits, 1), then one item per named code: the code (8 bits), the
// kind (8 bits: 0 expense, 1 income), a 16-bit length L and L bytes of name. A code without a
// name has no item.
class CodeNames {
public:
    enum class Kind : uint8_t { Expense = 0, Income = 1 };
    struct Code {
        int code = 0;
        std::string name;
        Kind kind = Kind::Expense;
        bool operator==(const Code&) const = default;
    };
    static constexpr int codeCount = 256;
    // Bytes of UTF-8 a name keeps; a longer one is cut at a character's start.
    static constexpr std::size_t maxNameLength = 40;

    // Whether the code has a name (false for a number outside 0-255).
    bool has(int code) const;
    // The code's name, empty when it has none.
    const std::string& name(int code) const;
    bool isIncome(int code) const;
    Kind kind(int code) const;

    // Names (or renames) a code; an empty name (after trimming blanks) removes it. A number
    // outside 0-255 is ignored.
    void set(int code, std::string_view name, Kind kind);
    void remove(int code);
    bool empty() const;
    std::size_t size() const;
    // The named codes, by number.
    std::vector<Code> list() const;

    // The named codes whose name starts with `prefix` (capitals aside, ASCII letters), by
    // number: what the code cell offers while a name is typed into it.
    std::vector<Code> startingWith(std::string_view prefix) const;
    // The code of the name, capitals aside (ASCII letters), or -1 when none has it.
    int codeNamed(std::string_view name) const;

    std::string pack() const;
    // Reads the section's bytes; false (keeping the names read before the fault) when they
    // are not a whole table of a version this program reads.
    bool unpack(std::string_view bytes);

    // The table of the record's section (empty without one); false when the section does not
    // read whole (the names before the fault are kept).
    bool read(const ExtensionRecord& record);
    // Sets the record's section from the table (removes it when no code is named). False when
    // the record is of another version, which is kept unchanged.
    bool write(ExtensionRecord& record) const;

    bool operator==(const CodeNames&) const = default;

private:
    // The named codes by number; a table of only a few names stays small (every sheet with
    // codes keeps one).
    const Code* find(int code) const;
    std::vector<Code> codes;
};
