#include "app/Vellicor.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/WindowTitle.h"
#include "format/AddressBook.h"
#include "format/BalanceHistory.h"
#include "format/CashEntry.h"
#include "format/Chart.h"
#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "format/ExtensionRecord.h"
#include "format/PeriodFlows.h"
#include "format/PeriodTotal.h"
#include "format/PlainFile.h"
#include "foundation/CodePage.h"
#include "foundation/Today.h"
#include "platform/Bgi.h"
#include "platform/Dos.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"
#include "platform/PrintSpooler.h"
#include "services/DataFiles.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "toolkit/CanvasMenu.h"
#include "toolkit/CanvasMenuItem.h"
#include "toolkit/MsgBox.h"
#include "toolkit/SpreadSheet.h"
#include "windows/AboutBox.h"
#include "windows/AccountFrame.h"
#include "windows/AddressBookWindow.h"
#include "windows/BalanceHistoryFrame.h"
#include "windows/CalculatorWindow.h"
#include "windows/CodeTableWindow.h"
#include "windows/FileBrowserFrame.h"
#include "windows/MakeWindow.h"
#include "windows/NoticeBox.h"
#include "windows/PersonalInfoWindow.h"
#include "windows/QuestionBox.h"
#include "windows/StatisticsFrame.h"
#include "windows/SummaryFrame.h"
#include "windows/TipsBox.h"
#include "windows/WindowAction.h"

namespace {

// Menu titles: text and key slot, and the item capacity handed to the menu.
struct MenuSpec {
    int16_t slot;
    int16_t capacity;
};
constexpr MenuSpec kMenus[Vellicor::menuCount] = {
    {TextSlot::kFileMenu, 3},    {TextSlot::kEditMenu, 2},  {TextSlot::kSheetsMenu, 2},
    {TextSlot::kReportsMenu, 4}, {TextSlot::kToolsMenu, 1}, {TextSlot::kPersonalMenu, 2},
    {TextSlot::kHelpMenu, 5}};

// The items in menu order. The help item (the help title's text, in the last menu) carries the F1
// suffix.
struct ItemSpec {
    int16_t menu;
    int16_t slot;
    int16_t mnemonic;
};
constexpr ItemSpec kItems[Vellicor::itemCount] = {
    {0, TextSlot::kNewItem, 0},           {0, TextSlot::kOpenItem, 0},
    {0, TextSlot::kSaveItem, 0},          {0, TextSlot::kSaveAsItem, 5},
    {0, TextSlot::kImportItem, 0},        {0, TextSlot::kExportItem, 0},
    {0, TextSlot::kPrintItem, 0},         {0, TextSlot::kExitItem, 0},
    {1, TextSlot::kUndoItem, 0},          {1, TextSlot::kRedoItem, 0},
    {1, TextSlot::kCutItem, 0},           {1, TextSlot::kCopyItem, 0},
    {1, TextSlot::kPasteItem, 0},         {1, TextSlot::kDeleteItem, 0},
    {1, TextSlot::kSearchItem, 0},        {1, TextSlot::kSearchAgainItem, 0},
    {2, TextSlot::kCashbookItem, 0},      {2, TextSlot::kBankAccountItem, 0},
    {2, TextSlot::kDueDatesItem, 0},      {2, TextSlot::kCreditCardItem, 1},
    {3, TextSlot::kSummaryItem, 0},       {3, TextSlot::kBalanceByDayItem, 0},
    {3, TextSlot::kBalanceByWeekItem, 0}, {3, TextSlot::kBalanceByMonthItem, 0},
    {3, TextSlot::kBalanceByYearItem, 0}, {3, TextSlot::kStatisticsItem, 0},
    {3, TextSlot::kCodeTableItem, 0},     {4, TextSlot::kFileBrowserItem, 0},
    {4, TextSlot::kCalculatorItem, 0},    {4, TextSlot::kCommandShellItem, 0},
    {5, TextSlot::kAddressBookItem, 0},   {5, TextSlot::kShowPersonalItem, 0},
    {6, TextSlot::kHelpMenu, 0},          {6, TextSlot::kTipsItem, 1},
    {6, TextSlot::kSeparatorItem, 0},     {6, TextSlot::kRestartItem, 0},
    {6, TextSlot::kAboutItem, 0},
};

// The commands in the order the dispatcher compares their labels: the first equal label wins.
constexpr int16_t kDispatchOrder[] = {
    TextSlot::kNewItem,           TextSlot::kOpenItem,          TextSlot::kSaveItem,
    TextSlot::kSaveAsItem,        TextSlot::kPrintItem,         TextSlot::kExitItem,
    TextSlot::kCutItem,           TextSlot::kCopyItem,          TextSlot::kPasteItem,
    TextSlot::kDeleteItem,        TextSlot::kUndoItem,          TextSlot::kRedoItem,
    TextSlot::kCashbookItem,      TextSlot::kBankAccountItem,   TextSlot::kDueDatesItem,
    TextSlot::kCreditCardItem,    TextSlot::kSummaryItem,       TextSlot::kCodeTableItem,
    TextSlot::kBalanceByDayItem,  TextSlot::kBalanceByWeekItem, TextSlot::kBalanceByMonthItem,
    TextSlot::kBalanceByYearItem, TextSlot::kExportItem,        TextSlot::kSearchItem,
    TextSlot::kSearchAgainItem,   TextSlot::kImportItem,        TextSlot::kFileBrowserItem,
    TextSlot::kCalculatorItem,    TextSlot::kCommandShellItem,  TextSlot::kStatisticsItem,
    TextSlot::kAddressBookItem,   TextSlot::kShowPersonalItem,  TextSlot::kHelpMenu,
    TextSlot::kTipsItem,          TextSlot::kRestartItem,       TextSlot::kAboutItem};

// Alt with the letter marked by tildes in a menu title ("~H~elp" gives Alt+H), or 0.
uint16_t altKeyOfMark(const char* title) {
    const char* mark = title ? std::strchr(title, '~') : nullptr;
    if (!mark || !mark[1]) return 0;
    const char letter = mark[1];
    return letter >= '0' && letter <= '9' ? 0 : KeyCode::altKey(letter);
}

// The key that opens menu `index`: its title's key, unless an item of the same menu carries
// that key too (the help title and the help item share one slot, so F1 would only drop the
// menu and never reach the help). Such a title opens with Alt and its marked letter instead.
uint16_t titleKey(int16_t index) {
    const int16_t slot = kMenus[index].slot;
    const auto key = static_cast<uint16_t>(languageKey(slot));
    for (const ItemSpec& item : kItems) {
        if (item.menu == index && item.slot == slot && key != 0) {
            if (const uint16_t alt = altKeyOfMark(languageText(slot))) return alt;
        }
    }
    return key;
}

// A menu whose title, item labels or item list ran out of memory is left short or empty, and
// would show blank entries or miss commands; such menus count as not made.
bool menusWhole(const std::array<std::unique_ptr<CanvasMenu>, Vellicor::menuCount>& menus,
                const std::array<std::unique_ptr<CanvasMenuItem>, Vellicor::itemCount>& items) {
    std::array<int16_t, Vellicor::menuCount> counts{};
    for (int16_t i = 0; i < Vellicor::itemCount; ++i) {
        const ItemSpec& spec = kItems[i];
        std::size_t length = std::char_traits<char>::length(languageText(spec.slot));
        if (spec.menu == 6 && spec.slot == TextSlot::kHelpMenu)
            length += std::char_traits<char>::length(Vellicor::helpSuffix);
        if (static_cast<std::size_t>(items[i]->getLabel().length()) != length) return false;
        ++counts[spec.menu];
    }
    for (int16_t i = 0; i < Vellicor::menuCount; ++i) {
        if (static_cast<std::size_t>(menus[i]->getTitle().length()) !=
                std::char_traits<char>::length(languageText(kMenus[i].slot)) ||
            menus[i]->getItemCount() != counts[i]) {
            return false;
        }
    }
    return true;
}

// Runs a start-up step that may allocate through the standard library, whose allocations throw
// when the heap budget is spent. Answers false when the step ran out of memory.
template <class Step>
bool withinMemory(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The report of a sheet is kept in the screen's code page; the print file is UTF-8 text. Line
// breaks and the other ASCII bytes stay as they are (the code page shows pictures for the
// control bytes, which a text file must not get).
std::string toUtf8(const std::string& text) {
    const int page = CodePage::current();
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text) {
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            CodePage::appendUtf8(out, CodePage::toUnicode(page, byte));
        }
    }
    return out;
}

}  // namespace

