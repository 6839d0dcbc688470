#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "format/FileLock.h"
#include "sheets/DocumentJournal.h"

class DocumentHost;
class QuestionBox;
class SheetBook;
class String;

// What the program does with the document's recovery journal: it starts one for every
// document read or saved, syncs it before each input event, offers a journal found beside a
// file that is opened (or, at start, the newest one in the folder) and restores it on the
// user's word, and removes it when the document's changes are saved or given up.
//
// A journal has one writer: the program holds a lock of the journal's own (FileLock on
// ".NAME.writer", that is "..NAME.writer.lock") while it journals there. A journal another
// running program writes, or one of a file another program holds, is never offered, set
// aside or started afresh; the document is then not journaled, and the user is told so.
class Recovery {
public:
    // `openFile` opens a data file as the Open command does (and so calls afterRead).
    Recovery(SheetBook& book, DocumentHost& host, std::function<void(const String&)> openFile);
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    // At start: the unnamed document's journal, else the newest journal in the program's
    // folder, is offered (one whose data file is gone is told of); otherwise the unnamed
    // document is watched.
    void atStart();
    // The document was just read from `dataFile`: a journal beside it is offered (restored at
    // once when the start offer was answered for it), else a fresh one is begun.
    void afterRead(const std::string& dataFile);
    // The document was saved as `dataFile`: its journal starts afresh, a copy set aside goes.
    void afterSave(const std::string& dataFile);
    // The document was made afresh (New): its journal is begun for the unnamed document.
    void afterReset();
    // The user gave up the document's changes, or they are saved and the program ends.
    void discard();
    // Before the next input event: everything journaled is put on disk.
    void sync();

    DocumentJournal& getJournal() { return journal; }
    QuestionBox* getQuestion() const { return question; }

    // The question's text: "[NAME - ]Unsaved changes: N, from HH:MM DD.MM.YYYY" (local time).
    static std::string offerText(const std::string& dataFile, const DocumentJournal::Offer& offer);

private:
    void offer(const std::string& dataFile, bool atStart);
    void answered();
    // Takes the journal of `dataFile` and watches the document. Not when another running
    // program writes it, nor over changes of it that are still to be offered (Cancel): then
    // nothing is journaled and the user is told. Changes of another version of the file go
    // aside first.
    void beginJournal(const std::string& dataFile);
    // The journal `o` of another version of `dataFile` is of the version a save replaced
    // (kept as the backup) after its last change: the file holds its changes.
    static bool savedOver(const std::string& dataFile, const DocumentJournal::Offer& o);
    // Another running program writes the journal of `dataFile` or holds the file.
    bool writtenElsewhere(const std::string& dataFile) const;
    // What the journal's writer locks (FileLock::lockPathFor gives the lock file).
    static std::string writerPathFor(const std::string& dataFile);
    // A notice of its own text.
    void tell(const String& text);
    // The two texts in one line, and `nextLine` (a file's name, say) under them.
    void notice(int16_t firstSlot, int16_t secondSlot, const std::string& nextLine = "");
    // A journal of another version of the file goes aside under a name of its own, which the
    // notice then tells; "" when it could not be moved (errors.log says why).
    static std::string setAside(const std::string& dataFile);

    SheetBook& book;
    DocumentHost& host;
    std::function<void(const String&)> openFile;
    DocumentJournal journal;
    QuestionBox* question = nullptr;
    // The data file the question is about, and whether it was asked at start (then the file
    // still has to be opened).
    std::string asked;
    bool askedAtStart = false;
    // The start offer was answered with Restore for this file: restore when it is read.
    std::string restoreOnRead;
    bool restoreOnReadSet = false;
    bool failureTold = false;
    // The journal this program writes, and the one its question is about.
    FileLock writer;
    FileLock askedWriter;
    // The document's journal was begun here (so it is this program's to remove).
    bool journaling = false;
};
