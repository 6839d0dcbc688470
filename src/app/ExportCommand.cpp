/*
 * Writes the chosen sheets of the open book to a file in the chosen format. The export dialog's
 * listener leads to dialogClosed, which checks the target and, if the name is taken, puts a
 * question before the writing. The book is read for the export in the last step, after the user's
 * answers. The file name is kept as typed, in the current code page, for the notices, and turned
 * into UTF-8 for the file system.
 */
#include "app/ExportCommand.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <ostream>

#include "app/ImportCommand.h"
#include "app/Vellicor.h"
#include "format/AtomicFile.h"
#include "format/ExtensionRecord.h"
#include "foundation/CodePage.h"
#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"
#include "windows/QuestionBox.h"
#include "windows/WindowAction.h"

// The result holds plain pointers to the book's entries and to the caller's extensions, so both
// must stay alive and unchanged until it has been used. A sheet the book does not have is still
// marked as found and has no entries.
SheetExport::Source ExportCommand::sourceOf(const SheetBook& book, ExtensionRecord& extensions) {
    SheetExport::Source source;
    for (const auto& info : DataFile::sheetInfos) {
        SheetExport::Sheet& to = source.sheet(info.kind);
        // As in the file a save writes: every sheet has its record, of the current version.
        to.found = true;
        to.version = DataFile::sheetVersion;
        const NavigateSheet* sheet = book.sheet(info.kind);
        if (!sheet) continue;
        to.entries.reserve(sheet->getEntries().size());
        for (const auto& entry : sheet->getEntries()) to.entries.push_back(entry.get());
    }
    extensions = book.extensionsAsSaved();
    source.extensions = &extensions;
    return source;
}

void ExportCommand::open() {
    if (!app.bookTypedRows()) return;
    // The sheets in the order of the Sheets menu, as the import offers them.
    std::vector<ExportDialog::Sheet> sheets;
    std::vector<const NavigateSheet*> inOrder;
    for (const ImportDialog::Sheet& sheet : ImportCommand(app).sheets()) {
        sheets.push_back({sheet.name, sheet.kind});
        inOrder.push_back(sheet.sheet);
    }
    // With the bank account window open, the bank account counts as the shown sheet, whatever the
    // current sheet is. The cast gives both branches one type.
    const NavigateSheet* shown = app.getAccountFrame()
                                     ? static_cast<NavigateSheet*>(app.getBankAccount())
                                     : app.getCurrentSheet();
    int first = -1;
    for (size_t i = 0; i < inOrder.size(); ++i) {
        if (shown && inOrder[i] == shown) first = static_cast<int>(i);
    }
    // The data file's name without its folder and extension, as the screen shows it.
    std::string base = app.getFileName().data();
    if (const size_t slash = base.find_last_of('/'); slash != std::string::npos)
        base.erase(0, slash + 1);
    // By now "books/house.vcd" is down to "house.vcd", and cutting 4 of its 9 characters leaves
    // "house". A name that is just ".vcd" stays whole, since cutting it would leave nothing.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".vcd") == 0)
        base.resize(base.size() - 4);
    if (base.empty()) base = "export";
    auto* dialog = new (std::nothrow)
        ExportDialog(sheets, first, CodePage::fromUtf8(CodePage::current(), base),
                     [this] { app.requestRepaint(); });
    if (!dialog) return;
    dialog->setWindowListener(new (std::nothrow)
                                  WindowAction([this, dialog] { dialogClosed(*dialog); }));
    app.showModal(dialog);
}

void ExportCommand::notice(int textSlot, const std::string& second) {
    app.showNotice(String(languageText(textSlot)), String(second.c_str()));
}

void ExportCommand::dialogClosed(ExportDialog& dialog) {
    app.requestRepaint();
    if (!dialog.isAccepted()) return;
    const std::string typed = dialog.getFileName();
    const std::string path = CodePage::toUtf8(CodePage::current(), typed);
    // Tested before the question about replacing, so that no Yes can lead to writing over the data
    // file.
    if (SheetExport::isDataFileOutput(path, app.getFileName().data())) {
        return notice(TextSlot::kDataFileNotReplaced, typed);
    }
    // Format and sheets are copied out of the dialog, because the answer to the question comes
    // later, when the dialog may be gone.
    const SheetExport::Format format = dialog.getFormat();
    const std::vector<DataFile::Kind> kinds = dialog.chosenKinds();
    // Another file of that name is replaced only when the user says so; Enter keeps it.
    struct stat existing {};
    // The name itself is looked at, without following it: a symbolic link counts as existing even
    // when its target is missing. If the look fails for another reason, the writing goes ahead and
    // reports its own error.
    if (::lstat(path.c_str(), &existing) == 0) {
        auto* box =
            new (std::nothrow) QuestionBox(String(languageText(TextSlot::kReplaceExisting)));
        if (!box) return;
        box->setEnterToNo();
        box->setWindowListener(new (std::nothrow) WindowAction([this, box, format, kinds, typed] {
            if (box->getActionCommand().equals(languageText(TextSlot::kYesAnswer))) {
                write(format, kinds, typed);
            }
            app.requestRepaint();
        }));
        app.showModal(box);
        return;
    }
    write(format, kinds, typed);
}

void ExportCommand::write(SheetExport::Format format, const std::vector<DataFile::Kind>& kinds,
                          const std::string& typed) {
    const int page = CodePage::current();
    const std::string path = CodePage::toUtf8(page, typed);
    // Declared before the source, which points at it, and so destroyed after it.
    ExtensionRecord extensions;
    const SheetExport::Source source = sourceOf(app.getBook(), extensions);
    // The texts are read in their own page, which the file records, as the tool reads them.
    const std::string text = SheetExport::write(format, source, kinds, app.getBook().codePage());
    // A stream without a buffer drops what is written to it; a failure is told to the user through
    // the notice below instead.
    std::ostream quiet(nullptr);
    AtomicFile file(path);
    file.setDiagnostics(quiet);
    if (const int err = file.write(text)) {
        return notice(TextSlot::kExportNotWritten, typed + ": " + std::strerror(err));
    }
    notice(TextSlot::kExportedTo, typed);
}
