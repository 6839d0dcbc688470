#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/DataFile.h"
#include "foundation/String.h"
#include "import/ImportPreview.h"
#include "import/ImportRules.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class ListBox;
class NavigateSheet;
class Panel;

// The import dialog: a bank statement already read from its file, the sheet it goes into and
// the rules file that says how the bank writes it (or none). Each choice lists at once what
// the import would do: every row of the statement as new, duplicate or refused (with the
// reason), and the counts. OK (Alt+O, Enter) closes it with the new rows to be booked; Cancel
// (Alt+C, Escape) closes it and nothing changes. The sheet button (Alt and the first letter
// of "Sheet") and the rules button (Alt and the first letter of "No rules") step through
// their choices.
class ImportDialog : public Frame {
public:
    struct Sheet {
        std::string name;  // in the screen's code page
        DataFile::Kind kind = DataFile::Kind::Bank;
        NavigateSheet* sheet = nullptr;
    };
    struct Rules {
        std::string name;  // as the button shows it, in the screen's code page
        std::string path;  // empty: no rules
    };

    ImportDialog(std::string statementBytes, std::vector<Sheet> sheets, size_t firstSheet,
                 std::vector<Rules> rules, int codePage, std::function<void()> repaintRequest);
    ~ImportDialog() override;

    // Reads the statement again with the chosen sheet and rules and lists what it finds.
    void runPreview();
    // Steps to the next sheet or rules file and lists again.
    void nextSheet();
    void nextRules();

    // After the dialog closed: whether OK let the new rows be booked, and into which sheet.
    bool isAccepted() const { return accepted; }
    const Sheet& chosenSheet() const { return sheets[sheetIndex]; }
    size_t getSheetIndex() const { return sheetIndex; }
    size_t getRulesIndex() const { return rulesIndex; }
    ImportPreview* getPreview() const { return preview.get(); }
    // A line of the list as shown.
    std::string lineText(int32_t line) const;

    ListBox* getList() const { return list.get(); }
    Label* getStatusLabel() const { return statusLabel.get(); }
    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    Button* getSheetButton() const { return sheetButton.get(); }
    Button* getRulesButton() const { return rulesButton.get(); }

    String getActionCommand() override { return String(); }
    String getName() override { return String(); }

private:
    void accept();
    void showStatus(const std::string& text);

    std::string bytes;
    std::vector<Sheet> sheets;
    size_t sheetIndex = 0;
    std::vector<Rules> rulesFiles;
    size_t rulesIndex = 0;
    int codePage;
    std::function<void()> repaintRequest;
    ImportRules rules;
    std::unique_ptr<ImportPreview> preview;
    std::vector<ImportPreview::Item> items;
    // The rules file could not be read: why, and nothing can be booked.
    std::string rulesProblem;
    bool accepted = false;

    std::unique_ptr<Button> sheetButton;
    std::unique_ptr<Button> rulesButton;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<Label> statusLabel;
    std::unique_ptr<ListBox> list;
    std::unique_ptr<Panel> panel;
};
