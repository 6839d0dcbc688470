#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/DueCommands.h"
#include "app/ExportCommand.h"
#include "app/ImportCommand.h"
#include "app/Recovery.h"
#include "app/SearchCommand.h"
#include "app/UndoCommand.h"
#include "format/CodeSummary.h"
#include "format/Entry.h"
#include "foundation/String.h"
#include "graphics/BmpImage.h"
#include "services/Configuration.h"
#include "sheets/SheetBook.h"
#include "toolkit/MenuBar.h"
#include "windows/AddressBookWindow.h"
#include "windows/DocumentFiles.h"
#include "windows/DocumentHost.h"
#include "windows/StatisticsFrame.h"
#include "windows/SummaryFrame.h"

class AccountFrame;
class BankAccount;
class CanvasMenu;
class Component;
class CanvasMenuItem;
class Cashbook;
class CreditCard;
class DueDate;
class Frame;
class MsgBox;
class NavigateSheet;
class QuestionBox;
class SpreadSheet;
struct InputRefusal;
class WindowListener;

// The accounting application: the configuration, the language texts, the seven menus, the four
// account sheets, the start picture and the menu commands. The sheet shown in the main window
// is the current sheet; the bank account is edited in a window of its own instead.
class Vellicor : public Application, public DocumentHost {
public:
    static constexpr int16_t menuCount = 7;
    static constexpr int16_t itemCount = 37;
    // Appended to the help title for the help item; the dispatcher knows the item by it.
    static constexpr const char* helpSuffix = "       F1";
    // The dark cyan of the main window.
    static const Color workAreaColor;

    Vellicor();
    ~Vellicor() override;

    // 1 when at least `bytes` of the heap budget are free.
    static int16_t hasMemory(uint32_t bytes);
    // The fatal error box: `text`, or text 175 when null. Closing it ends the program.
    void errDialog(const char* text);
    void errDialogClosed();
    // 0, or 1 as soon as a menu or an item could not be made (what was made stays).
    int16_t createMenus();
    // 0, or 1 when a sheet could not be made (the ones made so far stay).
    int16_t createSheets();
    void deleteSheets();
    // Repaints the main window below the menu bar.
    void clearWorkArea();

    // Application
    void paint(Graphics& g) override;
    void repaint(Graphics&) override {}
    int16_t isModified() override;
    int16_t actionPerformed(const String& command) override { return processMenu(command); }
    // Every sheet's record and the extension record, in file order.
    int16_t read(std::istream& in) override;
    // 1 when every sheet wrote its record.
    int16_t save(std::ostream& out) override;

    // The commands. processMenu answers 1 for a command text it knows.
    int16_t processMenu(const String& command);
    void menuActionPerformed();
    void vc_saveQuestion_actionPerformed();
    void vc_exitQuestion_actionPerformed();
    void openSave() { documentFiles.openSave(); }
    // Books every row typed but not left yet, in the bank account window and in each grid
    // sheet (shown or not), as leaving it by Tab would, so that a save keeps what the screen
    // shows and the save question knows about it. False when a row could not be booked (its
    // notice is showing): the command waits for the user to correct it.
    bool bookTypedRows();
    // A notice of two lines, closed by OK.
    void showNotice(const String& first, const String& second);
    // The notice of a refused row: what was wrong in which column, and what it accepts.
    void showRefusal(const InputRefusal& why);
    // Shows entry `index` of `sheet` with the cursor on it (the entry count: the empty row
    // after the entries): the sheet on the screen, or the bank account in its window.
    void showEntry(NavigateSheet* sheet, int32_t index);
    void resetAndOpen() { documentFiles.resetAndOpen(); }

