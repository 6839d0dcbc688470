/*
 * Brings the rows of a statement file into one of the sheets. The file dialog leads to fileChosen,
 * which reads the whole file into memory, gathers the rules files near it and opens the import
 * dialog; that one leads to dialogClosed, which moves the new entries from the preview into the
 * chosen sheet. Up to that last step the book changes just by the booking of typed rows at the
 * start. Leaving either dialog without accepting ends the import there.
 */
#include "app/ImportCommand.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <set>

#include "app/Vellicor.h"
#include "foundation/CodePage.h"
#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "sheets/UndoHistory.h"
#include "windows/AccountFrame.h"
#include "windows/FileDialog.h"
#include "windows/SearchDialog.h"
#include "windows/WindowAction.h"

namespace {

// Where the sheets stand in sheets(): the bank account is the usual target of a statement.
constexpr size_t kBankPlace = 1;

// Something has to stand before the suffix: "bank.rules" fits, ".rules" alone does not.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// The order matters to others: kBankPlace relies on the bank account being second, and the export
// dialog takes over the same order. A sheet's pointer may be null, which has to be tested before
// it is used.
std::vector<ImportDialog::Sheet> ImportCommand::sheets() const {
    return {
        {SearchDialog::plainLabel(languageText(TextSlot::kCashbookItem)), DataFile::Kind::Cash,
         app.getCashbook()},
        {SearchDialog::plainLabel(languageText(TextSlot::kBankAccountItem)), DataFile::Kind::Bank,
         app.getBankAccount()},
        {SearchDialog::plainLabel(languageText(TextSlot::kDueDatesItem)), DataFile::Kind::Due,
         app.getDueDate()},
        {SearchDialog::plainLabel(languageText(TextSlot::kCreditCardItem)), DataFile::Kind::Card,
         app.getCreditCard()},
    };
}

std::vector<ImportDialog::Rules> ImportCommand::rulesFiles(
    const std::vector<std::string>& folders) {
    std::vector<ImportDialog::Rules> found;
    // Device and inode number name a file whatever path led to it. If the statement lies in the
    // current directory, both folders show the same files, and the set keeps the first find of
    // each.
    std::set<std::pair<dev_t, ino_t>> seen;
    const int page = CodePage::current();
    for (const std::string& folder : folders) {
        // A folder that cannot be opened is passed over, so the import goes on with the rules
        // found elsewhere.
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir) continue;
        std::vector<std::string> names;
        while (const dirent* item = ::readdir(dir)) {
            const std::string name = item->d_name;
            if (name[0] != '.' && endsWith(name, ".rules")) names.push_back(name);
        }
        ::closedir(dir);
        // The directory gives its names in no set order. They are sorted within their folder,
        // while the folders keep the order they were passed in.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = folder.empty() ? name : folder + "/" + name;
            struct stat info {};
            // Only plain files: a pipe or a device under the name would never end a read.
            if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            if (!seen.insert({info.st_dev, info.st_ino}).second) continue;
            // The first text is the path in the screen's code page, the second the unchanged path
            // for opening the file.
            found.push_back({CodePage::fromUtf8(page, path), path});
        }
    }
    return found;
}

void ImportCommand::open() {
    if (!app.bookTypedRows()) return;
    auto* dialog = new (std::nothrow) FileDialog("");
    if (!dialog) return;
    dialog->setWindowListener(new (std::nothrow)
                                  WindowAction([this, dialog] { fileChosen(*dialog); }));
    app.showModal(dialog);
}

void ImportCommand::notice(int textSlot, const std::string& second) {
    app.showNotice(String(languageText(textSlot)), String(second.c_str()));
}

void ImportCommand::fileChosen(FileDialog& dialog) {
    app.requestRepaint();
    if (!dialog.isAccepted()) return;
    const int page = CodePage::current();
    const std::string& path = dialog.getPath();
    std::string bytes;
    // Cleared so that an error number left by an earlier call is not reported for this read.
    errno = 0;
    if (!DataFile::readFile(path, bytes)) {
        // Saved at once, because the calls that build the notice could change it.
        const int err = errno;
        return notice(TextSlot::kStatementUnreadable,
                      CodePage::fromUtf8(page, dialog.getFileName().data()) + ": " +
                          DataFile::readFailureText(err));
    }
    const size_t slash = path.find_last_of('/');
    // The empty name stands for the current directory. A statement "in/may.csv" adds the folder
    // "in"; for "/may.csv" the slash is at 0 and the part before it is empty, which would mean the
    // current directory again, so "/" is added instead.
    std::vector<std::string> folders = {""};
    if (slash != std::string::npos) folders.push_back(slash == 0 ? "/" : path.substr(0, slash));

    // The sheet shown, else the bank account.
    const std::vector<ImportDialog::Sheet> list = sheets();
    size_t first = kBankPlace;
    const NavigateSheet* shown = app.getAccountFrame()
                                     ? static_cast<NavigateSheet*>(app.getBankAccount())
                                     : app.getCurrentSheet();
    for (size_t i = 0; i < list.size(); ++i) {
        if (shown && list[i].sheet == shown) first = i;
    }
    // The statement's bytes are moved into the dialog, so bytes must not be used after this.
    auto* importDialog = new (std::nothrow) ImportDialog(
        std::move(bytes), list, first, rulesFiles(folders), page, [this] { app.requestRepaint(); });
    if (!importDialog) return;
    importDialog->setWindowListener(
        new (std::nothrow) WindowAction([this, importDialog] { dialogClosed(*importDialog); }));
    app.showModal(importDialog);
}

void ImportCommand::dialogClosed(ImportDialog& dialog) {
    app.requestRepaint();
    ImportPreview* preview = dialog.getPreview();
    NavigateSheet* sheet = dialog.chosenSheet().sheet;
    // An accepted dialog can still come without a preview or with a sheet that is null; the import
    // then ends with the book unchanged.
    if (!dialog.isAccepted() || !preview || !sheet) return;
    // The entries belong to this list from takeNew until the move below hands them to
    // bookImported.
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::string> references;
    preview->takeNew(entries, references);
    // However many rows, the import is one step: one Undo takes all of them back.
    UndoHistory::Group step(app.getBook().history());
    // The group declared above has to be alive during this call, or the rows would not be gathered
    // into its single step.
    const int32_t booked = sheet->bookImported(std::move(entries), references);
    // The cursor goes to the empty row after the entries, as after a paste: on an imported
    // entry, the next row typed would replace it.
    if (booked > 0) app.showEntry(sheet, sheet->entryCount());
}
