#include "windows/DocumentFiles.h"

#include <sys/stat.h>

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
#include "windows/WindowAction.h"

namespace {

// Texts of the boxes that tell about a failed save and a failed open.
constexpr int16_t kSaveFailedText = 1;
constexpr int16_t kOpenFailedText = 3;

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
    if (openSave() != 1) return 0;
    followOn(then);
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
    if (dialog.isAccepted() == 1) {
        const String previous = host.getFileName();
        host.setFileName(completeName(dialog.getFileName()));
        if (openSave() == 1) {
            followOn(then);
        } else {
            // The data were not stored under the new name, so the document keeps its old one.
            host.setFileName(previous);
        }
    }
    host.requestRepaint();
}

int16_t DocumentFiles::openSave() {
    const std::string name = host.getFileName().data();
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
    host.documentSaved();
    return 1;
}

int16_t DocumentFiles::openFile(const String& name) {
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
    return 1;
}

void DocumentFiles::showFailure(int16_t textSlot) {
    auto* box = new NoticeBox(String(languageText(textSlot)));
    box->setWindowListener(new WindowAction([this] { host.requestRepaint(); }));
    host.showModal(box);
}
