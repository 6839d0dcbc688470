#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/DataFile.h"
#include "foundation/String.h"
#include "import/SheetExport.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The export dialog: the format (JSON, CSV or a ledger journal), the sheets (all four, or
// one; CSV takes one sheet at a time) and the name of the file to write, which starts as the
// data file's name with the format's extension. The format button (Alt+F) and the sheet
// button (Alt and the first letter of "Sheet") step through their choices; OK (Alt+O, Enter)
// closes it with a name, Cancel (Alt+C, Escape) without.
class ExportDialog : public Frame {
public:
    struct Sheet {
        std::string name;  // in the screen's code page
        DataFile::Kind kind = DataFile::Kind::Bank;
    };

    // `firstSheet` is the index of the sheet shown, or -1 for all four. `baseName` is the
    // file name the export's name starts from, without an extension, in the screen's code page.
    ExportDialog(std::vector<Sheet> sheets, int firstSheet, std::string baseName,
                 std::function<void()> repaintRequest);
    ~ExportDialog() override;

    void nextFormat();
    void nextSheet();

    bool isAccepted() const { return accepted; }
    SheetExport::Format getFormat() const { return format; }
    // The sheets to write, in the file's order for all four.
    std::vector<DataFile::Kind> chosenKinds() const;
    // The name as typed (screen code page).
    const std::string& getFileName() const { return fileName; }
    // The name the field starts with for the current choices.
    std::string suggestedName() const;

    Button* getFormatButton() const { return formatButton.get(); }
    Button* getSheetButton() const { return sheetButton.get(); }
    TextField* getNameField() const { return nameField.get(); }
    Button* getOkButton() const { return okButton.get(); }

    int16_t keyTyped(uint16_t key) override;
    String getActionCommand() override { return String(); }
    String getName() override { return String(); }

private:
    void showChoices();
    std::string sheetLabel() const;

    std::vector<Sheet> sheets;
    int sheetIndex;  // -1: all four
    std::string baseName;
    std::function<void()> repaintRequest;
    SheetExport::Format format = SheetExport::Format::Json;
    std::string fileName;
    // All four were chosen when CSV made them one sheet.
    bool allForCsv = false;
    bool accepted = false;

    std::unique_ptr<Button> formatButton;
    std::unique_ptr<Button> sheetButton;
    std::unique_ptr<Label> nameLabel;
    std::unique_ptr<TextField> nameField;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<Panel> panel;
};
