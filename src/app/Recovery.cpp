#include "app/Recovery.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <string>

#include "services/LanguageTable.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"
#include "windows/DocumentHost.h"
#include "windows/NoticeBox.h"
#include "windows/QuestionBox.h"
#include "windows/WindowAction.h"

namespace {

const char* const kJournalEnding = ".journal";

// The data files of the folder's journals: ".NAME.journal" for an existing file NAME.
std::vector<std::string> journaledFiles() {
    std::vector<std::string> files;
    DIR* dir = ::opendir(".");
    if (!dir) return files;
    const std::string ending(kJournalEnding);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= 1 + ending.size() || name[0] != '.' ||
            name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        const std::string file = name.substr(1, name.size() - 1 - ending.size());
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(file);
    }
    ::closedir(dir);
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
    journal.begin("");
    if (DocumentJournal::find("").found) {
        offer("", true);
        return;
    }
    // A file that was being changed when the program ended without a word: the newest.
    std::string newest;
    int64_t newestTime = 0;
    for (const std::string& file : journaledFiles()) {
        const DocumentJournal::Offer o = DocumentJournal::find(file);
        if (o.found && (newest.empty() || o.to > newestTime)) {
            newest = file;
            newestTime = o.to;
        }
    }
    if (!newest.empty()) offer(newest, true);
}

void Recovery::afterRead(const std::string& dataFile) {
    if (restoreOnReadSet && restoreOnRead == dataFile) {
        restoreOnReadSet = false;
        asked = dataFile;
        askedAtStart = false;
        const int restored = journal.restore(dataFile);
        if (restored < 0) {
            const std::string kept = setAside(dataFile);
            journal.begin(dataFile);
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
    journal.end(true);
    journal.begin(dataFile);
    DocumentJournal::removeCopy(dataFile);
}

void Recovery::afterReset() {
    journal.begin("");
}

void Recovery::discard() {
    journal.end(true);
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
    if (!o.found || question) {
        if (!atStart) journal.begin(dataFile);
        return;
    }
    if (!o.belongs) {
        // Written for another version of the file: applying it would make a wrong document.
        const std::string kept = setAside(dataFile);
        if (!atStart) journal.begin(dataFile);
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
    box->setSize(560, 150);
    box->setPosition(40, 100);
    box->setWindowListener(listener);
    host.showModal(box);
}

void Recovery::answered() {
    QuestionBox* box = question;
    question = nullptr;
    if (!box) return;
    const bool restore = box->getActionCommand().equals(languageText(TextSlot::kRestoreAnswer));
    const std::string file = asked;
    if (!restore) {
        // Set aside, not deleted: it goes at the next save.
        DocumentJournal::keepAsCopy(file);
        if (!askedAtStart || file.empty()) journal.begin(file);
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
    if (journal.restore(file) < 0) {
        const std::string kept = setAside(file);
        journal.begin(file);
        notice(TextSlot::kOtherVersionSetAside, TextSlot::kOtherVersionSetAsideEnd, kept);
    }
    book.history().clear();
    showLastPages(book);
    host.requestRepaint();
}

std::string Recovery::setAside(const std::string& dataFile) {
    const std::string from = RecoveryJournal::pathFor(dataFile);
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