const Color Vellicor::workAreaColor{0, 128, 128};
int16_t Vellicor::constructionFailed = 0;
Vellicor::ShownSheet Vellicor::lastShown = Vellicor::ShownSheet::Cashbook;
bool Vellicor::restarting = false;

Vellicor::Vellicor() {
    if (!hasMemory(4000)) {
        lowMemoryExit("Error! Extremely low memory to run the application.\n", true);
    }
    quit = 0;

    int language = -1;
    if (!withinMemory([&language] { language = readLanguageFile(); })) language = -1;
    if (language != 0 || !hasMemory(10000)) {
        const bool noLanguage = language != 0;
        std::cerr << "Vellicor::Vellicor(): Exiting program!" << std::endl;
        errDialog(noLanguage ? "could not find language.dat file!" : nullptr);
        constructionFailed = -1;
        return;
    }

    String driver, path, screen;
    int16_t colors = 0;
    withinMemory([this] { configuration.read(); });
    configuration.getDisplay(driver, path, screen, colors);
    // Without a driver setting (no Vellic.cfg yet, or none in it) the standard VGA screen is
    // meant; an empty driver name would be looked for as a driver file and fail to start.
    if (driver.length() == 0 && driver.set("VGA") < 0) {
        // Without memory for the driver's name the screen cannot be set up at all.
        lowMemoryExit("Error! Not enough memory to run the application.\n", true);
    }
    initGraphics(driver, path, screen, colors);

    int16_t menusMade = 1;
    if (!withinMemory([this, &menusMade] { menusMade = createMenus(); })) menusMade = 1;
    if (menusMade != 0) {
        if (!hasMemory(1000)) {
            lowMemoryExit("Error! Not enough memory to run the application.\n", false);
        }
        errDialog(nullptr);
        constructionFailed = -1;
        return;
    }

    setMenuBar(&menuBar);
    menuBarListener.reset(new (std::nothrow) WindowAction([this] { menuActionPerformed(); }));
    if (!menuBarListener) {
        // Menus that cannot report a choice leave no way to use or end the program.
        errDialog(nullptr);
        constructionFailed = -1;
        return;
    }
    menuBar.setWindowListener(menuBarListener.get());

    if (!hasMemory(75000)) {
        errDialog(nullptr);
        constructionFailed = -1;
        return;
    }

    int16_t sheetsMade = 1;
    if (!withinMemory([this, &sheetsMade] { sheetsMade = createSheets(); })) sheetsMade = 1;
    if (sheetsMade != 0) {
        deleteSheets();
        if (!hasMemory(1000)) {
            lowMemoryExit("Error! Not enough memory to run the application.\n", true);
        }
        errDialog(nullptr);
        return;
    }

    // The keys of the due dates and of reconciling come before the sheets'.
    addComponent(dueCommands.keys());

    // Without memory for the picture the work area is plain.
    withinMemory([this] { startImage.load(String(findDataFile("image5.bmp").c_str())); });
    // After a restart the sheet that was showing is shown again.
    if (restarting) {
        restarting = false;
        showLastSheet();
    }
    // Changes a crash or a kill kept from being saved are offered back.
    withinMemory([this] { recovery.atStart(); });
}

Vellicor::~Vellicor() {
    // Windows still open belong to the input manager, which never destroys what is queued;
    // the bank account window refers to its sheet, so all of them go before the sheets.
    closeAllWindows();
    removeComponent(dueCommands.keys());
    // After an abandoned construction no sheet was made, and there is nothing to report.
    if (constructionFailed != -1) deleteSheets();
    clipboard.reset();
    for (auto& item : menuItems) item.reset();
    for (auto& m : menus) m.reset();
    menuBar.setWindowListener(nullptr);
    menuBarListener.reset();
    setMenuBar(nullptr);
}

int16_t Vellicor::hasMemory(uint32_t bytes) {
    return checkFreeHeap() >= bytes ? 1 : 0;
}

void Vellicor::lowMemoryExit(const char* firstLine, bool closeScreen) {
    if (closeScreen) closegraph();
    std::cout << firstLine << "Free more memory and try again...\n";
    std::cout.flush();
    Dos::waitForKey();
    std::cerr.flush();
    std::exit(255);
}

void Vellicor::errDialog(const char* text) {
    std::cerr << "Vellicor::errDialog(): Error! Not Enough memory to continue the application!"
              << std::endl;
    errorBoxStyle = MsgBox::OK;
    auto* box = new (std::nothrow)
        MsgBox(String(text ? text : languageText(TextSlot::kNoMemory)), errorBoxStyle);
    errorBox = box;
    fatalError = 1;
    if (!box) {
        // Not even the box could be made: there is nothing left to show, so the pass ends.
        quit = 1;
        return;
    }
    box->setWindowListener(new (std::nothrow) WindowAction([this] { errDialogClosed(); }));
    addPopup(box);
}

void Vellicor::errDialogClosed() {
    errorBox = nullptr;
    if (fatalError == 1) quit = 1;
}

