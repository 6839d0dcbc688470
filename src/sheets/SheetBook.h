#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "format/ExtensionRecord.h"
#include "format/SheetKinds.h"
#include "sheets/UndoHistory.h"

class BankAccount;
class Cashbook;
class CreditCard;
class DueDate;
class NavigateSheet;

// The document: the sheets of one data file, one of each kind of SheetKinds::table and kept in
// its order (the order of the file), and the file's extension record. It reads and saves the
// records that follow the file's identifier, answers whether anything changed since the last
// read or save, and books the rows typed but not left yet.
//
// The sheets are made from the table below, one row per kind (the sheet class that shows it
// and the line that says it could not be made), listed in the order in which the program makes
// them at its start. Adding a sheet kind: its row in SheetKinds::table, its sheet class, and its
// row here; a kind missing here, or listed twice, does not compile.
class SheetBook {
public:
    struct SheetMaker {
        SheetKind kind;
        // The sheet, or null when there was no memory for it.
        std::unique_ptr<NavigateSheet> (*make)();
        // The diagnostic line written when it could not be made.
        const char* insufficientMemory;
    };
    static const std::array<SheetMaker, SheetKinds::count> makers;

    SheetBook();
    ~SheetBook();
    SheetBook(const SheetBook&) = delete;
    SheetBook& operator=(const SheetBook&) = delete;

    // Makes every sheet afresh, empty and unmodified, and empties the extension record and
    // the undo history, which watches the new sheets.
    // 0 on success; 1 as soon as a sheet could not be made (its line is written; the sheets
    // made so far stay, for destroy).
    int16_t create();
    // Destroys every sheet that exists.
    void destroy();
    // Every sheet exists.
    bool complete() const;

    // The sheet of a kind, or null when it was not made.
    NavigateSheet* sheet(SheetKind kind) const { return sheets[SheetKinds::indexOf(kind)].get(); }
    // The sheet at a place in the file order (0 .. count - 1).
    NavigateSheet* sheetAt(std::size_t index) const { return sheets[index].get(); }
    static constexpr std::size_t count = SheetKinds::count;

    BankAccount* bankAccount() const;
    Cashbook* cashbook() const;
    CreditCard* creditCard() const;
    DueDate* dueDate() const;

    // Reads the records that follow the identifier (the stream is positioned behind it) and
    // empties the undo history: each
    // sheet searches its own record from the start, with a cleared stream state, so one
    // sheet's failure does not stop the others; then the extension record, and each sheet
    // takes back what it keeps there. Problems of the extension record are written as lines.
    // Memory running out in a sheet's read ends that sheet's read only, as its report says
    // (NavigateSheet::getReadReport).
    void read(std::istream& in);
    // Writes every sheet's record in file order, then the extension record when it holds
    // anything. 1 when every sheet wrote its record and the stream is good, else 0.
    int16_t save(std::ostream& out);

    // 1 when a sheet was changed since it was read or saved.
    int16_t isModified() const;
    // Marks every sheet modified (1) or saved (0).
    void setModified(int16_t flag);

    // Books each row typed but not left yet in a sheet's grid, shown or not, as leaving it
    // would. True when a row was booked. A row that cannot be booked (a cell without a valid
    // value) stops there: refusedSheet names its sheet until the next call, else null.
    bool bookPendingRows();
    NavigateSheet* refusedSheet() const { return refused; }

    // Where the diagnostics of making, reading and saving the sheets go (the design's lines,
    // meant for errors.log); std::cerr unless set. It holds for the sheets made afterwards
    // too. The stream must outlive the book's reads and saves.
    void setDiagnostics(std::ostream& stream);

    // The extension record as the next save would write it, with what the sheets keep per
    // entry put in; the book's own record is left as it is.
    ExtensionRecord extensionsAsSaved() const;

    // What the file keeps beyond the sheets' records; save writes it as it stands.
    ExtensionRecord& extensions() { return extensionRecord; }
    const ExtensionRecord& extensions() const { return extensionRecord; }

    // What Undo and Redo take back and make again (see UndoHistory).
    UndoHistory& history() { return undoHistory; }
    const UndoHistory& history() const { return undoHistory; }

    // The code page the entries' texts are kept in: the one the file records (437 when it
    // records none), or the screen's (CodePage::current()) for a new document and for texts
    // that read the same in every page. The sheets show them in the screen's page.
    int codePage() const;
    // The file as read does not say that page: the screen's page of a new document, or of
    // texts that read the same in both pages, is not the one the file records (437 for none).
    bool codePageUnsaid() const;
    // The texts are in `page` from now on (a journal's restore says it); 0 or an unknown page
    // changes nothing.
    void takeCodePage(int page);

private:
    // Chooses the page of the texts just read and tells the sheets.
    void chooseTextPage();
    // Every text reads the same in either page.
    bool textsSamePerPage() const;
    // Makes the record say the page of the texts where they need it, and say nothing untrue.
    void recordCodePage(ExtensionRecord& record) const;
    // 0: the screen's page.
    int textPage = 0;
    std::array<std::unique_ptr<NavigateSheet>, count> sheets;
    ExtensionRecord extensionRecord;
    NavigateSheet* refused = nullptr;
    std::ostream* diagnostics;
    // After the sheets: it is destroyed first and leaves them unwatched.
    UndoHistory undoHistory{*this};
};