    // DocumentHost
    String getFileName() override { return fileName; }
    void setFileName(const String& name) override { fileName.set(name); }
    void readSheets(std::istream& in) override { read(in); }
    bool readReports(std::array<SheetRecord::ReadReport, 4>& reports) override;
    int16_t saveSheets(std::ostream& out) override { return save(out); }
    void setModified(int16_t flag) override;
    void documentSaved() override { recovery.afterSave(fileName.data()); }
    // What falls due is listed once a file was opened.
    void openingDone() override { dueCommands.showReminders(true); }
    void resetDocument() override;
    void documentOpened() override { showLastSheet(); }
    void closeAccountFrame() override;
    void requestRepaint() override { Application::requestRepaint(); }
    void setQuit(int16_t flag) override;
    void showModal(Frame* window) override;
    void showPopup(Frame* window) override;

    // Process-wide: -1 once a construction was abandoned (only the error box is running).
    static int16_t getConstructionFailed() { return constructionFailed; }

    // Read access for tests and the windows.
    NavigateSheet* getCurrentSheet() const { return currentSheet; }
    BankAccount* getBankAccount() const { return book.bankAccount(); }
    Cashbook* getCashbook() const { return book.cashbook(); }
    CreditCard* getCreditCard() const { return book.creditCard(); }
    DueDate* getDueDate() const { return book.dueDate(); }
    // The document: the four sheets and the file's extension record.
    SheetBook& getBook() { return book; }
    AccountFrame* getAccountFrame() const { return accountFrame; }
    const Entry* getClipboard() const { return clipboard.get(); }
    MenuBar& getMenuBar() { return menuBar; }
    CanvasMenu* getMenu(int16_t index) const;
    CanvasMenuItem* getMenuItem(int16_t index) const;
    const String& getLastCommand() const { return lastCommand; }
    int16_t getFatalError() const { return fatalError; }
    Configuration& getConfiguration() { return configuration; }

protected:
    // The close button acts as the Exit command.
    void closeRequested() override;
    // Memory ran out in a command or a window: the user is told, and the file is no longer
    // replaced without asking.
    void outOfMemory() override;
    // The program, the file's name or that it has none, `*` while changed, the shown sheet.
    std::string windowTitle() override;
    // Whatever one input event changes is one step of the undo history.
    void beforeInput() override {
        recovery.sync();
        collectPrintJobs();
        book.history().beginGroup();
    }
    void afterInput() override { book.history().endGroup(); }

    // Unregisters the current sheet and forgets it.
    void unregisterSheet();
    // Paints the window, gives it a listener that asks for a full repaint, and queues it.
    void openModal(Frame* window);
    void openPopup(Frame* window);
    // Not enough memory to go on at all: the two lines on standard output, a key, status 255.
    [[noreturn]] void lowMemoryExit(const char* firstLine, bool closeScreen);

    CanvasMenu* menu(int16_t index) const { return menus[index].get(); }

    // The tip at start, unless Vellic.cfg switched it off; the application calls it once it
    // is built.
    void showStartTip();

    static int16_t constructionFailed;
    // The open help viewer; the input manager owns it.
    Frame* helpViewer = nullptr;

private:
    enum class Asking : int16_t { New, Open, Exit, Restart };

