#include "windows/DocumentFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include "format/AtomicFile.h"
#include "format/DataFile.h"
#include "foundation/CodePage.h"
#include "services/LanguageTable.h"
#include "windows/DocumentHost.h"
#include "windows/FileDialog.h"
#include "windows/NoticeBox.h"
#include "windows/QuestionBox.h"
#include "windows/WindowAction.h"

namespace {

// Texts of the boxes that tell about a failed save and a failed open.
constexpr int16_t kSaveFailedText = 1;
constexpr int16_t kOpenFailedText = 3;
// The questions about other writers: the file is in use by (the holder), open it read-only,
// save it under another name; it changed on disk, replace it; no permission to write it.
constexpr int16_t kInUseText = 62;
constexpr int16_t kReadOnlyText = 63;
constexpr int16_t kSaveElsewhereText = 64;
constexpr int16_t kChangedText = 68;
constexpr int16_t kReplaceText = 70;
constexpr int16_t kNoPermissionText = 71;
constexpr int16_t kYesAnswer = 151;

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

void DocumentFiles::saveAsDialog(AfterSave then) {
    auto* dialog = new FileDialog();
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
    if (saveTo(host.getFileName(), then) != 1) return 0;
    host.requestRepaint();
    return 1;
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
    if (dialog.isAccepted() == 1) openFile(completeName(dialog.getFileName()));
    host.requestRepaint();
}

void DocumentFiles::vc_saveAs_fileDlgBox_actionPerformed(FileDialog& dialog, AfterSave then) {
    // Cancel abandons the command that asked for the save: no quit, no reset, no open dialog.
    // The document takes the new name only once its data are stored under it.
    if (dialog.isAccepted() == 1) saveTo(completeName(dialog.getFileName()), then);
    host.requestRepaint();
}

int16_t DocumentFiles::openSave() {
    return saveTo(host.getFileName(), AfterSave::Nothing);
}

void DocumentFiles::closeFile() {
    lock.release();
    stamp = FileStamp();
    stampName.clear();
    readOnly = false;
}

String DocumentFiles::shown(const std::string& utf8) {
    std::string text = CodePage::fromUtf8(CodePage::current(), utf8);
    constexpr size_t kWidest = 60;
    if (text.size() > kWidest) text = text.substr(0, kWidest - 3) + "...";
    return String(text.c_str());
}

void DocumentFiles::ask(std::initializer_list<String> lines, std::function<void()> onYes) {
    auto* box = new QuestionBox(*lines.begin());
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) box->addLine(*line);
    box->setWindowListener(new WindowAction([this, box, onYes] {
        if (box->getActionCommand().equals(languageText(kYesAnswer))) onYes();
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

int16_t DocumentFiles::saveTo(const String& name, AfterSave then) {
    const std::string path = name.data();
    // Another program has the file: this copy of it is saved under another name.
    if (readOnly && path == stampName) {
        saveAsDialog(then);
        return 0;
    }
    FileLock candidate;
    if (lockFor(path, candidate) == FileLock::State::Busy) {
        std::cerr << "Vellicor::openSave(): " << path << " is in use by "
                  << candidate.holder().describe() << "; not saved" << std::endl;
        ask({String(languageText(kInUseText)), shown(candidate.holder().describe()),
             String(languageText(kSaveElsewhereText))},
            [this, then] { saveAsDialog(then); });
        return 0;
    }
    if (AtomicFile::replaceable(path) != 0) {
        std::cerr << "Vellicor::openSave(): " << path << " has no write permission; not saved"
                  << std::endl;
        ask({String(languageText(kNoPermissionText)), shown(path),
             String(languageText(kSaveElsewhereText))},
            [this, then] { saveAsDialog(then); });
        return 0;
    }
    if (path == stampName && stamp.exists) {
        const FileStamp now = FileStamp::of(path);
        if (now.exists && !(now == stamp)) {
            std::cerr << "Vellicor::openSave(): " << path << " changed on disk since it was read"
                      << std::endl;
            ask({String(languageText(kChangedText)), shown(path),
                 String(languageText(kReplaceText))},
                [this, name, then] {
                    if (writeTo(name, then) == 1) host.requestRepaint();
                });
            return 0;
        }
    }
    return writeTo(name, then);
}

int16_t DocumentFiles::writeTo(const String& fileName, AfterSave then) {
    const std::string name = fileName.data();
    FileLock candidate;
    if (lockFor(name, candidate) == FileLock::State::Busy) {
        // Taken meanwhile (while a question was showing): not written.
        std::cerr << "Vellicor::openSave(): " << name << " is in use by "
                  << candidate.holder().describe() << "; not saved" << std::endl;
        host.setModified(1);
        showFailure(kSaveFailedText);
        return 0;
    }
    // The whole file is made in memory first: a sheet that refuses its record leaves the file
    // on disk as it was instead of cut short after the records before it.
    std::ostringstream out(std::ios::out | std::ios::binary);
    int16_t made = DataFile::writeIdentifier(out);
    if (made != 1) {
        std::cerr << "Vellicor::openSave(): Error! Unable to save Vellicor file ID!" << std::endl;
    } else {
        made = host.saveSheets(out) == 1 && out.good() ? 1 : 0;
    }
    if (made == 1) {
        AtomicFile file(name);
        file.setBackupPath(backupName(name));
        if (file.write(out.str()) != 0) {
            std::cerr << "Vellicor::openSave(): Error! Unable to open output file: " << name
                      << " for writing" << std::endl;
            std::cerr << "Vellicor::openSave(): " << file.errorText() << std::endl;
            made = 0;
        }
    }
    if (made != 1) {
        // The sheets' saves cleared their flags; nothing reached the disk, so they are
        // marked again.
        host.setModified(1);
        showFailure(kSaveFailedText);
        return 0;
    }
    host.setFileName(fileName);
    holdFile(candidate, name);
    stamp = FileStamp::of(name);
    stampName = name;
    readOnly = false;
    host.documentSaved();
    followOn(then);
    return 1;
}

int16_t DocumentFiles::openFile(const String& name) {
    FileLock candidate;
    if (lockFor(name.data(), candidate) == FileLock::State::Busy) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): " << name.data()
                  << " is in use by " << candidate.holder().describe() << std::endl;
        ask({String(languageText(kInUseText)), shown(candidate.holder().describe()),
             String(languageText(kReadOnlyText))},
            [this, name] {
                FileLock none;
                readFrom(name, none, true);
                host.requestRepaint();
            });
        return 0;
    }
    return readFrom(name, candidate, false);
}

int16_t DocumentFiles::readFrom(const String& name, FileLock& candidate, bool asReadOnly) {
    // Taken before reading: a change made after it shows as one at the next save.
    const FileStamp before = FileStamp::of(name.data());
    std::string bytes;
    if (!DataFile::readFile(name.data(), bytes)) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): Error! Unable to open "
                     "input file: "
                  << name.data() << " for reading" << std::endl;
        showFailure(kOpenFailedText);
        return 0;
    }
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    if (DataFile::checkIdentifier(in) != 1) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): Error! Specified file is "
                     "not a Vellicor Accounting file."
                  << std::endl;
        showFailure(kOpenFailedText);
        return 0;
    }
    // Temporary files of a save of this file that was cut short (a crash, a power cut) are
    // of no use any more; they go now rather than lingering beside the file. Short of memory
    // for the sweep, the next save sweeps them.
    try {
        AtomicFile::removeLeftovers(name.data());
    } catch (const std::bad_alloc&) {
    }
    host.setFileName(name);
    host.readSheets(in);
    host.closeAccountFrame();
    holdFile(candidate, name.data());
    stamp = before;
    stampName = name.data();
    readOnly = asReadOnly;
    if (asReadOnly) {
        std::cerr << "Vellicor::vc_open_fileDlgBox_actionPerformed(): " << name.data()
                  << " opened read-only" << std::endl;
    }
    return 1;
}

void DocumentFiles::showFailure(int16_t textSlot) {
    auto* box = new NoticeBox(String(languageText(textSlot)));
    box->setWindowListener(new WindowAction([this] { host.requestRepaint(); }));
    host.showModal(box);
}
