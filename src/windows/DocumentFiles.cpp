#include "windows/DocumentFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "format/AtomicFile.h"
#include "format/ByteStream.h"
#include "format/DataFile.h"
#include "foundation/CodePage.h"
#include "services/HeapBudget.h"
#include "services/LanguageTable.h"
#include "toolkit/TextField.h"
#include "windows/DialogParts.h"
#include "windows/DocumentHost.h"
#include "windows/FileDialog.h"
#include "windows/NoticeBox.h"
#include "windows/QuestionBox.h"
#include "windows/WindowAction.h"

namespace {

// Memory kept free while a file is read for what follows it: the problem lines and the
// notice.
constexpr size_t kNoticeReserve = 256 * 1024;
// The sheets' menu items, in the order of the data file's sheets.
constexpr int16_t kSheetItems[4] = {TextSlot::kBankAccountItem, TextSlot::kCashbookItem,
                                    TextSlot::kDueDatesItem, TextSlot::kCreditCardItem};

// The words of a menu item without the key that follows them after a run of blanks
// ("Cashbook       F5" gives "Cashbook").
std::string menuWords(const char* label) {
    std::string words = label;
    const size_t gap = words.find("  ");
    if (gap != std::string::npos) words.erase(gap);
    return words;
}
// The questions about other writers: the file is in use by (the holder), open it read-only,
// save it under another name; it changed on disk, replace it; no permission to write it.

// The name a lock shows to whoever finds the file in use.
const char* const kProgramName = "vellicor";

}  // namespace

DocumentFiles::DocumentFiles(DocumentHost& host) : host(host) {}

String DocumentFiles::completeName(const String& typed) {
    // The field holds bytes of the screen's code page; the file system's names are UTF-8.
    return String(DataFile::fileName(CodePage::toUtf8(CodePage::current(), typed.data())).c_str());
}

int DocumentFiles::removeLeftoversIn(const std::string& folder) {
    int removed = 0;
    for (const std::string& path : AtomicFile::filesWithLeftovers(folder)) {
        bool dataFile = path.size() > 4 && path.compare(path.size() - 4, 4, ".vcd") == 0;
        if (!dataFile) {
            // Another program's temporary files may look alike: only a data file's are ours.
            // Only a plain file is looked into: opening a pipe would wait for a writer.
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            std::ifstream in(path, std::ios::in | std::ios::binary);
            dataFile = in.is_open() && DataFile::checkIdentifier(in) == 1;
        }
        if (dataFile) removed += AtomicFile::removeLeftovers(path);
    }
    return removed;
}

void DocumentFiles::openFileDialog() {
    auto* dialog = new FileDialog();
    dialog->setWindowListener(
        new WindowAction([this, dialog] { vc_open_fileDlgBox_actionPerformed(*dialog); }));
    host.showModal(dialog);
}

void DocumentFiles::saveAsDialog(AfterSave then, const String& typed) {
    auto* dialog = new FileDialog();
    if (typed.length() > 0) dialog->getNameField()->addText(typed);
    dialog->setWindowListener(new WindowAction(
        [this, dialog, then] { vc_saveAs_fileDlgBox_actionPerformed(*dialog, then); }));
    host.showModal(dialog);
}

void DocumentFiles::resetAndOpen() {
    host.resetDocument();
    openFileDialog();
}

int16_t DocumentFiles::saveThen(AfterSave then) {
    if (host.getFileName().length() == 0) {
        saveAsDialog(then);
        return 1;
    }
    const int16_t done = saveAs(host.getFileName().data(), then);
    host.requestRepaint();
    return done;
}

void DocumentFiles::followOn(AfterSave then) {
    switch (then) {
        case AfterSave::Quit:
            host.setQuit(1);
            break;
        case AfterSave::Reset:
            host.resetDocument();
            break;
        case AfterSave::ResetAndOpen:
            resetAndOpen();
            break;
        case AfterSave::Nothing:
            break;
    }
}

void DocumentFiles::vc_open_fileDlgBox_actionPerformed(FileDialog& dialog) {
    if (dialog.isAccepted() == 1) openFile(String(DataFile::fileName(dialog.getPath()).c_str()));
    host.requestRepaint();
}