int16_t Vellicor::createMenus() {
    menuBar.setEnabled(1);
    menuBar.setSize(static_cast<int16_t>(graphics.getScreenWidth() - 1), 26);
    menuBar.setSpacing(12, 3);

    for (int16_t i = 0; i < menuCount; ++i) {
        const int16_t slot = kMenus[i].slot;
        menus[i].reset(new (std::nothrow)
                           CanvasMenu(String(languageText(slot)), kMenus[i].capacity, titleKey(i)));
        if (!menus[i]) return 1;
        menuBar.addMenu(menus[i].get());
    }
    for (int16_t i = 0; i < itemCount; ++i) {
        const ItemSpec& spec = kItems[i];
        String label(languageText(spec.slot));
        if (spec.menu == 6 && spec.slot == TextSlot::kHelpMenu) label.concat(helpSuffix);
        menuItems[i].reset(new (std::nothrow) CanvasMenuItem(
            label, static_cast<uint16_t>(languageKey(spec.slot)), spec.mnemonic));
        if (!menuItems[i]) return 1;
    }
    for (int16_t i = 0; i < itemCount; ++i) menus[kItems[i].menu]->addItem(menuItems[i].get());
    return menusWhole(menus, menuItems) ? 0 : 1;
}

int16_t Vellicor::createSheets() {
    currentSheet = nullptr;
    const int16_t made = book.create();
    for (std::size_t i = 0; i < SheetBook::count; ++i) {
        if (NavigateSheet* sheet = book.sheetAt(i)) {
            sheet->setRefusalListener([this](const InputRefusal& why) { showRefusal(why); });
        }
    }
    return made;
}

void Vellicor::showRefusal(const InputRefusal& why) {
    // "Income: not a valid amount", then what the cell accepts.
    String first;
    if (why.headerSlot >= 0) {
        std::string header = languageText(why.headerSlot);
        header.erase(0, header.find_first_not_of(' '));
        header.erase(header.find_last_not_of(' ') + 1);
        first.set((header + ": ").c_str());
    }
    first.concat(languageText(why.problemSlot));
    if (why.acceptedSlot < 0) {
        openModal(new (std::nothrow) NoticeBox(first));
        return;
    }
    openModal(new (std::nothrow) NoticeBox(first, String(languageText(why.acceptedSlot))));
}

void Vellicor::showNotice(const String& first, const String& second) {
    openModal(new (std::nothrow) NoticeBox(first, second));
}

void Vellicor::deleteSheets() {
    if (currentSheet) {
        removeComponent(currentSheet);
        currentSheet = nullptr;
    }
    book.destroy();
    reportFreeHeap("after duedate");
}

void Vellicor::paint(Graphics& g) {
    g.setColor(workAreaColor);
    g.fillRect(0, 0, g.getScreenWidth(), g.getScreenHeight());
    drawStartImage();
}

void Vellicor::drawStartImage() {
    // The picture file is opened at every drawing; a screen without it is still usable.
    withinMemory([this] { startImage.draw(188, 114); });
}

void Vellicor::clearWorkArea() {
    graphics.setClip(0, 30, graphics.getScreenWidth(),
                     static_cast<int16_t>(graphics.getScreenHeight() - 4));
    graphics.setColor(workAreaColor);
    graphics.fillRect(0, 0, graphics.getScreenWidth(), graphics.getScreenHeight());
    graphics.resetClip();
    drawStartImage();
}

void Vellicor::resetDocument() {
    // The document's changes were saved or given up by now.
    recovery.discard();
    fileName.set("");
    documentFiles.forgetIncomplete();
    documentFiles.closeFile();
    unregisterSheet();
    // The bank account window edits the sheet that is about to go.
    closeAccountFrame();
    deleteSheets();
    int16_t made = 1;
    if (!withinMemory([this, &made] { made = createSheets(); })) made = 1;
    if (made != 0) {
        // Without its sheets the program cannot go on: the fatal box ends it.
        deleteSheets();
        errDialog(nullptr);
        return;
    }
    recovery.afterReset();
    showLastSheet();
}

void Vellicor::showLastSheet() {
    switch (lastShown) {
        case ShownSheet::BankAccount:
            openBankAccountWindow();
            break;
        case ShownSheet::DueDates:
            showSheet(getDueDate());
            break;
        case ShownSheet::CreditCard:
            showSheet(getCreditCard());
            break;
        case ShownSheet::Cashbook:
            showSheet(getCashbook());
            break;
    }
    requestRepaint();
}

std::string Vellicor::windowTitle() {
    // The sheet's name is its Sheets menu item's label.
    int16_t slot = 0;
    if (accountFrame)
        slot = TextSlot::kBankAccountItem;
    else if (currentSheet && currentSheet == getCashbook())
        slot = TextSlot::kCashbookItem;
    else if (currentSheet && currentSheet == getDueDate())
        slot = TextSlot::kDueDatesItem;
    else if (currentSheet && currentSheet == getCreditCard())
        slot = TextSlot::kCreditCardItem;
    const char* unnamed = languageText(TextSlot::kUnnamed);
    const char* sheet = slot ? languageText(slot) : nullptr;
    return WindowTitle::compose(fileName.data(), isModified() != 0, unnamed ? unnamed : "",
                                sheet ? WindowTitle::withoutKey(sheet) : "");
}

int16_t Vellicor::isModified() {
    // Every sheet that is saved counts, the credit card included: its changes would be lost
    // without the question as well.
    return book.isModified();
}

int16_t Vellicor::read(std::istream& in) {
    book.read(in);
    recovery.afterRead(fileName.data());
    return 0;
}

bool Vellicor::readReports(std::array<SheetRecord::ReadReport, 4>& reports) {
    for (size_t i = 0; i < reports.size() && i < SheetBook::count; ++i) {
        const NavigateSheet* sheet = book.sheetAt(i);
        reports[i] = sheet ? sheet->getReadReport() : SheetRecord::ReadReport{};
    }
    return true;
}

void Vellicor::outOfMemory() {
    Application::outOfMemory();
    // Whatever the step was doing is not known to be whole: the file is not replaced without
    // asking from now on.
    documentFiles.markIncomplete();
    withinMemory([this] {
        std::unique_ptr<Frame> box(
            makeWindow<NoticeBox>(String(languageText(TextSlot::kOutOfMemory))));
        if (!box) return;
        box->setWindowListener(new WindowAction([this] { requestRepaint(); }));
        showModal(box.release());
    });
}

int16_t Vellicor::save(std::ostream& out) {
    return book.save(out);
}

void Vellicor::setModified(int16_t flag) {
    book.setModified(flag);
}

void Vellicor::closeAccountFrame() {
    AccountFrame* frame = accountFrame;
    if (!frame) return;
    accountFrame = nullptr;
    frame->close();
    removePopup(frame);
    delete frame;
}

