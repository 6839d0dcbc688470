#pragma once

#include <string>
#include <vector>

#include "import/SheetExport.h"
#include "windows/ExportDialog.h"

class SheetBook;
class Vellicor;

// The Export command: the export dialog chooses the format, the sheets (the shown one to
// start with, or all four) and the file; the export is written in one step, in the same
// bytes vellicor-tool export writes from the saved file. A data file is never written over;
// another file of the chosen name is replaced only after a question (Enter keeps it).
// Rows typed but not left yet are booked first, as Save does.
class ExportCommand {
public:
    explicit ExportCommand(Vellicor& app) : app(app) {}

    void open();

    // What the export is written from: the book's entries, as saving would store them.
    // `extensions` receives the record the source points at.
    static SheetExport::Source sourceOf(const SheetBook& book, ExtensionRecord& extensions);

private:
    void dialogClosed(ExportDialog& dialog);
    // Writes the export under the typed name and says how that went.
    void write(SheetExport::Format format, const std::vector<DataFile::Kind>& kinds,
               const std::string& typed);
    void notice(int textSlot, const std::string& second);

    Vellicor& app;
};
