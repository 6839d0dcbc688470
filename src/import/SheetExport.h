#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/DataFile.h"

class ExtensionRecord;

// The exports of a document: JSON (all sheets or one, with the problems its file had), CSV
// (one sheet, the columns the import reads) and a ledger journal. The tool writes them from a
// loaded data file, the program from the sheets it shows; both go through the one Source
// below, so the same entries give the same bytes.
class SheetExport {
public:
    enum class Format { Json, Csv, Ledger };

    // One sheet as the export sees it: whether the file had its record (and its version) and
    // the entries in the order of the sheet.
    struct Sheet {
        bool found = false;
        int16_t version = 0;
        std::vector<const Entry*> entries;
    };
    // What an export is written from. The entries and the extension record stay owned by the
    // caller and must outlive the export.
    struct Source {
        std::array<Sheet, SheetKinds::count> sheets{};  // by SheetKinds::indexOf
        const ExtensionRecord* extensions = nullptr;    // null: the file keeps nothing more
        std::vector<std::string> problems;              // what reading the file met

        Sheet& sheet(DataFile::Kind kind) { return sheets[SheetKinds::indexOf(kind)]; }
        const Sheet& sheet(DataFile::Kind kind) const { return sheets[SheetKinds::indexOf(kind)]; }
    };

    // The sheets, extension record and problems of a loaded file.
    static Source of(const DataFile& file);

    static std::optional<Format> formatNamed(std::string_view name);
    static const char* name(Format format);
    // The export in `format` of the sheets `kinds`, in that order (CSV: the first only).
    static std::string write(Format format, const Source& source,
                             const std::vector<DataFile::Kind>& kinds, int page);

    // A reader that takes an export as it is made (standard output): the text's pieces in
    // turn, each of about `pieceSize` bytes. Answering false stops the export there (the
    // reader has gone or cannot take more).
    using Pieces = std::function<bool(std::string_view piece)>;
    static constexpr size_t pieceSize = 256 * 1024;
    // The same bytes as `write`, handed to `to` piece by piece instead of held whole. False
    // when `to` stopped the export; what it took until then is the text's beginning.
    static bool write(Format format, const Source& source, const std::vector<DataFile::Kind>& kinds,
                      int page, const Pieces& to);

    // The CSV header of a sheet kind ("date,number,text,withdrawal,deposit" for the bank).
    static std::vector<std::string> csvColumns(DataFile::Kind kind);

    // `kinds` chooses the sheets and their order; descriptions are decoded from `page`.
    static std::string json(const Source& source, const std::vector<DataFile::Kind>& kinds,
                            int page);
    static std::string csv(const Source& source, DataFile::Kind kind, int page);
    // A date that is not on the calendar (31.2.2003) is booked on the nearest date ledger reads
    // (2003/02/28) with the stored date as the transaction's tag "; recorded: 31.2.2003".
    // Each cashbook and credit card entry whose code has a name (the extension record's code
    // table) is booked against an account of that name, under Income or Expenses as the code
    // says; any other entry against Income:Unknown (a positive amount) or Expenses:Unknown.
    static std::string ledger(const Source& source, const std::vector<DataFile::Kind>& kinds,
                              int page);

    // The same from a loaded data file.
    static std::string json(const DataFile& file, const std::vector<DataFile::Kind>& kinds,
                            int page) {
        return json(of(file), kinds, page);
    }
    static std::string csv(const DataFile& file, DataFile::Kind kind, int page) {
        return csv(of(file), kind, page);
    }
    static std::string ledger(const DataFile& file, const std::vector<DataFile::Kind>& kinds,
                              int page) {
        return ledger(of(file), kinds, page);
    }

    // An export written over a data file would lose it: the input itself (under any of its
    // names; `input` may be empty), a file that starts with a data file's identifier, or any
    // .vcd (or .vcd~) name.
    static bool isDataFileOutput(const std::string& output, const std::string& input);

    // The ledger account of a sheet's postings ("Assets:Bank", "Assets:Cash",
    // "Liabilities:CreditCard"); the due-date sheet has none.
    static const char* ledgerAccount(DataFile::Kind kind);
    // The account a code's name stands for under Income or Expenses: blanks and line breaks
    // become single blanks (two blanks would end the account for ledger), the brackets that
    // would make a virtual posting become hyphens; "Unknown" when nothing is left.
    static std::string codeAccount(std::string_view name);

private:
    // The text under way: the whole export, or the current piece when it goes to `to`.
    struct Text {
        std::string out;
        const Pieces* to = nullptr;
        bool stopped = false;

        // Room for `size` characters beside the text, in which a part of it is made before it
        // is appended (the same room each time; it grows only for a larger part).
        char* room(size_t size);
        // After each entry: a full piece goes to the reader. False once the reader stopped.
        bool pieceDone();
        // The rest to the reader; false when it stopped the export.
        bool finish();

    private:
        void pass();
        std::string scratch;
    };
    static void writeFormat(Text& text, Format format, const Source& source,
                            const std::vector<DataFile::Kind>& kinds, int page);
    static void writeJson(Text& text, const Source& source,
                          const std::vector<DataFile::Kind>& kinds, int page);
    static void writeCsv(Text& text, const Source& source, DataFile::Kind kind, int page);
    static void writeLedger(Text& text, const Source& source,
                            const std::vector<DataFile::Kind>& kinds, int page);
};