void Vellicor::setQuit(int16_t flag) {
    quit = flag;
    if (flag == 0) return;
    // A clean end: the changes were saved, or the user chose to give them up.
    recovery.discard();
    if (currentSheet) removeComponent(currentSheet);
    if (restartPending) {
        setRestartFlag(1);
        restarting = true;
    }
}

void Vellicor::showModal(Frame* window) {
    if (!window) return;
    window->paint(graphics);
    addModal(window);
}

void Vellicor::showPopup(Frame* window) {
    if (!window) return;
    window->paint(graphics);
    addPopup(window);
}

void Vellicor::openModal(Frame* window) {
    if (!window) return outOfMemory();
    window->setWindowListener(new (std::nothrow) WindowAction([this] { requestRepaint(); }));
    showModal(window);
}

void Vellicor::openPopup(Frame* window) {
    if (!window) return outOfMemory();
    window->setWindowListener(new (std::nothrow) WindowAction([this] { requestRepaint(); }));
    showPopup(window);
}

void Vellicor::closeAllWindows() {
    closeAccountFrame();
    while (Component* window = inputManager.getModal()) {
        removeModal(window);
        delete window;
    }
    while (Component* window = inputManager.getPopup()) {
        removePopup(window);
        if (window == errorBox) errorBox = nullptr;
        delete window;
    }
}

CanvasMenu* Vellicor::getMenu(int16_t index) const {
    return index >= 0 && index < menuCount ? menus[index].get() : nullptr;
}

