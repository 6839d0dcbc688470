#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "format/AtomicFile.h"
#include "format/FileLock.h"
#include "format/FileStamp.h"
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
//
// Other writers of the file: the document holds the file's lock (FileLock) from its open, or
// its first save, until it stands for another file or none. A file another program holds is
// opened only read-only, after a question that names the holder, and a read-only document is
// saved through Save as. A save asks first when the file changed on disk since it was read or
// saved (another file in its place, or other size or time), and a file without write
// permission is not replaced: the user is offered Save as.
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
    // `typed` is put into its name field (the name typed before, in the screen's code page).
    void saveAsDialog(AfterSave then = AfterSave::Nothing, const String& typed = String());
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
    // file on disk is untouched, the sheets stay modified and the box of text 1 is shown
    // (with the reason and then the save-as dialog where the name, the folder or the copy of
    // the previous version stood in the way). Answers 0 as well when a question or the
    // save-as dialog came first: the file is in use by another program, has no write
    // permission, changed on disk, the document is read-only, or the file was read only in
    // part (the question of text 42).
    int16_t openSave();

    // The document does not hold all of its file any more (memory ran out on the way): the
    // file is not replaced without asking, as after an open that did not read it whole.
    void markIncomplete();
    // A new document (New, the reset before an open): no file read in part any more.
    void forgetIncomplete();
    // The file that must not be replaced without asking; "" when none.
    const std::string& getIncompleteFile() const { return incompleteFile; }
    // Name under which the replaced file read in part is kept when the user lets it be
    // replaced: NAME.damaged, or NAME.damaged2 and on when that is taken.
    static std::string keptCopyName(const std::string& name);

    // The document no longer stands for its file (New, or a file about to be opened): the
    // lock goes, and what was read of the file is forgotten.
    void closeFile();
    // The document was opened read-only, because another program has its file.
    bool isReadOnly() const { return readOnly; }

    // The handlers run by the dialogs' window listeners.
    void vc_open_fileDlgBox_actionPerformed(FileDialog& dialog);
    void vc_saveAs_fileDlgBox_actionPerformed(FileDialog& dialog, AfterSave then);

    // Reads the named data file into the sheets. Answers 1 when it was read; on failure the
    // diagnostic line is written, the box of text 3 is shown and nothing changes. A file that
    // met any problem on the way (those vellicor-tool check reports) or ran out of memory is
    // read as far as it goes: each sheet whose record is sound whole, and a notice tells how
    // many entries each sheet holds and which were not read whole; that file is then not
    // replaced without asking.
    int16_t openFile(const String& name);

    // The file a typed name stands for: the typed text, in the screen's code page, turned into
    // the UTF-8 of the file system's names, and ".vcd" appended when the name itself (after
    // the last "/") has no ".".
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
    // The save under `name` once the other writers' checks (saveAs) passed: the file read in
    // part is not replaced without its question; then the file is written and the name
    // becomes the document's.
    int16_t saveChecked(const std::string& name, AfterSave then);
    // After a file was written under `name`: the document stands for it (its name, lock and
    // stamp), is told it was saved, and `then` follows.
    void savedAs(const std::string& name, AfterSave then);
    // Reads the named file into the sheets (the open after its lock was settled); read-only
    // because `holder` (as FileLock::Holder::describe says it) has the file, when not empty.
    int16_t readFrom(const String& name, FileLock& candidate, const std::string& holder = {});
    // Takes the lock of `name` into `candidate`. Busy only for another program's lock: the
    // lock this document holds already, or one of this process, is none.
    FileLock::State lockFor(const std::string& name, FileLock& candidate);
    // After `name` was read or written: the document now holds its lock.
    void holdFile(FileLock& candidate, const std::string& name);
    // The question when `holder` has the file a save would replace: another name? Yes opens the
    // save-as dialog with `typed` in its field, then `then`.
    void askSaveElsewhere(const std::string& holder, AfterSave then, const String& typed);
    // A question box of the given lines; Yes runs `onYes`.
    void ask(std::initializer_list<String> lines, std::function<void()> onYes);
    // A line for a box: the UTF-8 text in the screen's code page, cut to fit the screen.
    static String shown(const std::string& utf8);
    // What a successful save is followed by.
    void followOn(AfterSave then);
    // A modal box with one language text and an OK button.
    void showFailure(int16_t textSlot);
    // The same with more lines; `closed` runs when it is closed.
    void showNotice(const String& text, std::function<void()> closed = {});
    // Saves under `name` and runs `then`, asking first where the file must not be replaced
    // without a word; the name becomes the document's when the file was written. 1 when
    // written now. `typed` is the name as the save-as dialog took it, for the dialog when it
    // is shown again.
    int16_t saveAs(const std::string& name, AfterSave then, const String& typed = String());
    // The writing itself under `name`, the replaced file kept as `backup`. A failure shows
    // its box (and offers the save-as dialog with `then` where the reason asks for another
    // name). 1 on success.
    int16_t writeFile(const std::string& name, const std::string& backup, AfterSave then);
    // The question before a file read in part is replaced: Yes writes it (the old file kept
    // under keptCopyName), the middle answer opens the save-as dialog, Cancel goes back.
    void askReplaceIncomplete(const std::string& name, AfterSave then);
    // The question of Save as onto an existing file: Yes replaces it, No asks for another
    // name, Cancel goes back.
    void askReplaceExisting(const std::string& name, AfterSave then, const String& typed);
    // Whether `name` is the file read in part.
    bool isIncompleteFile(const std::string& name) const;
    // What the open read of each sheet, for the notice and the question.
    void noteIncomplete(const std::string& name, const std::vector<String>& sheetLines);

    DocumentHost& host;
    // The file read in part (or whose document ran short of memory), and one line per sheet
    // not read whole.
    std::string incompleteFile;
    std::vector<String> incompleteSheets;
    FileLock lock;          // the lock of the document's file, while it holds one
    FileStamp stamp;        // the file as it was read or last written
    std::string stampName;  // the name of that file ("" when the document has none)
    bool readOnly = false;
    std::string readOnlyHolder;  // who had the file when it was opened read-only
};
