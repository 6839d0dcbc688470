/*
 * Checks windows by counting pixels instead of comparing stored pictures. The fixture loads one
 * language, writes sample files into a temporary current folder and fills a bank account with
 * bookings. The test then walks a table of named factories, and each pass clears the one shared
 * screen to the backdrop, makes a window, paints it and counts backdrop and black pixels within
 * its rectangle. The language has to be loaded before a window is made, and the backdrop has to be
 * laid afresh before each paint, or the counts would take in the previous window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/PeriodTotal.h"
#include "format/SheetRecord.h"
#include "foundation/ObjLinkList.h"
#include "sheets/BankAccount.h"
#include "windows/AboutBox.h"
#include "windows/AccountFrame.h"
#include "windows/BalanceHistoryFrame.h"
#include "windows/CodeTableWindow.h"
#include "windows/FileBrowserFrame.h"
#include "windows/FileDialog.h"
#include "windows/HelpViewer.h"
#include "windows/NoticeBox.h"
#include "windows/PersonalInfoDialog.h"
#include "windows/PersonalInfoWindow.h"
#include "windows/QuestionBox.h"
#include "windows/StatisticsFrame.h"
#include "windows/SummaryFrame.h"

// Every window painted over the main window's backdrop in each language. The checks make sure
// each one covers its own rectangle and draws its texts; with VELLICOR_SCREENSHOT_DIR set the
// screens are kept as PNG files for a look by eye.
namespace {

// Fills the account through its own reader: the entries are written to memory as a sheet file, the
// "VCRDX" mark followed by one record, and read back from there.
void loadBookings(BankAccount& bank, int n) {
    std::vector<std::unique_ptr<Entry>> owned;
    std::vector<const Entry*> view;
    const char* texts[] = {"Rent", "Salary", "Groceries", "Electricity", "Insurance"};
    for (int k = 0; k < n; ++k) {
        auto e = std::make_unique<BankEntry>();
        Date d;
        // Days run from 1 to 28, so that each date exists in any month: k = 27 gives 28.1.2004 and
        // k = 28 gives 1.2.2004.
        d.setDate(
            (std::to_string(1 + k % 28) + "." + std::to_string(1 + k / 28) + ".2004").c_str());
        e->setDate(d);
        // Entries with k % 5 == 1 are the ones texted "Salary", hence the income; the others are
        // growing expenses, -12.5 for k = 0 and -37.5 for k = 2.
        e->setAmount(k % 5 == 1 ? 1850.0 : -12.5 * (k + 1));
        e->setDescription(texts[k % 5]);
        e->setNumber(static_cast<int16_t>(100 + k));
        // The view holds bare pointers for the writer; owned keeps the entries alive until the
        // record is written.
        view.push_back(e.get());
        owned.push_back(std::move(e));
    }
    std::ostringstream out(std::ios::binary);
    out.write("VCRDX", 5);
    SheetRecord(bank.getSheetId(), 1).write(out, view, "");
    std::istringstream in(out.str(), std::ios::binary);
    bank.read(in);
}

// A window to be made later, so that it comes into being inside its own pass; the name goes into
// failure messages and the screenshot's file name.
struct Shot {
    std::string name;
    std::function<std::unique_ptr<Frame>()> make;
};

class ScreenshotTest : public ::testing::TestWithParam<LanguageTable::Language> {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadLanguage(GetParam())) << "language.dat not found";
        ASSERT_TRUE(folder.ok());
        writeFile("Vellic.cfg",
                  "[Personal Information]\nName=Jana\n\n[Display]\ndriver=VGA\nEnglish\n");
        // The mark alone, with no record after it, is enough here: these files are there to be
        // listed.
        writeFile("house.vcd", "VCRDX");
        writeFile("savings.vcd", "VCRDX");
        writeFile("notes.txt", "x");
        loadBookings(bank, 30);
    }

    // Made before SetUp runs, so the plain file names written there land in this folder and not in
    // the folder the tests were started from.
    TempFolder folder;
    BankAccount bank;
};

// Part of both the test names and the screenshot names. A further language without a case here
// would come out as "en" too, giving a duplicate test name, which GoogleTest refuses, and
// overwriting the English pictures.
const char* suffix(LanguageTable::Language language) {
    switch (language) {
        case LanguageTable::Czech:
            return "cs";
        case LanguageTable::Spanish:
            return "es";
        default:
            return "en";
    }
}

TEST_P(ScreenshotTest, EveryWindowCoversItsPlaceAndShowsItsTexts) {
    const std::vector<Shot> shots = {
        {"account", [this] { return std::make_unique<AccountFrame>(&bank); }},
        {"balance",
         [] {
             auto frame = std::make_unique<BalanceHistoryFrame>();
             ObjLinkList list;
             Date d;
             // Rising, level and falling steps and a total below zero, so the history has a
             // negative value to show as well.
             const double totals[] = {1200.0, 950.5, 950.5, -40.0, 310.25};
             for (int k = 0; k < 5; ++k) {
                 d.setDate((std::to_string(1 + k) + ".3.2004").c_str());
                 list.addNode(new PeriodTotal(d, totals[k]));
             }
             frame->setReport(list);
             return frame;
         }},
        {"personal-window", [] { return std::make_unique<PersonalInfoWindow>(); }},
        {"personal-dialog", [] { return std::make_unique<PersonalInfoDialog>(); }},
        {"file-dialog", [] { return std::make_unique<FileDialog>(); }},
        {"file-browser",
         [] {
             auto frame = std::make_unique<FileBrowserFrame>();
             frame->setPosition(4, 30);
             frame->setSize(625, 420);
             return frame;
         }},
        {"help", [] { return std::make_unique<HelpViewer>(); }},
        {"notice",
         [] {
             auto box = std::make_unique<NoticeBox>();
             box->setPosition(100, 100);
             box->setSize(450, 170);
             return box;
         }},
        {"save-failed",
         [] { return std::make_unique<NoticeBox>(String(languageText(TextSlot::kSaveFailed))); }},
        {"question",
         [] {
             String question(languageText(TextSlot::kSaveQuestion));
             question.concat(languageText(TextSlot::kSaveQuestionEnd));
             return std::make_unique<QuestionBox>(question);
         }},
        {"about", [] { return std::make_unique<AboutBox>(); }},
        {"code-table",
         [] {
             CodeNames names;
             names.set(3, "Groceries", CodeNames::Kind::Expense);
             names.set(9, "Salary", CodeNames::Kind::Income);
             return std::make_unique<CodeTableWindow>(names);
         }},
        {"summary",
         [] {
             return std::make_unique<SummaryFrame>(
                 [](const SummaryFrame::Choice&) {
                     // The same two bookings whatever choice the window passes in. They are
                     // locals, so the summary is computed while the pointers to them still hold.
                     CashEntry a, b;
                     a.setDate(Date(5, 12, 2003));
                     a.setAmount(-12.5);
                     a.setCode(3);
                     b.setDate(Date(6, 12, 2003));
                     b.setAmount(1500);
                     b.setCode(9);
                     const std::vector<std::vector<const CashEntry*>> sheets{{&a, &b}};
                     return CodeSummary::compute(sheets, CodeSummary::Period::Month);
                 },
                 CodeNames{}, CodeSummary::Sheets::Cash);
         }},
        {"statistics",
         [] {
             return std::make_unique<StatisticsFrame>(
                 [](StatisticsFrame::Sheet, int16_t) {
                     // The figures agree with each other: 1200 - 300 = 900 for the first month, 0
                     // - 700 = -700 for the second, and 900 - 700 = 200 as the running total.
                     return std::vector<PeriodFlows::Flow>{{Date(1, 1, 2004), 1200, -300, 900, 900},
                                                           {Date(1, 2, 2004), 0, -700, -700, 200}};
                 },
                 [](StatisticsFrame::Sheet) { return CodeSummary::Result{}; }, CodeNames{},
                 StatisticsFrame::Choice{});
         }},
    };
    const int backdrop = Graphics::mapColor(Color::darkCyan);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Graphics& g = testScreen();
        // testScreen() hands the screen over black, which is the very colour counted below as
        // text; without this fill the untouched screen would pass that check.
        g.setColor(Color::darkCyan);
        g.fillRect(0, 0, 640, 480);
        std::unique_ptr<Frame> window = shot.make();
        window->paint(g);
        const int x = window->getX(), y = window->getY();
        // Cut to the part on the 640 x 480 screen, so that the right and bottom edges probed below
        // lie on it. The file browser at x = 4 with width 625 stays whole, as 636 pixels are left.
        const int w = std::min<int>(window->getWidth(), 640 - x);
        const int h = std::min<int>(window->getHeight(), 480 - y);
        // The window's face hides the backdrop along its top, bottom and right edges (the
        // file listing, in the text cells of the screen, reaches the left edge of the dialog
        // and uses the backdrop's colour).
        EXPECT_EQ(pixelsOf(x + 1, y + 1, w - 2, 1, backdrop), 0);
        // The strips lie one pixel inside the rectangle, leaving its outermost line out of the
        // check.
        EXPECT_EQ(pixelsOf(x + 1, y + h - 2, w - 2, 1, backdrop), 0);
        EXPECT_EQ(pixelsOf(x + w - 2, y + 1, 1, h - 2, backdrop), 0);
        // And draws texts or lines in black inside it.
        EXPECT_GT(pixelsOf(x, y, w, h, 0), 200);
        // Reached even when a check above failed, since EXPECT does not end the test, so the
        // picture of a faulty window is kept too.
        keepScreenshot(shot.name + "-" + suffix(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotTest,
                         ::testing::Values(LanguageTable::English, LanguageTable::Czech,
                                           LanguageTable::Spanish),
                         [](const auto& info) { return std::string(suffix(info.param)); });

}  // namespace