CanvasMenuItem* Vellicor::getMenuItem(int16_t index) const {
    return index >= 0 && index < itemCount ? menuItems[index].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Commands

void Vellicor::menuActionPerformed() {
    lastCommand.set(menuBar.getName());
    actionPerformed(lastCommand);
}

void Vellicor::unregisterSheet() {
    if (!currentSheet) return;
    removeComponent(currentSheet);
    currentSheet = nullptr;
}

int16_t Vellicor::processMenu(const String& command) {
    int16_t found = -1;
    for (int16_t slot : kDispatchOrder) {
        if (command.equals(languageText(slot))) {
            found = slot;
            break;
        }
    }
    switch (found) {
        case TextSlot::kNewItem:
        case TextSlot::kOpenItem:
        case TextSlot::kSaveItem:
        case TextSlot::kSaveAsItem:
            // What is typed on the screen is saved, or asked about, with the rest; a typed
            // row that cannot be booked stops the command, for the user to correct it.
            if (!bookTypedRows()) return 1;
            break;
        default:
            break;
    }
    switch (found) {
        case TextSlot::kNewItem:
            if (isModified()) {
                askSaveQuestion(Asking::New);
            } else {
                resetDocument();
                clearWorkArea();
            }
            return 1;
        case TextSlot::kOpenItem:
            if (isModified()) {
                askSaveQuestion(Asking::Open);
            } else {
                documentFiles.openFileDialog();
            }
            return 1;
        case TextSlot::kSaveItem:
            if (fileName.length() == 0) {
                documentFiles.saveAsDialog();
            } else {
                openSave();
            }
            return 1;
        case TextSlot::kSaveAsItem:
            documentFiles.saveAsDialog();
            return 1;
        case TextSlot::kPrintItem:
            printSheet();
            return 1;
        case TextSlot::kExitItem:
            exitCommand(Asking::Exit);
            return 1;
        case TextSlot::kCutItem:
            cutOrCopy(true);
            return 1;
        case TextSlot::kCopyItem:
            cutOrCopy(false);
            return 1;
        case TextSlot::kPasteItem:
            pasteEntry();
            return 1;
        case TextSlot::kDeleteItem:
            deleteEntry();
            return 1;
        case TextSlot::kCashbookItem:
            showSheet(getCashbook());
            return 1;
        case TextSlot::kDueDatesItem:
            showSheet(getDueDate());
            return 1;
        case TextSlot::kCreditCardItem:
            showSheet(getCreditCard());
            return 1;
        case TextSlot::kBankAccountItem:
            openBankAccountWindow();
            return 1;
        case TextSlot::kBalanceByDayItem:
            balanceHistory(1);
            return 1;
        case TextSlot::kBalanceByWeekItem:
            balanceHistory(7);
            return 1;
        case TextSlot::kBalanceByMonthItem:
            balanceHistory(30);
            return 1;
        case TextSlot::kBalanceByYearItem:
            balanceHistory(365);
            return 1;
        case TextSlot::kFileBrowserItem: {
            unregisterSheet();
            auto* browser = makeWindow<FileBrowserFrame>();
            if (browser) {
                browser->setPosition(4, 30);
                browser->setSize(625, 420);
            }
            openModal(browser);
            return 1;
        }
        case TextSlot::kCommandShellItem:
            commandShell();
            return 1;
        case TextSlot::kShowPersonalItem:
            unregisterSheet();
            showPersonalInfo();
            return 1;
        case TextSlot::kRestartItem:
            exitCommand(Asking::Restart);
            return 1;
        case TextSlot::kAboutItem:
            unregisterSheet();
            openModal(makeWindow<AboutBox>());
            return 1;
        case TextSlot::kUndoItem:
            undoCommand.undo();
            return 1;
        case TextSlot::kRedoItem:
            undoCommand.redo();
            return 1;
        case TextSlot::kSearchItem:
            searchCommand.open();
            return 1;
        case TextSlot::kSearchAgainItem:
            searchCommand.again();
            return 1;
        case TextSlot::kCalculatorItem:
            openCalculator();
            return 1;
        case TextSlot::kTipsItem:
            openTips();
            return 1;
        case TextSlot::kAddressBookItem:
            openAddressBook();
            return 1;
        case TextSlot::kSummaryItem:
            openSummary();
            return 1;
        case TextSlot::kStatisticsItem:
            openStatistics(false, std::nullopt, std::nullopt, {});
            return 1;
        case TextSlot::kCodeTableItem:
            openCodeTable();
            return 1;
        case TextSlot::kImportItem:
            importCommand.open();
            return 1;
        case TextSlot::kExportItem:
            exportCommand.open();
            return 1;
        case TextSlot::kHelpMenu:
            notice(false);
            return 1;
        default:
            return 0;
    }
}

void Vellicor::showSheet(NavigateSheet* sheet) {
    // Going to another sheet leaves the row typed in the bank account window: it is booked,
    // not lost with the window; one that cannot be booked keeps the window for correction.
    if (accountFrame && accountFrame->bookTypedRow() < 0) return;
    unregisterSheet();
    closeAccountFrame();
    if (!sheet) return;
    currentSheet = sheet;
    lastShown = sheet == getDueDate()      ? ShownSheet::DueDates
                : sheet == getCreditCard() ? ShownSheet::CreditCard
                                           : ShownSheet::Cashbook;
    currentSheet->paint(graphics);
    addComponent(currentSheet);
}

void Vellicor::showEntry(NavigateSheet* sheet, int32_t index) {
    if (!sheet || index < 0 || index > sheet->entryCount()) return;
    const auto at = static_cast<int16_t>(index);
    if (sheet == getBankAccount()) {
        if (!accountFrame) openBankAccountWindow();
        if (accountFrame) accountFrame->showEntry(at);
    } else {
        if (sheet != currentSheet || accountFrame) showSheet(sheet);
        sheet->selectIndex(at);
        sheet->showFrom(sheet->getTopIndex());
    }
    requestRepaint();
}

void Vellicor::openBankAccountWindow() {
    // The window is replaced without closing: its listener is not told. Its typed row is
    // booked first, so that the new window shows it; one that cannot be booked keeps it.
    if (accountFrame && accountFrame->bookTypedRow() < 0) return;
    unregisterSheet();
    if (AccountFrame* old = accountFrame) {
        accountFrame = nullptr;
        removePopup(old);
        delete old;
    }
    if (!getBankAccount()) return;
    auto* frame = makeWindow<AccountFrame>(getBankAccount());
    if (!frame) return outOfMemory();
    accountFrame = frame;
    lastShown = ShownSheet::BankAccount;
    frame->paint(graphics);
    frame->setWindowListener(new (std::nothrow) WindowAction([this, frame] {
        if (accountFrame == frame) accountFrame = nullptr;
        requestRepaint();
    }));
    addPopup(frame);
}

void Vellicor::showPersonalInfo() {
    auto* window = makeWindow<PersonalInfoWindow>();
    if (window) {
        window->setNotWrittenListener([this](int16_t reason) {
            std::unique_ptr<Frame> box(makeWindow<NoticeBox>(String(languageText(reason))));
            if (!box) return outOfMemory();
            box->setWindowListener(new WindowAction([this] { requestRepaint(); }));
            showModal(box.release());
        });
    }
    if (!window || !window->isReadOnly()) return openModal(window);
    // The notice first; the window with the text, which cannot be edited, when it closes. The
    // notice's listener holds the window until then (and frees it if it never gets there).
    auto waiting = std::make_shared<std::unique_ptr<PersonalInfoWindow>>(window);
    std::unique_ptr<Frame> box(
        makeWindow<NoticeBox>(String(languageText(TextSlot::kSettingsTooLarge))));
    if (!box) return outOfMemory();
    box->setWindowListener(new WindowAction([this, waiting] {
        openModal(waiting->release());
        requestRepaint();
    }));
    showModal(box.release());
}

void Vellicor::balanceHistory(int16_t days) {
    auto* view = makeWindow<BalanceHistoryFrame>();
    if (!view) return outOfMemory();
    // The history of the sheet the user is in: the bank account from its window, the credit
    // card from its sheet, else the cashbook.
    NavigateSheet* sheet = getCashbook();
    int16_t sheetName = TextSlot::kCashbookTitle;
    if (accountFrame && getBankAccount()) {
        sheet = getBankAccount();
        sheetName = TextSlot::kBankAccountTitle;
    } else if (currentSheet && currentSheet == getCreditCard()) {
        sheet = currentSheet;
        sheetName = TextSlot::kCreditCardTitle;
    }
    const int16_t periodName = days == 1    ? TextSlot::kByDayTitle
                               : days == 7  ? TextSlot::kByWeekTitle
                               : days == 30 ? TextSlot::kByMonthTitle
                                            : TextSlot::kByYearTitle;
    String title(languageText(sheetName));
    title.concat(languageText(periodName));
    view->setTitle(title);
    std::vector<PeriodTotal> totals;
    if (sheet) totals = sheet->periodTotals(days);
    const auto rows = BalanceHistory::rows(totals);
    view->setReport(rows);
    // Print prints the history as shown, under the heading of a printed sheet.
    const std::string printed =
        reportTitle(title.data(), sheet) + toUtf8(BalanceHistoryFrame::reportText(rows)) + '\n';
    view->setPrintListener([this, printed] { printText(printed); });
    StatisticsFrame::Choice choice;
    choice.sheet = sheet == getBankAccount()  ? StatisticsFrame::Sheet::Bank
                   : sheet == getCreditCard() ? StatisticsFrame::Sheet::Card
                                              : StatisticsFrame::Sheet::Cash;
    choice.days = days;
    view->setChart(Chart::periods(periodFlows(choice.sheet, days), days,
                                  StatisticsFrame::words(choice), StatisticsFrame::chartWidth,
                                  StatisticsFrame::chartHeight));
    view->setRepaintListener([this] { requestRepaint(); });
    openModal(view);
}

namespace {

// Days since 1 January 1970 of today (or $VELLICOR_TODAY), so that scripted runs see the same
// tip each time.
int32_t today() {
    return static_cast<int32_t>(Today::dayNumber());
}

}  // namespace

int32_t Vellicor::nextTip = -1;
bool Vellicor::startTipDone = false;

void Vellicor::showStartTip() {
    // Once a run: a restart does not show it again.
    if (startTipDone || constructionFailed == -1 || fatalError == 1) return;
    startTipDone = true;
    // Without the line a user's start shows the tip; a script shows it only when asked, so
    // that scripts find the start screen they were written for.
    const int16_t setting = configuration.getTipsAtStart();
    if (setting == 1 || (setting == -1 && !Platform::scriptRunning())) openTips();
    // What falls due is listed after the tip.
    dueCommands.showReminders(true);
}

void Vellicor::openTips() {
    if (nextTip < 0) nextTip = today();
    const bool atStart = configuration.getTipsAtStart() != 0;
    auto* box = new (std::nothrow) TipsBox(nextTip, atStart);
    if (!box) return;
    box->setChangeListener([this] { requestRepaint(); });
    box->setWindowListener(new (std::nothrow) WindowAction([this, box, atStart] {
        nextTip = box->getTipIndex() + 1;
        if (box->isShowAtStart() != atStart) storeTipsAtStart(box->isShowAtStart());
        requestRepaint();
    }));
    showModal(box);
}

void Vellicor::storeTipsAtStart(bool on) {
    configuration.setTipsAtStart(on);
    // The file as it stands now (Data and settings may have changed it), with the one line set.
    Configuration file;
    if (file.read() != 0) return;
    file.setTipsAtStart(on);
    file.write();
}

void Vellicor::openCalculator() {
    auto* calculator = new (std::nothrow) CalculatorWindow();
    if (!calculator) return;
    // Opened on an amount cell of the bank account window or of the sheet shown, Enter puts
    // the result there. The calculator is modal, so the cell is still the current one then.
    NavigateSheet* sheet = accountFrame ? getBankAccount() : currentSheet;
    SpreadSheet* grid = accountFrame ? accountFrame->getGrid() : sheet ? sheet->getGrid() : nullptr;
    if (sheet && grid && sheet->isAmountColumn(grid->getCurrentColumn())) {
        Component* receiver = accountFrame ? static_cast<Component*>(accountFrame) : sheet;
        const int16_t row = grid->getCurrentRow();
        const int16_t column = grid->getCurrentColumn();
        calculator->setDelivery([this, receiver, grid, row, column](const std::string& amount) {
            putIntoCell(receiver, grid, row, column, amount);
        });
    }
    calculator->setChangeListener([this] { requestRepaint(); });
    openModal(calculator);
}

void Vellicor::putIntoCell(Component* receiver, SpreadSheet* grid, int16_t row, int16_t column,
                           const std::string& text) {
    // The window or sheet may have gone meanwhile (a new document), or the cursor moved.
    const bool stillThere =
        accountFrame ? receiver == accountFrame && grid == accountFrame->getGrid()
                     : currentSheet && receiver == currentSheet && grid == currentSheet->getGrid();
    if (!stillThere || grid->getCurrentRow() != row || grid->getCurrentColumn() != column) return;
    // Typed as the user would type it, so that the sheet's own editing takes the row up: the
    // cell emptied by Backspace, then the figures.
    auto type = [receiver](uint16_t key) {
        receiver->keyTyped(key);
        receiver->actionPerformed();
    };
    for (int16_t k = grid->getCellText(row, column).length(); k > 0; --k) type(8);
    for (char c : text) type(static_cast<uint8_t>(c));
    requestRepaint();
}

void Vellicor::printSheet() {
    NavigateSheet* sheet = accountFrame ? getBankAccount() : currentSheet;
    if (!sheet) return;
    const int16_t slot = sheet == getBankAccount()  ? TextSlot::kBankAccountItem
                         : sheet == getDueDate()    ? TextSlot::kDueDatesItem
                         : sheet == getCreditCard() ? TextSlot::kCreditCardItem
                                                    : TextSlot::kCashbookItem;
    const char* label = languageText(slot);
    std::string report = sheet->reportText();
    // The due dates' report ends with the balances they lead to.
    if (sheet == getDueDate()) report += dueCommands.reportAddition();
    printText(reportTitle(WindowTitle::withoutKey(label ? label : ""), sheet) + toUtf8(report) +
              '\n');
}

std::string Vellicor::reportTitle(const std::string& what, const NavigateSheet* sheet) {
    const char* unnamed = languageText(TextSlot::kUnnamed);
    std::string title =
        toUtf8(what) + "   " +
        (fileName.length() > 0 ? std::string(fileName.data()) : toUtf8(unnamed ? unnamed : ""));
    if (sheet && sheet->entryCount() > 0) {
        // The entries are kept in date order.
        const auto dateText = [sheet](int16_t index) {
            std::string text = sheet->entryAt(index)->getDate().toReportText().data();
            text.erase(0, text.find_first_not_of(' '));
            return text;
        };
        title +=
            "   " + dateText(0) + " - " + dateText(static_cast<int16_t>(sheet->entryCount() - 1));
    }
    // The underline counts letters, not the bytes of UTF-8.
    size_t letters = 0;
    for (unsigned char c : title) letters += (c & 0xC0) != 0x80 ? 1 : 0;
    return title + "\n" + std::string(letters, '=') + "\n\n";
}

void Vellicor::printText(const std::string& report) {
    // One job at a time: printer.prn is the spooler's input until it has ended.
    if (PrintSpooler::busy() || !waitingReports.empty()) {
        waitingReports.push_back(report);
        return;
    }
    spoolReport(report);
}

void Vellicor::spoolReport(const std::string& report) {
    // Opened without following a link that someone else placed under the name, and only as a
    // plain file: the report never lands in another file.
    const int fd = openPlainFileForWriting("printer.prn");
    int err = errno;
    bool written = fd >= 0;
    if (written) {
        written = writeAll(fd, report);
        err = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            err = errno;
        }
    }
    if (!written) {
        std::cerr << "Vellicor::printSheet(): Error! Unable to write printer.prn: "
                  << (err == ELOOP    ? "it is a link, which is not followed"
                      : err == EINVAL ? "it is not a plain file"
                                      : std::strerror(err))
                  << std::endl;
        openModal(makeWindow<NoticeBox>(String(languageText(TextSlot::kPrintFileFailed))));
        return;
    }
    switch (PrintSpooler::start("printer.prn")) {
        case PrintSpooler::Start::Started:
            break;
        case PrintSpooler::Start::NoSpooler:
            std::cerr << "Vellicor::printSheet(): Error! Neither lp nor lpr was found; the report "
                         "is in printer.prn"
                      << std::endl;
            openModal(makeWindow<NoticeBox>(String(languageText(TextSlot::kNoSpooler))));
            break;
        case PrintSpooler::Start::Failed:
            std::cerr << "Vellicor::printSheet(): Error! The print spooler could not be started"
                      << std::endl;
            openModal(makeWindow<NoticeBox>(String(languageText(TextSlot::kPrintFailed))));
            break;
    }
}

