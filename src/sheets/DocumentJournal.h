#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/RecoveryJournal.h"
#include "sheets/SheetObserver.h"
#include "sheets/UndoHistory.h"

class SheetBook;

// Keeps a document's recovery journal in step with its sheets: every entry stored, removed or
// moved by a sort is appended as it happens, and sync() puts it on disk before the program
// takes the next key. After a crash the journal restores the document: the data file as it
// was read or saved, then every change of the journal, replayed in order.
class DocumentJournal : public SheetObserver, public UndoHistory::StepListener {
public:
    // What the records of the journal say was done.
    // Moved keeps the place moved to in its bytes (4 bytes, least significant first);
    // Reordered keeps the order, each index in 4 bytes the same way.
    enum Change : uint8_t {
        Stored = 1,
        Appended = 2,
        Removed = 3,
        Sorted = 4,
        Moved = 5,
        Reordered = 6,
        // A store that keeps the entry's marks too: 4 bytes the length of the entry's record,
        // the record, then items of 1 byte whose (1 kept by the sheet with the entry, 2 the
        // entry's own mark), 2 bytes tag, 4 bytes length, the bytes.
        StoredMarked = 7,
        AppendedMarked = 8,
        // A section of the extension record the program changed outside the entries: the index
        // is its tag, the bytes 1 byte (0 removed, 1 set) and the section's bytes.
        SectionChanged = 9
    };

    // A step of several changes (one undo step: an import, a payment, the Undo of such a step)
    // is written between two marks, so that a journal cut in the middle of it (a crash while
    // it was written) restores none of it. A single change goes in without marks, as always.
    // A mark is a SectionChanged record that removes the section of tag 0, which no data file
    // holds: a program that does not know the marks applies it as the nothing it is.
    static constexpr int32_t stepMarkTag = 0;
    enum StepMark : uint8_t { stepOpens = 1, stepCloses = 2 };
    static bool isStepMark(const RecoveryJournal::Record& record);
    // How many of `records` a restore applies: all of them but a step at the end whose closing
    // mark is missing. `cut` tells whether such a step was left out.
    static size_t wholeSteps(const std::vector<RecoveryJournal::Record>& records, bool& cut);

    // A journal found beside a data file (or for the unnamed document).
    struct Offer {
        bool found = false;
        std::string path;
        int32_t changes = 0;  // the changes the user made (a sort or move counts with its cause)
        int64_t from = 0;     // time of the first change, 0 when it holds none
        int64_t to = 0;       // time of the last one
        // It was started for the data file as it is now: same size, time, file. A journal of
        // another version of the file is never applied.
        bool belongs = false;
        // A step of several changes at its end was not written whole and is left out.
        bool cut = false;
    };

    explicit DocumentJournal(SheetBook& book);
    ~DocumentJournal() override;
    DocumentJournal(const DocumentJournal&) = delete;
    DocumentJournal& operator=(const DocumentJournal&) = delete;

    // Starts an empty journal for the document as it was just read from `dataFile` (or saved
    // to it; "" for the unnamed document) and watches its sheets. The journal file is made at
    // the first change, so a document nobody changes leaves none behind.
    void begin(const std::string& dataFile);
    // Stops watching; the journal file is deleted when `removeFile`, else left as it is.
    void end(bool removeFile);
    // Puts what was appended on disk. 0, or the errno (the journal is closed then).
    int sync();
    // Watching the sheets (a journal that failed stops watching).
    bool isWatching() const { return watching; }
    bool hasUnsynced() const { return holding || journal.hasUnsynced(); }
    // The journal file is made and every change so far went into it.
    bool isOpen() const { return journal.isOpen(); }
    int32_t recordCount() const { return journal.recordCount(); }
    // The errno of the last failure of the journal, 0 when none.
    int lastError() const { return error; }
    // Where the journal of the watched document goes (made there at its first change).
    const std::string& path() const { return journalPath; }

    // The journal beside `dataFile` ("" for the unnamed document), if any has changes.
    static Offer find(const std::string& dataFile);
    // Replays the journal of `dataFile` onto the document just read from it, then starts the
    // journal afresh holding the same changes, so that a second crash still finds them.
    // Returns the number of changes applied, -1 when the journal does not belong to the file
    // or a change does not fit the document (the document is then as read, and the journal
    // file is left alone).
    int restore(const std::string& dataFile);
    // Keeps a journal the user did not restore as NAME~ beside it until the next save, and
    // removes that copy.
    static void keepAsCopy(const std::string& dataFile);
    static void removeCopy(const std::string& dataFile);
    static std::string copyPathFor(const std::string& dataFile);
    // Keeps the journal of `dataFile`, one of another version of the file that is never
    // applied, under a name of its own beside it that no save removes and no later journal
    // takes: ".NAME.journal-YYYYMMDD-HHMMSS", the local time of its last change ("-2", "-3"...
    // follow when that is taken). The name it got, "" when it could not be moved.
    static std::string setAside(const std::string& dataFile);

    // SheetObserver
    void entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) override;
    void entryRemoved(NavigateSheet& sheet, int32_t index, const Entry& removed) override;
    void entriesSorted(NavigateSheet& sheet, int16_t trackedIndex) override;
    void entryMoved(NavigateSheet& sheet, int32_t from, int32_t to) override;
    void entriesReordered(NavigateSheet& sheet, const std::vector<int32_t>& order) override;

    // The document's extension record changed its section `tag` (the code names, say): the
    // section as it is now goes into the journal.
    void sectionChanged(uint16_t tag);

    // UndoHistory::StepListener: the changes between them are one step.
    void stepBegins() override;
    void stepEnds() override;

private:
    void watch(bool on);
    void failed(int err);
    void record(Change change, const NavigateSheet& sheet, int32_t index, const std::string& bytes);
    // Writes one change, or holds it while it is the only one of the open step. 0 or the errno.
    int write(Change change, uint16_t sheet, int32_t index, std::string bytes);
    int append(uint8_t kind, uint16_t sheet, int32_t index, std::string_view bytes);
    int appendMark(StepMark mark);
    // Writes the change held back, after the step's opening mark (a step of one change whose
    // end is not yet known must be on disk when the journal is synced).
    int writeHeld();
    // The step ends: the change held back goes in alone, a marked step gets its closing mark.
    void closeStep();
    // Makes the journal file at the first change. When the data file does not say the code page
    // the document's texts are typed in (a new document, texts that read the same in both
    // pages), the journal says it first, as a codePage section, so that a restore under
    // another language reads the changes' texts right. 0 or the errno.
    int startFile();
    bool apply(const RecoveryJournal::Record& record);
    bool applyStore(NavigateSheet& sheet, const RecoveryJournal::Record& record);
    bool applySection(const RecoveryJournal::Record& record);

    SheetBook& book;
    RecoveryJournal journal;
    int error = 0;
    bool watching = false;
    // Where the journal goes and which file it belongs to, until its first change makes it.
    std::string journalPath;
    RecoveryJournal::Identity identity;
    // A step of the undo history is open; its first change is held back until a second one
    // comes (then both go in after the opening mark) or the step ends (then it goes in alone).
    bool inStep = false;
    bool stepMarked = false;
    bool holding = false;
    RecoveryJournal::Record held;
};
