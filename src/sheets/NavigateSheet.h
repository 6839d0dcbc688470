#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "format/CodeNames.h"
#include "format/CompletionIndex.h"
#include "format/Entry.h"
#include "format/ExtensionRecord.h"
#include "format/PeriodTotal.h"
#include "format/SheetRecord.h"
#include "foundation/ObjLinkList.h"
#include "foundation/String.h"
#include "platform/KeyCodes.h"
#include "sheets/TypedInput.h"
#include "toolkit/Component.h"

class SheetObserver;
class SpreadSheet;

// Base of every account sheet. A sheet owns its entries, keeps them in ascending key order
// (the booking date, for the due dates the due date), shows them page by page in a 22-row grid
// with a running balance, turns an edited grid row back into an entry when the user leaves the
// row, and reads and writes its own record of the data file.
//
// Pages step by 21 entries, so consecutive pages share one row: the last row of a page is the
// first row of the next one.
class NavigateSheet : public Component {
public:
    // One element of the sort array: an entry and its numeric sort key.
    struct CrossRefEntry {
        Entry* entry;
        int32_t key;
    };

    static constexpr int16_t gridRows = 22;
    static constexpr int16_t pageStep = gridRows - 1;
    // The 16-bit entry count of the sheet record bounds what a sheet may hold.
    static constexpr int32_t maxEntries = SheetRecord::maxEntries;

    // The keys the sheets react to.
    enum Key : uint16_t {
        keyTab = KeyCode::kTab,
        keyEnter = KeyCode::kEnter,
        keyEscape = KeyCode::kEscape,
        keyShiftTab = KeyCode::kShiftTab,
        keyLeft = KeyCode::kLeft,
        keyRight = KeyCode::kRight,
        keyUp = KeyCode::kUp,
        keyDown = KeyCode::kDown,
        keyPgUp = KeyCode::kPgUp,
        keyPgDn = KeyCode::kPgDn,
    };

    NavigateSheet();
    ~NavigateSheet() override;