void Vellicor::collectPrintJobs() {
    bool failed = false;
    for (const PrintSpooler::Result& job : PrintSpooler::takeFinished()) {
        if (job.status == 0) continue;
        std::cerr << "Vellicor::printSheet(): Error! " << job.program << " ended with "
                  << (job.status < 0 ? std::string("a signal")
                                     : "status " + std::to_string(job.status))
                  << "; the report is in printer.prn" << std::endl;
        failed = true;
    }
    if (failed) {
        openModal(makeWindow<NoticeBox>(String(languageText(TextSlot::kPrintFailed))));
        requestRepaint();
    }
    if (!PrintSpooler::busy() && !waitingReports.empty()) {
        const std::string next = std::move(waitingReports.front());
        waitingReports.erase(waitingReports.begin());
        spoolReport(next);
    }
}

void Vellicor::openAddressBook() {
    std::vector<AddressBook::Address> addresses;
    if (const std::string* bytes = book.extensions().section(ExtensionRecord::addressBook)) {
        if (!AddressBook::unpack(*bytes, addresses)) {
            std::cerr << "Vellicor::openAddressBook(): the address book of the file does not read "
                         "whole; the addresses before the fault are shown"
                      << std::endl;
        }
    }
    auto* window = new (std::nothrow) AddressBookWindow(std::move(addresses));
    if (!window) return;
    window->setRepaintListener([this] { requestRepaint(); });
    window->setPrintListener([this](const std::string& text) { printText(text); });
    window->setChangeListener(
        [this](const AddressBookWindow::Change& change,
               const std::vector<AddressBook::Address>& all) { addressesChanged(change, all); });
    openModal(window);
}

