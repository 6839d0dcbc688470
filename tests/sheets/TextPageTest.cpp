// The code page of a document's texts against the screen's: texts of a file typed in another
// page are shown in the screen's page ("?" for a letter it lacks) and kept in the file's bytes;
// what is typed is kept in the file's page, and the record says the page of the texts.

#include <gtest/gtest.h>

#include <string>

#include "SheetTestSupport.h"
#include "format/DataFile.h"
#include "format/ExtensionRecord.h"
#include "foundation/CodePage.h"
#include "platform/KeyCodes.h"
#include "sheets/Cashbook.h"
#include "sheets/SheetBook.h"

namespace {

using K = NavigateSheet::Key;

// The screen's page for one test, given back afterwards.
struct ScreenPage {
    int before = CodePage::current();
    explicit ScreenPage(int page) { CodePage::setCurrent(page); }
    ~ScreenPage() { CodePage::setCurrent(before); }
};

// A file of cash entries with these texts (bytes of their page), recording `page` (0: none).
std::string cashFile(const std::vector<const char*>& texts, int page) {
    DataFile file;
    int day = 1;
    for (const char* text : texts) {
        file.sheet(DataFile::Kind::Cash)
            .entries.push_back(cashEntry(makeDate(day++, 1, 2004), 9, text));
    }
    if (page != 0) file.extensions().recordCodePage(page);
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

std::string description(SheetBook& book, int16_t index) {
    return book.cashbook()->entryAt(index)->getDescription().data();
}

TEST(TextPage, ACzechFileInEnglishIsShownInPage437AndKeepsItsBytes) {
    const ScreenPage english(CodePage::kUs);
    const std::string bytes = cashFile({"Z\xA0loha \x87", "M\x81ller"}, CodePage::kKamenicky);
    SheetBook book;
    ASSERT_EQ(book.create(), 0);
    openBook(book, bytes);
    EXPECT_EQ(book.codePage(), CodePage::kKamenicky);
    Cashbook& cash = *book.cashbook();
    EXPECT_EQ(cell(cash, 0, 5), "Z\xA0loha ?");
    EXPECT_EQ(cell(cash, 1, 5), "M\x81ller");
    EXPECT_NE(cash.reportText().find("Z\xA0loha ?\n"), std::string::npos);
    EXPECT_EQ(savedBytes(book), bytes);

    // The first entry's amount typed anew: its text stays as stored.
    press(cash, K::keyUp, 2);
    press(cash, K::keyTab, 2);
    typeText(cash, "19");
    press(cash, K::keyDown);
    EXPECT_EQ(cash.entryAt(0)->getAmount(), 19);
    EXPECT_EQ(description(book, 0), "Z\xA0loha \x87");
    // The second one's text typed anew: "é" is 0x82 in both pages, "ñ" (0xA4) Kamenicky lacks,
    // so that key types nothing.
    press(cash, KeyCode::kEnd);
    typeText(cash, "Caf\x82\xA4s");
    EXPECT_EQ(cell(cash, 1, 5), "Caf\x82s");
    press(cash, K::keyDown);
    EXPECT_EQ(description(book, 1), "Caf\x82s");
    const std::string saved = savedBytes(book);
    EXPECT_NE(saved.find("Z\xA0loha \x87"), std::string::npos);
    ExtensionRecord record;
    ASSERT_TRUE(record.read(saved));
    EXPECT_EQ(record.recordedCodePage(), CodePage::kKamenicky);

    // Undo gives the text back as it was stored.
    ASSERT_TRUE(book.history().canUndo());
    book.history().undo();
    EXPECT_EQ(description(book, 1), "M\x81ller");
}

// What the record says after a save, for files of either page opened under either screen.
TEST(TextPage, TheRecordSaysThePageOfTheTextsOnEverySave) {
    struct Case {
        const char* name;
        int screen;
        const char* text;    // the file's one entry
        int recorded;        // what the file records (0: nothing)
        int page;            // the document's page then
        const char* shown;   // the cell
        const char* typed;   // a new entry's text typed, in the screen's page
        const char* stored;  // as stored
        int recordedAfter;   // what the saved file records
    };
    const Case cases[] = {
        {"texts of either page take the screen's: ASCII", CodePage::kKamenicky, "Dar", 0,
         CodePage::kKamenicky, "Dar",
         "\xA9"
         "eka",
         "\xA9"
         "eka",
         CodePage::kKamenicky},
        {"texts of either page take the screen's: Müller", CodePage::kUs, "M\x81ller",
         CodePage::kKamenicky, CodePage::kUs, "M\x81ller", "a\xA4o", "a\xA4o", 0},
        {"a 437 file in Czech", CodePage::kKamenicky, "a\xA4o", 0, CodePage::kUs, "a?o",
         "\xA9"
         "eka",
         "eka", 0},
        {"a Czech file in Czech", CodePage::kKamenicky, "\x87", CodePage::kKamenicky,
         CodePage::kKamenicky, "\x87", "\xA9", "\xA9", CodePage::kKamenicky},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenPage screen(c.screen);
        const std::string bytes = cashFile({c.text}, c.recorded);
        SheetBook book;
        ASSERT_EQ(book.create(), 0);
        openBook(book, bytes);
        EXPECT_EQ(book.codePage(), c.page);
        Cashbook& cash = *book.cashbook();
        EXPECT_EQ(cell(cash, 0, 5), c.shown);
        // Saved untouched: the same file.
        EXPECT_EQ(savedBytes(book), bytes);
        typeText(cash, "2.2.2004");
        press(cash, K::keyTab, 4);
        typeText(cash, c.typed);
        press(cash, K::keyEnter);
        ASSERT_EQ(cash.entryCount(), 2);
        EXPECT_EQ(description(book, 1), c.stored);
        EXPECT_EQ(description(book, 0), c.text);
        // (A file whose record holds nothing has none: read finds nothing.)
        ExtensionRecord record;
        record.read(savedBytes(book));
        EXPECT_EQ(record.recordedCodePage(), c.recordedAfter);
        // The program's export reads the record as saved.
        EXPECT_EQ(book.extensionsAsSaved().recordedCodePage(), c.recordedAfter);
    }
}

}  // namespace