void DocumentFiles::vc_saveAs_fileDlgBox_actionPerformed(FileDialog& dialog, AfterSave then) {
    // Cancel abandons the command that asked for the save: no quit, no reset, no open dialog.
    if (dialog.isAccepted() == 1 && dialog.getFileName().length() > 0) {
        const String typed = dialog.getFileName();
        const std::string name = DataFile::fileName(dialog.getPath());
        struct stat st {};
        // Any file of that name, a data file or not, is only replaced when the user says so;
        // the file read in part has a question of its own.
        if (!isIncompleteFile(name) && ::lstat(name.c_str(), &st) == 0) {
            askReplaceExisting(name, then, typed);
        } else {
            saveAs(name, then, typed);
        }
    }
    host.requestRepaint();
}

int16_t DocumentFiles::saveChecked(const std::string& name, AfterSave then) {
    if (isIncompleteFile(name)) {
        askReplaceIncomplete(name, then);
        return 0;
    }
    if (writeFile(name, backupName(name), then) != 1) return 0;
    savedAs(name, then);
    return 1;
}

void DocumentFiles::savedAs(const std::string& name, AfterSave then) {
    // The data were stored under the new name only now, so a failure kept the old one.
    host.setFileName(String(name.c_str()));
    host.documentSaved();
    followOn(then);
}

int16_t DocumentFiles::openSave() {
    return saveAs(host.getFileName().data(), AfterSave::Nothing);
}

void DocumentFiles::closeFile() {
    lock.release();
    stamp = FileStamp();
    stampName.clear();
    readOnly = false;
    readOnlyHolder.clear();
}

String DocumentFiles::shown(const std::string& utf8) {
    std::string text = CodePage::fromUtf8(CodePage::current(), utf8);
    constexpr size_t kWidest = 60;
    if (text.size() > kWidest) text = text.substr(0, kWidest - 3) + "...";
    return String(text.c_str());
}

void DocumentFiles::askSaveElsewhere(const std::string& holder, AfterSave then,
                                     const String& typed) {
    ask({String(languageText(TextSlot::kInUseBy)), shown(holder),
         String(languageText(TextSlot::kSaveElsewhere))},
        [this, then, typed] { saveAsDialog(then, typed); });
}

void DocumentFiles::ask(std::initializer_list<String> lines, std::function<void()> onYes) {
    auto* box = new QuestionBox(*lines.begin());
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) box->addLine(*line);
    box->setWindowListener(new WindowAction([this, box, onYes] {
        if (box->getActionCommand().equals(languageText(TextSlot::kYesAnswer))) onYes();
        host.requestRepaint();
    }));
    host.showModal(box);
}

FileLock::State DocumentFiles::lockFor(const std::string& name, FileLock& candidate) {
    if (name.empty()) return FileLock::State::Failed;  // no file, no lock
    if (lock.held() && FileLock::lockPathFor(lock.dataPath()) == FileLock::lockPathFor(name)) {
        return FileLock::State::Locked;  // the document's own file
    }
    try {
        const FileLock::State state = candidate.acquire(name, kProgramName);
        // Another document of this same program (there is one at a time; a test may make
        // two) is no other writer.
        if (state == FileLock::State::Busy && candidate.holder().isThisProcess()) {
            return FileLock::State::Failed;
        }
        return state;
    } catch (const std::bad_alloc&) {
        // Without memory for the lock the file is still read or written as before.
        return FileLock::State::Failed;
    }
}

void DocumentFiles::holdFile(FileLock& candidate, const std::string& name) {
    if (candidate.held()) {
        lock = std::move(candidate);
    } else if (!lock.held() ||
               FileLock::lockPathFor(lock.dataPath()) != FileLock::lockPathFor(name)) {
        lock.release();  // the lock of the file the document stood for before
    }
}