void Vellicor::addressesChanged(const AddressBookWindow::Change&,
                                const std::vector<AddressBook::Address>& all) {
    // The change itself (kind, address before and after) is what an undo of address changes
    // will keep; the document keeps the whole list.
    ExtensionRecord& record = book.extensions();
    if (all.empty()) {
        record.removeSection(ExtensionRecord::addressBook);
    } else if (!record.setSection(ExtensionRecord::addressBook, AddressBook::pack(all))) {
        std::cerr << "Vellicor::addressesChanged(): the file's extension record is of another "
                     "version; the address book is not kept in it"
                  << std::endl;
        return;
    }
    // Addresses typed since the last save come back after a crash too.
    recovery.getJournal().sectionChanged(ExtensionRecord::addressBook);
    book.setModified(1);
}

void Vellicor::openCodeTable() {
    const CodeNames& names = getCashbook() ? getCashbook()->getCodeNames() : CodeNames{};
    auto* window = new (std::nothrow) CodeTableWindow(names);
    if (!window) return outOfMemory();
    window->setRepaintListener([this] { requestRepaint(); });
    window->setPrintListener([this](const std::string& text) { printText(text); });
    window->setChangeListener([this](const CodeNames& all) { codeNamesChanged(all); });
    openModal(window);
}

void Vellicor::codeNamesChanged(const CodeNames& names) {
    if (!names.write(book.extensions())) {
        std::cerr << "Vellicor::codeNamesChanged(): the file's extension record is of another "
                     "version; the code names are not kept in it"
                  << std::endl;
        return;
    }
    // Both sheets with codes show the names.
    for (NavigateSheet* sheet : {static_cast<NavigateSheet*>(getCashbook()),
                                 static_cast<NavigateSheet*>(getCreditCard())}) {
        if (sheet) sheet->setCodeNames(names);
    }
    // Names typed since the last save come back after a crash too.
    recovery.getJournal().sectionChanged(ExtensionRecord::codeNames);
    book.setModified(1);
    requestRepaint();
}

namespace {

// The entries of a sheet with codes (the cashbook or the credit card), in its order.
std::vector<const CashEntry*> cashEntriesOf(const NavigateSheet* sheet) {
    std::vector<const CashEntry*> list;
    if (!sheet) return list;
    list.reserve(static_cast<std::size_t>(sheet->entryCount()));
    for (int16_t i = 0; i < sheet->entryCount(); ++i) {
        if (const auto* entry = dynamic_cast<const CashEntry*>(sheet->entryAt(i))) {
            list.push_back(entry);
        }
    }
    return list;
}

}  // namespace

CodeSummary::Result Vellicor::codeSummary(CodeSummary::Sheets sheets, CodeSummary::Period period,
                                          const std::optional<Date>& from,
                                          const std::optional<Date>& to) const {
    std::vector<std::vector<const CashEntry*>> lists;
    if (sheets != CodeSummary::Sheets::Card) lists.push_back(cashEntriesOf(getCashbook()));
    if (sheets != CodeSummary::Sheets::Cash) lists.push_back(cashEntriesOf(getCreditCard()));
    return CodeSummary::compute(lists, period, from, to);
}

void Vellicor::openSummary(const SummaryFrame::Choice* again) {
    const CodeNames& names = getCashbook() ? getCashbook()->getCodeNames() : CodeNames{};
    const auto sheets = currentSheet && currentSheet == getCreditCard() ? CodeSummary::Sheets::Card
                                                                        : CodeSummary::Sheets::Cash;
    auto* window = new (std::nothrow) SummaryFrame(
        [this](const SummaryFrame::Choice& choice) {
            return codeSummary(choice.sheets, choice.period, choice.from, choice.to);
        },
        names, sheets);
    if (!window) return outOfMemory();
    if (again) window->setChoice(*again);
    window->setRepaintListener([this] { requestRepaint(); });
    window->setPrintListener([this](const std::string& text) { printText(text); });
    window->setChartListener([this, window](const SummaryFrame::Choice& choice) {
        // The chart takes the summary's place (windows opened over a window wait behind it),
        // and closed, it gives the summary back as it was.
        window->close();
        openStatistics(
            true, choice.from, choice.to, [this, choice] { openSummary(&choice); },
            choice.sheets == CodeSummary::Sheets::Card   ? StatisticsFrame::Sheet::Card
            : choice.sheets == CodeSummary::Sheets::Both ? StatisticsFrame::Sheet::Both
                                                         : StatisticsFrame::Sheet::Cash);
    });
    if (!again) return openModal(window);
    // Given back by the chart: drawn over it now, as the screen's repaint would draw the chart
    // that is still closing.
    window->setWindowListener(new (std::nothrow) WindowAction([this] { requestRepaint(); }));
    showModal(window);
}

namespace {

std::vector<const Entry*> entriesOf(const NavigateSheet* sheet) {
    std::vector<const Entry*> list;
    if (!sheet) return list;
    list.reserve(static_cast<std::size_t>(sheet->entryCount()));
    for (int16_t i = 0; i < sheet->entryCount(); ++i) list.push_back(sheet->entryAt(i));
    return list;
}

}  // namespace

std::vector<PeriodFlows::Flow> Vellicor::periodFlows(StatisticsFrame::Sheet sheet,
                                                     int16_t days) const {
    switch (sheet) {
        case StatisticsFrame::Sheet::Bank:
            return PeriodFlows::compute(entriesOf(getBankAccount()), days);
        case StatisticsFrame::Sheet::Card:
            return PeriodFlows::compute(entriesOf(getCreditCard()), days);
        case StatisticsFrame::Sheet::Both:
            return PeriodFlows::compute(
                PeriodFlows::merged(entriesOf(getCashbook()), entriesOf(getCreditCard())), days);
        default:
            return PeriodFlows::compute(entriesOf(getCashbook()), days);
    }
}

void Vellicor::openStatistics(bool byCode, const std::optional<Date>& from,
                              const std::optional<Date>& to, std::function<void()> closed,
                              StatisticsFrame::Sheet sheet) {
    // The sheet the user is in, as for the balance history.
    StatisticsFrame::Choice choice;
    choice.byCode = byCode;
    choice.sheet = sheet;
    if (!byCode) {
        if (accountFrame && getBankAccount()) choice.sheet = StatisticsFrame::Sheet::Bank;
        if (currentSheet && currentSheet == getCreditCard()) {
            choice.sheet = StatisticsFrame::Sheet::Card;
        }
    }
    const CodeNames& names = getCashbook() ? getCashbook()->getCodeNames() : CodeNames{};
    auto* window = new (std::nothrow) StatisticsFrame(
        [this](StatisticsFrame::Sheet s, int16_t days) { return periodFlows(s, days); },
        [this, from, to](StatisticsFrame::Sheet s) {
            const auto sheets = s == StatisticsFrame::Sheet::Card   ? CodeSummary::Sheets::Card
                                : s == StatisticsFrame::Sheet::Both ? CodeSummary::Sheets::Both
                                                                    : CodeSummary::Sheets::Cash;
            return codeSummary(sheets, CodeSummary::Period::Month, from, to);
        },
        names, choice);
    if (!window) return outOfMemory();
    window->setRepaintListener([this] { requestRepaint(); });
    window->setPrintListener([this](const std::string& text) { printText(text); });
    if (!closed) return openModal(window);
    window->setWindowListener(new (std::nothrow) WindowAction(std::move(closed)));
    showModal(window);
}

