#include "app/Recovery.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "format/AtomicFile.h"
#include "services/LanguageTable.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"
#include "windows/DocumentHost.h"
#include "windows/NoticeBox.h"
#include "windows/QuestionBox.h"
#include "windows/WindowAction.h"

namespace {

const char* const kJournalEnding = ".journal";
const char* const kProgramName = "vellicor";

// The data files of the folder's journals: ".NAME.journal" for a file NAME, there or not.
std::vector<std::string> journaledFiles() {
    std::vector<std::string> files;
    // Closed however the listing ends, running out of memory for a name included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (!dir) return files;
    const std::string ending(kJournalEnding);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.size() <= 1 + ending.size() || name[0] != '.' ||
            name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        const std::string file = name.substr(1, name.size() - 1 - ending.size());
        // A plain file, or one that is gone; the unnamed document's journal has no file.
        struct stat st {};
        const bool there = ::stat(file.c_str(), &st) == 0;
        if (there ? S_ISREG(st.st_mode) : file != "unnamed") files.push_back(file);
    }
    return files;
}

// Shows every sheet's last page again after entries changed under it.
void showLastPages(SheetBook& book) {
    for (size_t i = 0; i < SheetBook::count; ++i) {
        NavigateSheet* sheet = book.sheetAt(i);
        if (!sheet || !sheet->getGrid()) continue;
        sheet->selectIndex(sheet->entryCount());
        sheet->showFrom(sheet->getTopIndex());
    }
}

}  // namespace

Recovery::Recovery(SheetBook& document, DocumentHost& documentHost,
                   std::function<void(const String&)> open)
    : book(document), host(documentHost), openFile(std::move(open)), journal(document) {}

std::string Recovery::offerText(const std::string& dataFile, const DocumentJournal::Offer& o) {
    std::string text;
    if (!dataFile.empty()) text = dataFile + " - ";
    text += languageText(TextSlot::kUnsavedChanges);
    text += std::to_string(o.changes);
    text += languageText(TextSlot::kChangesFrom);
    const std::time_t when = static_cast<std::time_t>(o.from);
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&when, &local)) std::strftime(stamp, sizeof stamp, "%H:%M %d.%m.%Y", &local);
    return text + stamp;
}

void Recovery::atStart() {
    if (DocumentJournal::find("").found && !writtenElsewhere("")) {
        offer("", true);
        return;
    }
    beginJournal("");
    // A file that was being changed when the program ended without a word: the newest.
    std::string newest;
    DocumentJournal::Offer newestOffer;
    for (const std::string& file : journaledFiles()) {
        const DocumentJournal::Offer o = DocumentJournal::find(file);
        if (o.found && (newest.empty() || o.to > newestOffer.to) && !writtenElsewhere(file)) {
            newest = file;
            newestOffer = o;
        }
    }
    if (newest.empty()) return;
    struct stat st {};
    if (::stat(newest.c_str(), &st) == 0) {
        offer(newest, true);
        return;
    }
    // Its file was renamed, moved or deleted: the changes cannot go onto it, but they are
    // not kept from the user either. The journal stays for the file's return.
    std::cerr << "Recovery::atStart(): " << newestOffer.path << " holds unsaved changes of "
              << newest << ", which is not there; left as it is" << std::endl;
    String text(offerText(newest, newestOffer).c_str());
    text.concat("\n");
    text.concat(newestOffer.path.c_str());
    tell(text);
}

void Recovery::afterRead(const std::string& dataFile) {
    if (restoreOnReadSet && restoreOnRead == dataFile && !writtenElsewhere(dataFile)) {
        restoreOnReadSet = false;
        asked = dataFile;
        askedAtStart = false;
        journal.end(false);
        writer.acquire(writerPathFor(dataFile), kProgramName);
        journaling = true;
        const int restored = journal.restore(dataFile);
        if (restored < 0) {
            const std::string kept = setAside(dataFile);
            beginJournal(dataFile);
            notice(TextSlot::kOtherVersionSetAside, TextSlot::kOtherVersionSetAsideEnd, kept);
        }
        // The restored document is where Undo starts, as after any Open.
        book.history().clear();
        showLastPages(book);
        host.requestRepaint();
        return;
    }
    restoreOnReadSet = false;
    offer(dataFile, false);
}

