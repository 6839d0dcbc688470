#pragma once

#include <cstdint>
#include <string>

#include "format/AtomicFile.h"
#include "foundation/String.h"

class DocumentHost;
class FileDialog;

// Opening and saving the data file on behalf of the application: the open and save-as file
// dialogs, what happens when they close, and the writing of the file itself. The application
// keeps one DocumentFiles beside itself and forwards its openSave and resetAndOpen here.
//
// Every failure is shown to the user: a save that did not reach the disk opens a box with text
// 1 of the language table and leaves the sheets marked modified; an open that could not read
// a data file opens a box with text 3 and leaves the data and the file name as they were.
class DocumentFiles {
public:
    // What follows a save-as dialog. The follow-on runs only when the user pressed OK and the
    // file was written: Cancel, or a failed save, abandons the command that asked for the save
    // and the program carries on with its data.
    enum class AfterSave : int16_t {
        Nothing,       // save or save-as command
        Quit,          // exit question, answer save
        Reset,         // new question, answer save
        ResetAndOpen,  // open question, answer save
    };

    explicit DocumentFiles(DocumentHost& host);
    DocumentFiles(const DocumentFiles&) = delete;
    DocumentFiles& operator=(const DocumentFiles&) = delete;

    // The open-file dialog, shown modally; its closing runs the open handler.
    void openFileDialog();
    // The save-as dialog, shown modally; its closing runs the save-as handler and then `then`.
    void saveAsDialog(AfterSave then = AfterSave::Nothing);
    // The "save" answer of a question box: without a file name the save-as dialog with the
    // follow-on; otherwise the file is written at once and the follow-on runs when that
    // succeeded. Answers 1 when the follow-on ran or was left to the dialog, 0 when the save
    // failed (the box of text 1 is then showing).
    int16_t saveThen(AfterSave then);
    // resetDocument, then the open-file dialog.
    void resetAndOpen();

    // Writes the data file under the current file name: the identifier and every sheet's
    // record are gathered first, and the file is replaced in one step only when all of them
    // were made; the replaced file is kept as NAME~. Answers 1 on success. On failure the
    // file on disk is untouched, the sheets stay modified and the box of text 1 is shown.
    int16_t openSave();

    // The handlers run by the dialogs' window listeners.
    void vc_open_fileDlgBox_actionPerformed(FileDialog& dialog);
    void vc_saveAs_fileDlgBox_actionPerformed(FileDialog& dialog, AfterSave then);

    // Reads the named data file into the sheets. Answers 1 when it was read; on failure the
    // diagnostic line is written, the box of text 3 is shown and nothing changes.
    int16_t openFile(const String& name);

    // The file a typed name stands for: the typed text, in the screen's code page, turned into
    // the UTF-8 of the file system's names, and ".vcd" appended when it has no "." anywhere.
    // Plain ASCII stays as it is.
    static String completeName(const String& typed);
    // Name of the copy of the replaced file that each save keeps: NAME~ beside the file the
    // name stands for (beside a link's target, not beside the link).
    static std::string backupName(const std::string& name) {
        return AtomicFile::backupPathFor(name);
    }
    // Removes from `folder` what saves of data files that never finished left there: the
    // temporary files of every NAME.vcd, and of every other NAME that holds a data file.
    // Answers the number of files removed; a folder that cannot be listed gives 0.
    static int removeLeftoversIn(const std::string& folder);

private:
    // What a successful save is followed by.
    void followOn(AfterSave then);
    // A modal box with one language text and an OK button.
    void showFailure(int16_t textSlot);

    DocumentHost& host;
};