    // Component slots.
    int16_t keyTyped(uint16_t key) override;
    // A click on a cell moves the cursor there; a row being typed in is booked first, as a key
    // that leaves it would (a refused row keeps the cursor in the cell to correct).
    int16_t mouseClicked(MouseState* state) override;
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState* state) override;
    // The wheel over the grid pages as PgUp and PgDn do, a page a notch.
    int16_t mouseWheel(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    String getActionCommand() override;
    String getName() override;
    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;

    // The sheet's own operations; the base versions do nothing.
    virtual void pasteEntry(const Entry* entry);
    virtual void setEntryAt(int16_t index, String* texts);
    virtual void deleteCurrentEntry();
    virtual std::unique_ptr<Entry> copyCurrentEntry();
    // The printable text of the sheet. A std::string because a report of a full sheet is far
    // longer than a String can hold.
    virtual std::string reportText();
    virtual void getEntryAt(int16_t index, String* texts);
    // Writes the sheet record; 1 when the stream is good afterwards, else 0.
    virtual int16_t save(std::ostream& out);
    virtual void showAmounts();
    virtual void showFrom(int16_t index);
    virtual void restoreRow();
    virtual void backupRow();
    virtual void commitRow();
    virtual void showEntryInRow(int16_t index, int16_t row);
    // Replaces the entries by those of the sheet's record in the data file. -1 when the record
    // is missing or of another version, the nonzero stream state when its count could not be
    // read, else 0.
    virtual int16_t read(std::istream& in);
    // What the last read met: whether the record was found and read whole, how many entries
    // it gave, whether memory ran out. Empty (nothing found) before the first read.
    const SheetRecord::ReadReport& getReadReport() const { return readReport; }
    // A read that memory ran out of before it could say so itself: what the sheet holds is
    // not its whole record.
    void noteReadShortOfMemory();
    // Destroys the grid; the concrete sheets destroy their entries too.
    virtual int16_t freeMemory();
    // What the sheet keeps in the data file's extension record beyond its own record: put there
    // before each save (entry data keyed by getSheetId() and each entry's index in `entries`,
    // which is the order of the save) and taken back after each read. The base keeps nothing.
    virtual void saveExtensions(ExtensionRecord&) {}
    virtual void readExtensions(const ExtensionRecord&) {}
    // What the extension record keeps per entry by the entry's place in the sheet as saved:
    // the bank's reference of an imported entry, a cleared mark, a repeat rule. The sheet
    // keeps each with the entry itself, so that it stays with its entry through sorting,
    // inserts before it and edits of it, and goes with it when the entry is deleted. Written
    // into the record before each save (only where it differs from what the record holds, so
    // an untouched file keeps its bytes) and taken from it after each read.
    static constexpr std::array<uint16_t, 3> keptEntryTags = {ExtensionRecord::bankReferences,
                                                              ExtensionRecord::clearedMarks,
                                                              ExtensionRecord::repeatRules};
    void saveEntryData(ExtensionRecord& record) const;
    void readEntryData(const ExtensionRecord& record);
    // What is kept for one entry, one item per tag of keptEntryTags (none: nothing kept). The
    // undo history takes it with an entry it removes and gives it back when it puts the entry
    // back (replayStore), so that an undone delete or a redone import keeps its references.
    using KeptData = std::array<std::optional<std::string>, keptEntryTags.size()>;
    KeptData keptDataOf(const Entry* entry) const;
    // The reference of entry `index`; empty when it has none.
    std::string referenceAt(int32_t index) const;
    // The references of all entries that have one.
    std::vector<std::string> references() const;

    // Books entries read from a bank statement as one more set of entries, sorted in by date
    // (the order of the statement kept among entries of one date), each with its bank
    // reference (`references` in step with `imported`; empty: none). A row still being typed
    // is booked first; when it cannot be, or when the sheet has no room for all of them,
    // nothing is booked and -1 is answered. Otherwise answers how many were booked (all).
    // The observer is told of each entry and of the sort, as for typed rows.
    int32_t bookImported(std::vector<std::unique_ptr<Entry>> imported,
                         const std::vector<std::string>& references);

    // The names of the codes: shown in grey after a code's number where its cell has room,
    // and offered while a name is typed into the code cell (Tab, Right or Enter then put the
    // code's number there). Only sheets with a code column use them.
    void setCodeNames(const CodeNames& names);
    const CodeNames& getCodeNames() const { return codeNames; }

    // The code page the entries' texts are kept in (the data file's, which SheetBook sets; 0
    // for the screen's). The grid, the reports and the offers show them in the screen's page
    // (CodePage::current()), a letter it lacks as "?"; a typed text is kept in this page.
    void setTextPage(int page);
    int getTextPage() const;
    // A stored text as the screen shows it (the same bytes when the pages agree).
    String shownText(const String& stored) const;
    std::string shownText(std::string_view stored) const;
    // The text to keep for a description typed into a row whose cell showed `stored` (null:
    // a new row): `stored` itself while the cell still shows it, so that a text nobody
    // changed keeps its bytes (in a new row the same holds for the text of an offer taken),
    // else the typed text in the entries' page.
    String storedText(const String& typed, const String* stored) const;
    // Whether a typed character key can be kept in the entries' page. A letter that page
    // lacks is not typed, as a letter the screen lacks never is.
    bool takesKey(uint16_t key) const;

    // Allocates and fills the sort array; null when out of memory.
    CrossRefEntry* buildCrossRefEntries();
    // Sorts the array and the entries together, stably by key; returns the index at which the
    // entry that stood at `trackedIndex` now stands.
    int16_t sortEntries(CrossRefEntry* refs, int16_t count, int16_t trackedIndex);
    // Ends a sort: the array is no longer in use.
    void freeCrossRefEntries() { xref = nullptr; }
    // Chooses the page and grid row that show entry `index` and puts the grid's cursor there.
    void selectIndex(int16_t index);
    void clearRowsFrom(int16_t row);
    // Sum of the amounts of entries 0 to n (0 when n < 0).
    double sumAmounts(int32_t n);
    void showBalancesFromCurrentRow();
    // Appends one PeriodTotal per run of entries within the same period (1 day, 7 week,
    // 29/30/31 month, 365 year; any other length makes every entry a run of its own). The list
    // owns the totals afterwards.
    std::vector<PeriodTotal> periodTotals(int16_t periodDays) const;
    // The same appended to a list as heap copies, which the list owns afterwards.
    void periodTotals(ObjLinkList& list, int16_t periodDays);
    int16_t isModified() const { return modified; }
    // Where the sheet's diagnostics go (reading and writing its record, refused entries, short
    // memory, broken assertions); std::cerr unless set (the program's errors.log). The stream
    // must outlive the sheet's use; only the lines of its destruction go to std::cerr.
    void setDiagnostics(std::ostream& stream) { diagnostics = &stream; }
    // save clears the flag once the record is written to the stream; a caller whose file
    // then could not be stored sets it again, so that the changes are not taken as saved.
    void setModified(int16_t flag) { modified = flag; }

    // The observers told of every change to the entries, in the order they were added (the
    // recovery journal, the undo history). Not owned; adding one twice keeps it once. False
    // when there was no memory for it (a sheet has room for two without any).
    bool addObserver(SheetObserver* observer);
    void removeObserver(SheetObserver* observer);
    bool hasObserver(const SheetObserver* observer) const;
    // Replays one change an observer was told of, on the sheet as it stood before it: stores
    // `entry` at `index` (a new last entry when `appended`), removes entry `index`, sorts
    // for the entry at `index`, moves entry `from` to `to` (the ones between shifting by one
    // place), or puts the entries into `order` (the entry at i is the one that stood at
    // order[i]; every index once). False when the change does not fit the sheet.
    bool replayStore(int32_t index, bool appended, std::unique_ptr<Entry> entry,
                     const KeptData& kept = {});
    bool replayRemove(int32_t index);
    bool replaySort(int16_t trackedIndex);
    bool replayMove(int32_t from, int32_t to);
    bool replayReorder(const std::vector<int32_t>& order);
    // How the sort the observers were last told of (entriesSorted) changed the order: one
    // entry moved from `from` to `to` (order empty), or the whole sort ran and order[i] is the
    // index the entry now at i stood at before.
    struct SortChange {
        int32_t from = -1;
        int32_t to = -1;
        std::vector<int32_t> order;
    };
    const SortChange& lastSortChange() const { return sortChange; }
    // A new entry of the kind this sheet holds; null when out of memory.
    std::unique_ptr<Entry> makeEntry() const;

    // Changes made by a command rather than typed into the grid (paying a due entry, a mark
    // set in a dialog). A row still being typed must be booked before. Each sorts the entry in
    // by its key, marks the sheet modified, tells the observer and, for a grid sheet, shows
    // the page of the entry with the cursor on it.
    // One more entry: the index it stands at, -1 when the sheet refused it (full, or an
    // overlong text).
    int32_t addEntry(std::unique_ptr<Entry> entry);
    // Entry `index` replaced by `entry`: the index it stands at then, -1 when refused.
    int32_t replaceEntry(int32_t index, std::unique_ptr<Entry> entry);
    // Entry `index` removed; false when there is none.
    bool removeEntry(int32_t index);

    // Read access for the windows and the application.
    int16_t getSheetId() const { return sheetId; }
    int16_t getColumnCount() const { return columnCount; }
    int16_t entryCount() const { return static_cast<int16_t>(entries.size()); }
    const Entry* entryAt(int16_t index) const;
    // All entries in the sheet's order, for the import's duplicate check and the export.
    const std::vector<std::unique_ptr<Entry>>& getEntries() const { return entries; }
    SpreadSheet* getGrid() const { return grid.get(); }
    int16_t getTopIndex() const { return topIndex; }
    int16_t getCurrentRow() const { return currentRow; }
    int16_t isEditing() const { return editing; }
    // The entry whose description is offered to complete the one typed in the new row, -1
    // when none is. Tab or Right takes it (acceptOffer).
    int32_t getOffered() const { return offered; }
    // Completes the row from the offered entry: its description, and its code and amount
    // where those cells are still empty. False when nothing is offered.
    bool acceptOffer();
    int16_t isPaging() const { return paging; }
    // Whether the cells of `column` hold an amount that the user types (the calculator puts
    // its result there); the balance, codes and numbers do not count.
    bool isAmountColumn(int16_t column) const {
        return column >= 0 && column < 16 && ((amountColumns >> column) & 1U) != 0;
    }

    // Books the row typed but not left yet exactly as leaving it by Tab past its last cell
    // would: the same entry, place, cursor and balances. 1 when a row was booked, 0 when there
    // was none (or only an empty new row), -1 when the row was refused and stays as typed.
    int16_t commitPendingRow();
    // Gives the row being typed its cells back from before the edit (an existing entry) or
    // empties it (the new row); nothing is booked.
    void cancelPendingRow();
    // Told about every row (or paste) the sheet refuses: a cell that holds no valid value of
    // its column, or a new entry that a full sheet has no room for.
    void setRefusalListener(std::function<void(const InputRefusal&)> listener) {
        refusalListener = std::move(listener);
    }
    // Why the last row was refused; nothing refused when the last row was booked.
    const InputRefusal& lastRefusal() const { return refusal; }

protected:
    // Makes the 22-row grid of `columnCount` columns; -1 when it could not be made.
    int16_t createGrid();
    // Allocates the column-type array and fills it; false when out of memory.
    bool setColumnTypes(std::initializer_list<int16_t> types);
    // The grid sheets' common set-up: the grid, its place, headers (language slots) and widths.
    int16_t setUpGrid(const int16_t* headerSlots, const int16_t* widths);

    // Numeric sort key of an entry: yyyymmdd of its key date.
    virtual int32_t sortKey(const Entry& entry) const;
    static int32_t dateKey(const Date& date, const Entry& entry);

    // The balance version of showFrom, with the balance in `balanceColumn`.
    void showFromWithBalances(int16_t index);
    // Row mapping of the grid sheets (used by the balance version of showFrom and the
    // editing helpers below); the base has none. `shown` is the entry the row showed before it
    // was edited (null for the new row): a cell whose text is still the one shown for it keeps
    // the entry's value as stored. A cell that holds no valid value of its column fills
    // `refused` and gives no entry.
    virtual std::unique_ptr<Entry> entryFromRow(int16_t row, const Entry* shown,
                                                InputRefusal& refused);
    // Remembers why the row was refused and tells the listener.
    void refuse(const InputRefusal& why);
    virtual void fillRow(int16_t row, const Entry& entry);

    // Stores `entry` at `index`: an index beyond the last entry appends, otherwise the entry
    // there is replaced. Returns the index where it now stands, also kept in lastStoreIndex.
    // Refuses (with a line on the error stream, returning -1) an entry that the sheet record
    // could not hold: a 32,768th entry or an overlong description.
    int32_t storeEntryAt(int32_t index, std::unique_ptr<Entry> entry);
    // Removes and destroys entry `index`.
    void removeEntryAt(int32_t index);
    void destroyEntries();
    // Sorts all entries and returns the new index of the entry tracked at `trackedIndex`.
    int16_t sortAll(int16_t trackedIndex);
    // The usual case of sortAll after one row was edited: every other entry is in order, so
    // only the tracked one moves, found and moved on the kept keys without the sort array.
    // Returns its new index, or -1 when that case does not apply and the full sort is needed.
    int32_t moveTrackedIntoPlace(int32_t trackedIndex);
    // The new place of entry `t` when every other entry is in key order (keyAt(i) gives the
    // key of entry i), stable among equal keys; -1 when others are out of order too.
    template <class KeyAt>
    static int32_t stablePlaceOfTracked(int32_t count, int32_t t, KeyAt keyAt);
    // Moves entry `from` to `to`, the ones between shifting by one place, with their facts.
    void moveEntry(int32_t from, int32_t to);

    // Common parts of the grid sheets' operations.
    void abandonRow();
    void backupRowCommon();
    void restoreRowCommon();
    void deleteCurrentEntryCommon(int16_t cells);
    std::unique_ptr<Entry> copyCurrentEntryCommon();
    void pasteConverted(std::unique_ptr<Entry> entry);
    // PgUp and PgDn; an edited row is booked first. False when it was refused (no paging).
    bool pageKey(uint16_t key);
    // The cursor never rests below the first empty row after the entries.
    void keepCursorInReach();
    // The cursor goes to the grid's cell (row, column), booking the row being left.
    void clickCell(int16_t row, int16_t column);
    // The balance is not typed: movement steps over it.
    void stepOverBalance(uint16_t key);
    // Whether movement steps over the balance also while no row is edited (the cashbook); the
    // credit card and due dates let the cursor rest there then.
    virtual bool stepsOverBalanceAlways() const { return true; }
    // Books the edited row, which the user left for the row of entry index `target` (the
    // entry count or more: the empty row), and puts the cursor there, in `column`: on that
    // entry wherever the sort moved it, else on the first empty row after the entries.
    // 1 booked, 0 nothing to book, -1 refused (the row stays as typed, the cursor in it).
    int16_t bookEditedRow(int32_t target, int16_t column);
    // Where `entry` stands now, looked for near `near` first; the entry count when not found.
    int32_t indexOfEntry(const Entry* entry, int32_t near) const;
    // Cursor to entry `index` (or the empty row there), on the page shown when it is there.
    void placeCursorAt(int32_t index, int16_t column);
    // Shows the amount cells of `currentRow` after a commit that left the entry in place.
    virtual void showAmountCells(const Entry& entry);

    // The common reading steps, after the sheet has emptied itself.
    int16_t readRecord(std::istream& in, const SheetKindInfo& kind,
                       const SheetRecord::Messages& messages);
    // The whole reading of a grid sheet: empties the sheet, makes its grid again from the
    // header slots and widths, reads the record and shows the page of the last entry.
    int16_t readGridRecord(std::istream& in, const int16_t* headerSlots, const int16_t* widths,
                           const SheetKindInfo& kind, const SheetRecord::Messages& messages);
    // The grid sheets' freeMemory: the grid and every entry.
    int16_t freeGridAndEntries();
    // The common writing steps.
    int16_t saveRecord(std::ostream& out, const std::string& byteCountMessage);
    // Marks the balances from entry `index` on as out of date.
    void invalidateBalances(int32_t index);
    // Takes note of the key and amount of entry `index` after it was stored or changed, and of
    // all entries after a load or a full sort.
    void noteFacts(size_t index);
    // `noted`: the facts already hold those of every entry (only the room is then made).
    void noteAllFacts(bool noted = false);
    // The room kept for a sheet of `count` entries in the lists beside the entries.
    static size_t roomFor(size_t count);
    int32_t keyAt(size_t index) const;
    double amountAt(size_t index) const;

    // Name of the class for diagnostics ("Cashbook").
    virtual const char* className() const { return "NavigateSheet"; }

    int16_t sheetId = 0;
    int16_t version = 0;
    std::ostream* diagnostics;
    int16_t currentRow = 0;
    int16_t savedRow = 0;
    int16_t columnCount = 0;
    int16_t keyColumn = 0;
    int16_t balanceColumn = -1;
    std::unique_ptr<int16_t[]> columnTypes;
    // One bit per amount column (bit 0 for column 0).
    uint16_t amountColumns = 0;
    int16_t editing = 0;
    int16_t modified = 0;
    SheetRecord::ReadReport readReport;
    int16_t paging = 0;
    int16_t lastIndex = -1;
    String name;
    int16_t topIndex = 0;
    int16_t savedTopIndex = 0;
    double runningBalance = 0.0;
    double savedBalance = 0.0;
    // The sort array while a sort runs, null otherwise. It lives in xrefStore, whose room is
    // kept from one sort to the next so that a commit does not pay for fresh memory each time.
    CrossRefEntry* xref = nullptr;
    std::unique_ptr<SpreadSheet> grid;
    std::vector<std::unique_ptr<Entry>> entries;

    // The cells of a row set aside while paging, as typed, and the column of the cursor.
    std::vector<String> savedTexts;
    int16_t savedColumn = 0;
    // The column of the cell that made the last row be refused.
    int16_t refusedColumn = 0;
    InputRefusal refusal;
    std::function<void(const InputRefusal&)> refusalListener;
    // Where the last storeEntryAt put its entry; -1 when it refused it.
    int32_t lastStoreIndex = -1;

    // How completing a row treats a column: what was typed stays (dates, the balance), the
    // offered entry's text replaces it (the description), or, for any other group number,
    // the entry's texts fill the cells of the group when all of them are still empty. The base
    // keeps the date and balance columns, takes the text column and makes every other column
    // a group of its own.
    enum CompletionGroup : int16_t { keepTyped = 0, takeOffered = 1 };
    virtual int16_t completionGroup(int16_t column) const;
    // Takes the code names from the record (none without its section).
    void readCodeNames(const ExtensionRecord& record);
    // The column of the entries' codes, or -1 for a sheet without codes.
    virtual int16_t codeColumn() const { return -1; }

private:
    // A grid sheet shows entry `index` (or the empty row there) after a command changed it.
    void showCommandChange(int32_t index);

    // Offers the latest entry whose description starts with the text typed into the
    // description cell of the new row, after a character key; drops the offer otherwise.
    void updateOffer(uint16_t key);
    void dropOffer();
    int16_t descriptionColumn() const;
    // The names after the codes of the rows shown, and the name offered in the code cell
    // being typed.
    void showCodeNames();
    // The number of the code whose name is typed into the current code cell, put there in
    // place of the name; false when the cell holds no such name.
    bool takeCodeName();

    // After a key while paging: back to the page of the row set aside, with that row restored.
    void returnFromPaging();
    void returnToSavedCell();

    // balances[i] is the running balance after entry i, valid for i < balancesValid. Summing
    // in entry order keeps every figure identical to a sum from entry 0, without doing that
    // sum for every page shown.
    std::vector<double> balances;
    int32_t balancesValid = 0;
    std::vector<CrossRefEntry> xrefStore;
    // Whether the last sort changed the order of the entries at all.
    bool lastSortMoved = false;
    // The sort key, amount and date fields of each entry, side by side with `entries`.
    // Sorting, summing and the period totals read these instead of visiting every entry
    // object, which for a full sheet costs more than the work itself. Used only while it has one
    // element per entry.
    struct EntryFacts {
        int32_t key;
        double amount;
        uint64_t dateFields;  // PeriodTotal::fieldsOf the entry's date
    };
    std::vector<EntryFacts> facts;
    // Whether the key column holds dates, which give the sort keys; otherwise every key is 0.
    bool hasDateKeys() const;
    EntryFacts factsOf(const Entry& entry, bool dateKeys) const;
    std::vector<SheetObserver*> observers;
    SortChange sortChange;
    // The data of keptEntryTags, by the entry they belong to.
    std::array<std::unordered_map<const Entry*, std::string>, keptEntryTags.size()> entryData;
    // What replayStore gives the entry it stores, set while it stores it.
    const KeptData* replayKept = nullptr;
    void keepReplayed(const Entry* stored);
    std::unordered_map<const Entry*, std::string>& bankReferences() { return entryData[0]; }
    const std::unordered_map<const Entry*, std::string>& bankReferences() const {
        return entryData[0];
    }
    // The descriptions for completing a typed one, read again after the entries changed.
    CompletionIndex completion;
    int32_t offered = -1;
    int16_t offerRow = -1;
    int16_t offerColumn = -1;
    CodeNames codeNames;
    int textPage = 0;
    // The description of the last offer taken while the pages differ, as stored and as shown:
    // a new row whose text is still the one shown keeps the stored bytes.
    String offerStored;
    String offerShown;
};