int16_t DocumentFiles::saveAs(const std::string& path, AfterSave then, const String& typed) {
    // Another program has the file: this copy of it is saved under another name, and the
    // user is told why, with the name typed kept for mending.
    if (readOnly && path == stampName) {
        std::cerr << "Vellicor::openSave(): " << path << " is in use by " << readOnlyHolder
                  << "; opened read-only, not saved" << std::endl;
        askSaveElsewhere(readOnlyHolder, then, typed);
        return 0;
    }
    FileLock candidate;
    if (lockFor(path, candidate) == FileLock::State::Busy) {
        std::cerr << "Vellicor::openSave(): " << path << " is in use by "
                  << candidate.holder().describe() << "; not saved" << std::endl;
        askSaveElsewhere(candidate.holder().describe(), then, typed);
        return 0;
    }
    // Only asked here: the write takes the lock itself, and a lock still held by this
    // question (its holder's name unwritten on a full disk) would be taken for another
    // program's.
    candidate.release();
    if (AtomicFile::replaceable(path) != 0) {
        std::cerr << "Vellicor::openSave(): " << path << " has no write permission; not saved"
                  << std::endl;
        ask({String(languageText(TextSlot::kNoWritePermission)), shown(path),
             String(languageText(TextSlot::kSaveElsewhere))},
            [this, then, typed] { saveAsDialog(then, typed); });
        return 0;
    }
    if (path == stampName && stamp.exists) {
        const FileStamp now = FileStamp::of(path);
        if (now.exists && !(now == stamp)) {
            std::cerr << "Vellicor::openSave(): " << path << " changed on disk since it was read"
                      << std::endl;
            ask({String(languageText(TextSlot::kChangedOnDisk)), shown(path),
                 String(languageText(TextSlot::kReplaceChanged))},
                [this, path, then] {
                    if (saveChecked(path, then) == 1) host.requestRepaint();
                });
            return 0;
        }
    }
    return saveChecked(path, then);
}

int16_t DocumentFiles::writeFile(const std::string& name, const std::string& backup,
                                 AfterSave then) {
    // A document saved before and not changed since stays so when this save fails (a Save as
    // under a name that cannot be made).
    const int16_t modified = host.isModified() != 0 ? 1 : 0;
    FileLock candidate;
    if (lockFor(name, candidate) == FileLock::State::Busy) {
        // Taken meanwhile (while a question was showing): not written.
        std::cerr << "Vellicor::openSave(): " << name << " is in use by "
                  << candidate.holder().describe() << "; not saved" << std::endl;
        host.setModified(modified);
        showFailure(TextSlot::kSaveFailed);
        return 0;
    }
    // The whole file is made in memory first: a sheet that refuses its record leaves the file
    // on disk as it was instead of cut short after the records before it. Its room is taken
    // at once, as large as the file it was read from or last saved to.
    std::ostringstream out(DataFile::saveRoom(static_cast<int64_t>(stamp.size)),
                           std::ios::out | std::ios::binary);
    int16_t made = DataFile::writeIdentifier(out);
    if (made != 1) {
        std::cerr << "Vellicor::openSave(): Error! Unable to save Vellicor file ID!" << std::endl;
    } else {
        made = host.saveSheets(out) == 1 && out.good() ? 1 : 0;
    }
    int16_t reason = 0;
    bool writeFailed = false;
    if (made == 1) {
        AtomicFile file(name);
        file.setBackupPath(backup);
        if (const int err = file.write(out.view()); err != 0) {
            std::cerr << "Vellicor::openSave(): Error! Unable to open output file: " << name
                      << " for writing" << std::endl;
            std::cerr << "Vellicor::openSave(): " << file.errorText() << std::endl;
            made = 0;
            writeFailed = true;
            reason = DialogParts::writeFailureReason(name, err, file.failedStep());
        }
    }
    if (made == 1) {
        // The document now holds the file's lock, and knows the file as written.
        holdFile(candidate, name);
        stamp = FileStamp::of(name);
        stampName = name;
        readOnly = false;
        readOnlyHolder.clear();
        return 1;
    }
    // The sheets' saves cleared their flags; nothing reached the disk, so they are marked
    // again as they were.
    host.setModified(modified);
    if (writeFailed && reason == 0) {
        // A failure no text names better (a full disk, the folder gone) is told in the log
        // alone; another name or folder may still do.
        showNotice(String(languageText(TextSlot::kSaveFailed)),
                   [this, then] { saveAsDialog(then); });
        return 0;
    }
    if (reason == 0) {
        showFailure(TextSlot::kSaveFailed);
        return 0;
    }
    std::cerr << "Vellicor::openSave(): " << languageText(reason) << std::endl;
    // Another name or folder will do where this one cannot: the save-as dialog follows.
    String text(languageText(TextSlot::kSaveFailed));
    text.concat("\n");
    text.concat(languageText(reason));
    showNotice(text, [this, then] { saveAsDialog(then); });
    return 0;
}