    void drawStartImage();
    void showSheet(NavigateSheet* sheet);
    void openBankAccountWindow();
    void balanceHistory(int16_t days);
    // Data and settings: the settings window, after a notice when the file is too large to
    // be edited.
    void showPersonalInfo();
    void openCalculator();
    void openTips();
    // Keeps the switch of the tip at start in Vellic.cfg.
    void storeTipsAtStart(bool on);
    // Puts `text` into the cell (row, column) of the grid as typed keys, when that cell of the
    // bank account window or of the shown sheet is still the current one.
    void putIntoCell(Component* receiver, SpreadSheet* grid, int16_t row, int16_t column,
                     const std::string& text);
    // Prints the sheet the user is in: the bank account from its window, else the shown sheet.
    void printSheet();
    // The heading of a printed report (UTF-8): what it shows (in the screen's code page), the
    // file, and the dates of the sheet's first and last entry, underlined.
    std::string reportTitle(const std::string& what, const NavigateSheet* sheet);
    // Writes the UTF-8 text to printer.prn and hands that to the print spooler, which runs
    // beside the program; while one runs, the next report waits for it, so printer.prn is not
    // written under it.
    void printText(const std::string& utf8);
    void spoolReport(const std::string& utf8);
    // Tells the user of a print job that failed and starts the next waiting one.
    void collectPrintJobs();
    // (A vector: a deque would take memory as the program is made, before it can tell.)
    std::vector<std::string> waitingReports;
    void openAddressBook();
    // Keeps the address book in the document's extension record.
    void addressesChanged(const AddressBookWindow::Change& change,
                          const std::vector<AddressBook::Address>& all);
    // The code table dialog; the names it changes are kept in the extension record and shown
    // by the cashbook and the credit card.
    void openCodeTable();
    void codeNamesChanged(const CodeNames& names);
    // The summary per code of the cashbook, the credit card or both.
    CodeSummary::Result codeSummary(CodeSummary::Sheets sheets, CodeSummary::Period period,
                                    const std::optional<Date>& from,
                                    const std::optional<Date>& to) const;
    // The summary window; `again` gives it the choice it had before its chart was shown.
    void openSummary(const SummaryFrame::Choice* again = nullptr);
    // The balance history of a sheet with the income and expense of each period.
    std::vector<PeriodFlows::Flow> periodFlows(StatisticsFrame::Sheet sheet, int16_t days) const;
    // The statistics window: the balance history chart of the sheet the user is in, or the
    // summary per code of `sheet` over the dates from `from` to `to`; `closed` (when given)
    // runs when it closes, instead of the repaint.
    void openStatistics(bool byCode, const std::optional<Date>& from, const std::optional<Date>& to,
                        std::function<void()> closed,
                        StatisticsFrame::Sheet sheet = StatisticsFrame::Sheet::Cash);
    void commandShell();
    void notice(bool ownPlace);
    void cutOrCopy(bool cut);
    void pasteEntry();
    void deleteEntry();
    void exitCommand(Asking asking);
    void askSaveQuestion(Asking asking);
    QuestionBox* makeQuestion();
    // Destroys every window still queued in the input manager.
    void closeAllWindows();

    // The sheet shown last, which a new or opened document and a restart show again instead of
    // the start picture. Kept across the application objects of one run.
    enum class ShownSheet : int16_t { Cashbook, BankAccount, DueDates, CreditCard };
    static ShownSheet lastShown;
    // Set when quitting restarts: the next application object shows the last sheet.
    static bool restarting;
    void showLastSheet();

    std::array<std::unique_ptr<CanvasMenu>, menuCount> menus;
    Configuration configuration;
    NavigateSheet* currentSheet = nullptr;
    MsgBox* errorBox = nullptr;
    int16_t fatalError = 0;
    std::unique_ptr<WindowListener> menuBarListener;
    AccountFrame* accountFrame = nullptr;
    QuestionBox* exitQuestion = nullptr;
    QuestionBox* saveQuestion = nullptr;
    String fileName;
    String lastCommand;
    std::unique_ptr<Entry> clipboard;
    // The code page of the clipboard entry's text: the page of the texts it was copied from.
    int clipboardPage = 0;
    uint8_t errorBoxStyle = 0;
    SheetBook book;
    BmpImage startImage{String()};
    MenuBar menuBar;
    std::array<std::unique_ptr<CanvasMenuItem>, itemCount> menuItems;
    DocumentFiles documentFiles{*this};
    SearchCommand searchCommand{*this};
    ImportCommand importCommand{*this};
    ExportCommand exportCommand{*this};
    UndoCommand undoCommand{*this};
    DueCommands dueCommands{*this};
    // The recovery journal of the document.
    Recovery recovery{book, *this, [this](const String& name) { documentFiles.openFile(name); }};
    // Which command asked the open question, and whether quitting then restarts.
    Asking asking = Asking::New;
    int16_t restartPending = 0;
    // The tip the tips box shows next (-1: the tip of the day), and whether this run showed
    // its tip at start; both outlive a restart.
    static int32_t nextTip;
    static bool startTipDone;
};
