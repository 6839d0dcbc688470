/*
 * Checks how a typed name becomes a file name: converted from the current code page to UTF-8 and
 * given ".vcd" when its last part has no extension.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CodePage.h"
#include "windows/DocumentFiles.h"

namespace {

// The typed name is in the screen's code page; the file it stands for is named in UTF-8.
TEST(TypedFileName, CompletedNameIsUtf8OfTheScreensCodePage) {
    // The e after \x87 is written \x65, as a plain e would be read as another hex digit. Byte 0x98
    // shows the page at work: ý in one, ÿ in the other.
    const struct {
        int page;
        const char *typed, *file;
    } cases[] = {
        {CodePage::kKamenicky, "Nov\x98 \xA3\x87\x65t", "Nový účet.vcd"},
        {CodePage::kKamenicky, "\x97\x87\x65t \x92.vcd", "Účet Ž.vcd"},
        {CodePage::kKamenicky, "money", "money.vcd"},
        {CodePage::kUs, "Nov\x98 \xA3\x87\x65t", "Novÿ úçet.vcd"},
        {CodePage::kUs, "A\xA4o.bak", "Año.bak"},
        {CodePage::kUs, "dir.d/x", "dir.d/x.vcd"},
    };
    for (const auto& c : cases) {
        CodePage::setCurrent(c.page);
        const std::string file = DocumentFiles::completeName(String(c.typed)).data();
        CodePage::setCurrent(CodePage::kUs);
        EXPECT_EQ(file, c.file) << c.page << " " << c.file;
        EXPECT_EQ(DocumentFiles::backupName(file), file + "~");
    }
}

}  // namespace