void DocumentFiles::askReplaceIncomplete(const std::string& name, AfterSave then) {
    String text(languageText(TextSlot::kReplaceIncomplete));
    for (const String& line : incompleteSheets) {
        text.concat("\n");
        text.concat(line);
    }
    auto* box = new QuestionBox(text);
    // The middle answer is "Save as", as the menu item says it and with the item's key.
    box->setNoAnswer(String(menuWords(languageText(TextSlot::kSaveAsItem)).c_str()),
                     static_cast<uint16_t>(languageKey(TextSlot::kSaveAsItem)));
    // Enter takes the answer that loses nothing.
    box->setEnterToNo();
    box->setWindowListener(new WindowAction([this, box, name, then] {
        const String answer = box->getActionCommand();
        if (answer.equals(languageText(TextSlot::kYesAnswer))) {
            // The file as it was stays beside the new one, under a name no later save uses.
            if (writeFile(name, keptCopyName(name), then) == 1) {
                forgetIncomplete();
                savedAs(name, then);
            }
        } else if (!answer.equals(languageText(TextSlot::kCancel)) && answer.length() > 0) {
            saveAsDialog(then);
        }
        host.requestRepaint();
    }));
    host.showModal(box);
}

void DocumentFiles::askReplaceExisting(const std::string& name, AfterSave then,
                                       const String& typed) {
    auto* box = new QuestionBox(String(languageText(TextSlot::kReplaceExisting)));
    // Enter asks for another name rather than replacing the file.
    box->setEnterToNo();
    box->setWindowListener(new WindowAction([this, box, name, then, typed] {
        const String answer = box->getActionCommand();
        if (answer.equals(languageText(TextSlot::kYesAnswer))) {
            saveAs(name, then, typed);
        } else if (answer.equals(languageText(TextSlot::kNoAnswer))) {
            saveAsDialog(then);
        }
        host.requestRepaint();
    }));
    host.showModal(box);
}

bool DocumentFiles::isIncompleteFile(const std::string& name) const {
    if (incompleteFile.empty()) return false;
    if (name == incompleteFile) return true;
    // Another name of the same file (a link, "./NAME") is the same file.
    struct stat a {
    }, b{};
    return ::stat(name.c_str(), &a) == 0 && ::stat(incompleteFile.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void DocumentFiles::markIncomplete() {
    const std::string name = host.getFileName().data();
    if (name.empty() || !incompleteFile.empty()) return;
    incompleteFile = name;
}

void DocumentFiles::forgetIncomplete() {
    incompleteFile.clear();
    incompleteSheets.clear();
}

std::string DocumentFiles::keptCopyName(const std::string& name) {
    std::string kept = name + ".damaged";
    struct stat st {};
    for (int n = 2; ::lstat(kept.c_str(), &st) == 0 && n < 1000; ++n) {
        kept = name + ".damaged" + std::to_string(n);
    }
    return kept;
}

int16_t DocumentFiles::openFile(const String& name) {
    FileLock candidate;
    if (lockFor(name.data(), candidate) == FileLock::State::Busy) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): " << name.data()
                  << " is in use by " << candidate.holder().describe() << std::endl;
        const std::string holder = candidate.holder().describe();
        ask({String(languageText(TextSlot::kInUseBy)), shown(holder),
             String(languageText(TextSlot::kOpenReadOnly))},
            [this, name, holder] {
                FileLock none;
                readFrom(name, none, holder);
                host.requestRepaint();
            });
        return 0;
    }
    return readFrom(name, candidate);
}