void Vellicor::commandShell() {
    // Started from a desktop launcher there is no terminal to run the shell in: the user is
    // told so, and the screen stays.
    if (!Dos::hasTerminal()) {
        std::cerr << "Vellicor::commandShell(): Error! No terminal to run the shell in"
                  << std::endl;
        openModal(makeWindow<NoticeBox>(String(languageText(TextSlot::kNoTerminal))));
        return;
    }
    graphics.leaveGraphicsMode();
    std::cout << "Type EXIT to return to Vellicor Accounting";
    std::cout.flush();
    if (Dos::runShell() != 0) std::cerr << "Vellicor: Error running command.com" << std::endl;
    graphics.returnToGraphicsMode();
    clearWorkArea();
    menuBar.paint(graphics);
    // The sheet or window that was showing still takes the keys, so it is shown again too.
    requestRepaint();
}

void Vellicor::notice(bool ownPlace) {
    unregisterSheet();
    auto* box = makeWindow<NoticeBox>();
    if (!box) return outOfMemory();
    if (!ownPlace) {
        box->setPosition(100, 100);
        box->setSize(450, 170);
    }
    openPopup(box);
    requestRepaint();
}

void Vellicor::cutOrCopy(bool cut) {
    if (currentSheet) {
        clipboard.reset();
        clipboard = currentSheet->copyCurrentEntry();
        clipboardPage = currentSheet->getTextPage();
        if (cut) currentSheet->deleteCurrentEntry();
    } else {
        std::cerr << "Vellicor::processMenu(): call to a NULL function" << std::endl;
    }
    requestRepaint();
}

void Vellicor::pasteEntry() {
    if (currentSheet && clipboard) {
        // Copied from a file of another page (one opened since): the text in this file's.
        const int page = currentSheet->getTextPage();
        if (clipboardPage != page) {
            if (std::unique_ptr<Entry> copy = clipboard->clone()) {
                const String& text = copy->getDescription();
                copy->setDescription(
                    CodePage::convert(
                        clipboardPage, page,
                        std::string_view(text.data(), static_cast<size_t>(text.length())))
                        .c_str());
                clipboard = std::move(copy);
                clipboardPage = page;
            }
        }
        currentSheet->pasteEntry(clipboard.get());
    } else if (currentSheet) {
        std::cerr << "Vellicor::processMenu(): Nothing to past!" << std::endl;
    } else {
        std::cerr << "Vellicor::processMenu(): call to a NULL function" << std::endl;
    }
    requestRepaint();
}

void Vellicor::deleteEntry() {
    if (currentSheet) {
        currentSheet->deleteCurrentEntry();
    } else {
        std::cerr << "Vellicor::processMenu(): call to a NULL function" << std::endl;
    }
    requestRepaint();
}

QuestionBox* Vellicor::makeQuestion() {
    String question(languageText(TextSlot::kSaveQuestion));
    question.concat(languageText(TextSlot::kSaveQuestionEnd));
    return makeWindow<QuestionBox>(question);
}

void Vellicor::askSaveQuestion(Asking which) {
    if (saveQuestion) return;  // one question at a time
    QuestionBox* box = makeQuestion();
    if (!box) return outOfMemory();
    asking = which;
    saveQuestion = box;
    box->setWindowListener(new (std::nothrow)
                               WindowAction([this] { vc_saveQuestion_actionPerformed(); }));
    showModal(box);
}

bool Vellicor::bookTypedRows() {
    bool booked = false;
    if (accountFrame) {
        const int16_t result = accountFrame->bookTypedRow();
        if (result < 0) return false;
        if (result == 1) booked = true;
    }
    if (book.bookPendingRows()) booked = true;
    if (NavigateSheet* sheet = book.refusedSheet()) {
        // The refused row is shown, with its notice over it.
        if (sheet != currentSheet && !accountFrame) showSheet(sheet);
        requestRepaint();
        return false;
    }
    if (booked) requestRepaint();
    return true;
}

void Vellicor::exitCommand(Asking which) {
    restartPending = which == Asking::Restart ? 1 : 0;
    if (!bookTypedRows()) {
        restartPending = 0;
        return;
    }
    if (!isModified()) {
        unregisterSheet();
        setQuit(1);
        return;
    }
    if (exitQuestion) return;  // the question is showing already
    QuestionBox* box = makeQuestion();
    if (!box) return outOfMemory();
    asking = which;
    exitQuestion = box;
    box->setWindowListener(new (std::nothrow)
                               WindowAction([this] { vc_exitQuestion_actionPerformed(); }));
    // The window's close button or the session's end can ask while a dialog is open: the
    // question comes in front of it and takes the keys, and Cancel gives the dialog back.
    box->paint(graphics);
    addModalInFront(box);
}

void Vellicor::closeRequested() {
    if (constructionFailed == -1 || fatalError == 1) {
        quit = 1;
        return;
    }
    exitCommand(Asking::Exit);
}

void Vellicor::vc_saveQuestion_actionPerformed() {
    QuestionBox* box = saveQuestion;
    saveQuestion = nullptr;
    if (!box) return;
    const String answer = box->getActionCommand();
    const bool forOpen = asking == Asking::Open;
    if (answer.equals(languageText(TextSlot::kYesAnswer))) {
        if (!bookTypedRows()) {
            requestRepaint();
            return;
        }
        // A save that did not reach the disk abandons the command: the data stay.
        documentFiles.saveThen(forOpen ? DocumentFiles::AfterSave::ResetAndOpen
                                       : DocumentFiles::AfterSave::Reset);
    } else if (answer.equals(languageText(TextSlot::kNoAnswer))) {
        if (forOpen) {
            resetAndOpen();
        } else {
            resetDocument();
        }
    }
    requestRepaint();
}

void Vellicor::vc_exitQuestion_actionPerformed() {
    QuestionBox* box = exitQuestion;
    exitQuestion = nullptr;
    if (!box) return;
    const String answer = box->getActionCommand();
    if (answer.equals(languageText(TextSlot::kYesAnswer))) {
        if (!bookTypedRows()) {
            requestRepaint();
            return;
        }
        // Quits once the data are stored; Cancel in the save-as dialog or a failed save keeps
        // the program running with its data.
        documentFiles.saveThen(DocumentFiles::AfterSave::Quit);
    } else if (answer.equals(languageText(TextSlot::kNoAnswer))) {
        setQuit(1);
        return;
    } else {
        restartPending = 0;
        clearWorkArea();
    }
    requestRepaint();
}