void Recovery::afterSave(const std::string& dataFile) {
    // What was journaled so far is in the file now (under its old name after a Save as).
    journal.end(journaling);
    journaling = false;
    beginJournal(dataFile);
    DocumentJournal::removeCopy(dataFile);
}

void Recovery::afterReset() {
    beginJournal("");
}

void Recovery::discard() {
    journal.end(journaling);
    journaling = false;
    writer.release();
}

std::string Recovery::writerPathFor(const std::string& dataFile) {
    std::string path = RecoveryJournal::pathFor(dataFile);
    const std::string ending(kJournalEnding);
    if (path.size() > ending.size() &&
        path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
        path.resize(path.size() - ending.size());
    return path + ".writer";
}

bool Recovery::savedOver(const std::string& dataFile, const DocumentJournal::Offer& o) {
    // A save keeps the file it replaced as its backup, the same file under another name: a
    // journal of that file whose last change came before the save was saved with it.
    const RecoveryJournal::Identity backup =
        RecoveryJournal::identityOf(AtomicFile::backupPathFor(dataFile));
    const RecoveryJournal::Identity now = RecoveryJournal::identityOf(dataFile);
    return !backup.none() && RecoveryJournal::read(o.path).identity == backup &&
           now.mtimeSeconds >= o.to;
}

bool Recovery::writtenElsewhere(const std::string& dataFile) const {
    const std::string writerPath = writerPathFor(dataFile);
    if (writer.held() && writer.dataPath() == writerPath) return false;
    if (askedWriter.held() && askedWriter.dataPath() == writerPath) return false;
    FileLock probe;
    if (probe.acquire(writerPath, kProgramName) == FileLock::State::Busy &&
        !probe.holder().isThisProcess())
        return true;
    if (dataFile.empty()) return false;
    // A program that holds the file journals its changes (one from before the journal had a
    // writer's lock too).
    return probe.acquire(dataFile, kProgramName) == FileLock::State::Busy &&
           !probe.holder().isThisProcess();
}

void Recovery::beginJournal(const std::string& dataFile) {
    journal.end(false);
    journaling = false;
    writer.release();
    const char* why = nullptr;
    const DocumentJournal::Offer pending = DocumentJournal::find(dataFile);
    // A file another program has was opened read-only after a question that said so.
    bool tellUser = true;
    if (writtenElsewhere(dataFile)) {
        why = "is written by another running program";
        tellUser = dataFile.empty();
    } else if (pending.found && pending.belongs) {
        // Changes the user did not restore yet: a fresh journal would take their place.
        why = "holds changes still to be restored";
    } else if (pending.found) {
        const std::string kept = setAside(dataFile);
        notice(TextSlot::kOtherVersionSetAside, TextSlot::kOtherVersionSetAsideEnd, kept);
        if (kept.empty()) why = "holds changes of another version";
    }
    if (why) {
        std::cerr << "Recovery: " << RecoveryJournal::pathFor(dataFile) << " " << why
                  << "; changes are not journaled until they are saved" << std::endl;
        if (tellUser) notice(TextSlot::kNoJournal, TextSlot::kNoJournalEnd);
        return;
    }
    // A lock that cannot be made (a read-only folder) leaves the journal to fail on its own.
    writer.acquire(writerPathFor(dataFile), kProgramName);
    journal.begin(dataFile);
    journaling = true;
}

void Recovery::sync() {
    // A journal that failed has stopped watching the sheets: its error still stands until the
    // next begin, and is told once.
    const int synced = journal.sync();
    const int failure = synced != 0 ? synced : journal.lastError();
    if (failure == 0) {
        // Changes reach the journal file again: a later failure is news.
        if (journal.isOpen()) failureTold = false;
        return;
    }
    if (failureTold) return;
    failureTold = true;
    std::cerr << "Recovery::sync(): " << journal.path() << ": " << std::strerror(failure)
              << "; changes are not journaled until they are saved" << std::endl;
    notice(TextSlot::kNoJournal, TextSlot::kNoJournalEnd);
}

void Recovery::offer(const std::string& dataFile, bool atStart) {
    const DocumentJournal::Offer o = DocumentJournal::find(dataFile);
    if (!o.found || question || writtenElsewhere(dataFile)) {
        if (!atStart) beginJournal(dataFile);
        return;
    }
    if (!o.belongs && savedOver(dataFile, o)) {
        // The program ended between the save and the fresh journal: the file holds these
        // changes. Nothing to tell; the journal still goes aside, never deleted on a guess.
        const std::string kept = DocumentJournal::setAside(dataFile);
        std::cerr << "Recovery::offer(): " << o.path << " holds changes " << dataFile
                  << " was saved with; kept as " << (kept.empty() ? o.path : kept) << std::endl;
        if (!atStart) beginJournal(dataFile);
        return;
    }
    if (!o.belongs) {
        // Written for another version of the file: applying it would make a wrong document.
        const std::string kept = setAside(dataFile);
        if (!atStart) beginJournal(dataFile);
        notice(TextSlot::kOtherVersionSetAside, TextSlot::kOtherVersionSetAsideEnd, kept);
        return;
    }
    auto* box = new (std::nothrow) QuestionBox(String(offerText(dataFile, o).c_str()),
                                               TextSlot::kRestoreAnswer, TextSlot::kDiscardAnswer);
    if (!box) {
        // Without memory to ask, the journal stays for the next time.
        return;
    }
    auto* listener = new (std::nothrow) WindowAction([this] { answered(); });
    if (!listener) {
        delete box;
        return;
    }
    asked = dataFile;
    askedAtStart = atStart;
    question = box;
    // Until it is answered, no other program offers it too.
    askedWriter.acquire(writerPathFor(dataFile), kProgramName);
    box->setSize(560, 150);
    box->setPosition(40, 100);
    box->setWindowListener(listener);
    host.showModal(box);
}

void Recovery::answered() {
    QuestionBox* box = question;
    question = nullptr;
    if (!box) return;
    const String answer = box->getActionCommand();
    const bool restore = answer.equals(languageText(TextSlot::kRestoreAnswer));
    const std::string file = asked;
    askedWriter.release();
    if (!restore) {
        // Discard sets it aside, not deleted: it goes at the next save. Any other answer
        // (Cancel, Esc, the close box) is "not now": it stays to be offered the next time.
        if (answer.equals(languageText(TextSlot::kDiscardAnswer)))
            DocumentJournal::keepAsCopy(file);
        if (!askedAtStart || file.empty()) beginJournal(file);
        host.requestRepaint();
        return;
    }
    if (askedAtStart && !file.empty()) {
        restoreOnRead = file;
        restoreOnReadSet = true;
        openFile(String(file.c_str()));
        restoreOnReadSet = false;
        host.requestRepaint();
        return;
    }
    journal.end(false);
    writer.acquire(writerPathFor(file), kProgramName);
    journaling = true;
    if (journal.restore(file) < 0) {
        const std::string kept = setAside(file);
        beginJournal(file);
        notice(TextSlot::kOtherVersionSetAside, TextSlot::kOtherVersionSetAsideEnd, kept);
    }
    book.history().clear();
    showLastPages(book);
    host.requestRepaint();
}

std::string Recovery::setAside(const std::string& dataFile) {
    const std::string from = RecoveryJournal::existingPathFor(dataFile);
    errno = 0;
    const std::string kept = DocumentJournal::setAside(dataFile);
    if (kept.empty()) {
        std::cerr << "Recovery::setAside(): " << from
                  << ": cannot be set aside: " << std::strerror(errno ? errno : EEXIST)
                  << std::endl;
    } else {
        std::cerr << "Recovery::setAside(): " << from << " holds changes of another version of "
                  << (dataFile.empty() ? "the unnamed document" : dataFile) << "; kept as " << kept
                  << std::endl;
    }
    return kept;
}

void Recovery::notice(int16_t firstSlot, int16_t secondSlot, const std::string& nextLine) {
    String text(languageText(firstSlot));
    text.concat(" ");
    text.concat(languageText(secondSlot));
    if (!nextLine.empty()) {
        text.concat("\n");
        text.concat(nextLine.c_str());
    }
    tell(text);
}

void Recovery::tell(const String& text) {
    auto* box = new (std::nothrow) NoticeBox(text);
    if (!box) return;
    auto* listener = new (std::nothrow) WindowAction([this] { host.requestRepaint(); });
    if (!listener) {
        delete box;
        return;
    }
    box->setWindowListener(listener);
    host.showModal(box);
}