int16_t DocumentFiles::readFrom(const String& name, FileLock& candidate,
                                const std::string& holder) try {
    // Taken before reading: a change made after it shows as one at the next save.
    const FileStamp before = FileStamp::of(name.data());
    std::string bytes;
    errno = 0;
    // A file whose bytes alone would take more memory than is left can be no data file here:
    // a save makes the whole file in memory beside the entries it holds. It is refused before
    // any memory is taken for it.
    const uint64_t largest = heapBytesFree();
    if (!DataFile::readFile(name.data(), bytes, largest)) {
        const int err = errno;
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): Error! Unable to open "
                     "input file: "
                  << name.data() << " for reading" << std::endl;
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): "
                  << DataFile::readFailureText(err, largest) << std::endl;
        showFailure(TextSlot::kOpenFailed);
        return 0;
    }
    // The sheets read where the bytes lie: no second copy of a large file.
    ByteStream in(bytes);
    if (DataFile::checkIdentifier(in) != 1) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): Error! Specified file is "
                     "not a Vellicor Accounting file."
                  << std::endl;
        showFailure(TextSlot::kOpenFailed);
        return 0;
    }
    // Temporary files of a save of this file that was cut short (a crash, a power cut) are
    // of no use any more; they go now rather than lingering beside the file. Short of memory
    // for the sweep, the next save sweeps them.
    try {
        AtomicFile::removeLeftovers(name.data());
    } catch (const std::bad_alloc&) {
    }
    forgetIncomplete();
    host.setFileName(name);
    bool outOfMemory = false;
    {
        // Held while the sheets read and let go afterwards, so that a read that takes all the
        // memory there is still leaves room to tell the user.
        std::unique_ptr<char[]> reserve(new (std::nothrow) char[kNoticeReserve]);
        try {
            host.readSheets(in);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    }
    host.closeAccountFrame();
    host.documentOpened();
    holdFile(candidate, name.data());
    stamp = before;
    stampName = name.data();
    readOnly = !holder.empty();
    readOnlyHolder = holder;
    if (readOnly) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): " << name.data()
                  << " opened read-only" << std::endl;
    }

    // What the reading met, as the file's check tells it.
    std::array<SheetRecord::ReadReport, 4> reports;
    std::vector<std::string> problems;
    if (host.readReports(reports)) {
        problems = DataFile::problemsOf(bytes, reports, outOfMemory);
    } else {
        DataFile check;
        check.load(bytes);
        problems = check.getProblems();
        if (check.ranOutOfMemory()) outOfMemory = true;
        for (size_t i = 0; i < reports.size(); ++i) {
            reports[i].found = check.sheet(DataFile::sheetInfos[i].kind).found;
            reports[i].entriesRead =
                static_cast<int32_t>(check.sheet(DataFile::sheetInfos[i].kind).entries.size());
        }
    }
    if (problems.empty() && !outOfMemory) {
        host.openingDone();
        return 1;
    }
    for (const std::string& problem : problems) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): " << name.data() << ": "
                  << problem << std::endl;
    }
    // The notice: how many entries each sheet holds, and which were not read whole.
    std::vector<String> sheetLines;
    String text(languageText(outOfMemory ? TextSlot::kOutOfMemory : TextSlot::kDamagedRead));
    for (size_t i = 0; i < reports.size(); ++i) {
        std::string line =
            menuWords(languageText(kSheetItems[i])) + ": " + std::to_string(reports[i].entriesRead);
        const bool whole = DataFile::readWhole(reports[i]);
        if (!whole) line += std::string(", ") + languageText(TextSlot::kRestUnread);
        text.concat("\n");
        text.concat(line.c_str());
        if (!whole) sheetLines.emplace_back(line.c_str());
    }
    noteIncomplete(name.data(), sheetLines);
    showNotice(text);
    host.openingDone();
    return 1;
} catch (const std::bad_alloc&) {
    // Short of memory for even the notice: the file stays protected all the same.
    noteIncomplete(name.data(), {});
    std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): Error! Out of memory"
              << std::endl;
    return host.getFileName().equals(name) ? 1 : 0;
}

void DocumentFiles::noteIncomplete(const std::string& name, const std::vector<String>& sheetLines) {
    incompleteFile = name;
    incompleteSheets = sheetLines;
}

void DocumentFiles::showFailure(int16_t textSlot) {
    showNotice(String(languageText(textSlot)));
}

void DocumentFiles::showNotice(const String& text, std::function<void()> closed) {
    auto* box = new NoticeBox(text);
    box->setWindowListener(new WindowAction([this, closed] {
        host.requestRepaint();
        if (closed) closed();
    }));
    host.showModal(box);
}
