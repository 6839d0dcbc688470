#pragma once

#include <string>
#include <vector>

#include "windows/ImportDialog.h"

class FileDialog;
class Vellicor;

// The Import command: the statement file is chosen in the file dialog (every file of the
// folder listed), then the import dialog lists what importing it would do into the chosen
// sheet with the chosen rules (the *.rules files of the current folder and of the
// statement's own folder, or none); OK books the new rows into the sheet as one change, and
// the sheet is shown. Rows typed but not left yet are booked first, as Save does.
class ImportCommand {
public:
    explicit ImportCommand(Vellicor& app) : app(app) {}

    void open();

    // The sheets in the order of the Sheets menu.
    std::vector<ImportDialog::Sheet> sheets() const;
    // The rules files of `folders` (UTF-8 paths; "" the current folder), sorted by name, each
    // file once; shown by name in the current folder, else by its path.
    static std::vector<ImportDialog::Rules> rulesFiles(const std::vector<std::string>& folders);

private:
    void fileChosen(FileDialog& dialog);
    void dialogClosed(ImportDialog& dialog);
    void notice(int textSlot, const std::string& second);

    Vellicor& app;
};
