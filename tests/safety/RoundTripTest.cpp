// Random sheets saved, read and saved again give the same bytes, through the tool's data file
// and through the program's four sheets, in memory and on disk.
#include <gtest/gtest.h>

#include "SafetySupport.h"
#include "SheetSet.h"
#include "format/AtomicFile.h"

namespace {

TEST(RoundTripTest, RandomSheetsSaveReadAndSaveToTheSameBytes) {
    ScratchFolder folder;
    const std::string path = folder.file("random.vcd");
    SheetSet sheets;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSheets random(seed);
        DataFile original;
        random.fill(original, seed % 10 == 0 ? 120 : 12);
        const std::string first = bytesOf(original);

        // The tool's way: a file on disk, read and built again.
        ASSERT_EQ(original.save(path), 0);
        std::string onDisk;
        ASSERT_TRUE(DataFile::readFile(path, onDisk));
        ASSERT_EQ(onDisk, first);
        DataFile reread;
        ASSERT_EQ(reread.load(onDisk), 1);
        EXPECT_TRUE(reread.getProblems().empty()) << reread.getProblems().front();
        EXPECT_EQ(bytesOf(reread), first);

        // The program's way: the four sheets read the file and save it again.
        ErrorCapture errors;
        ASSERT_EQ(sheets.read(onDisk), 1);
        std::string saved;
        ASSERT_TRUE(sheets.save(saved));
        EXPECT_EQ(saved, first);
        EXPECT_EQ(errors.text(), "");
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(
                sheets.inFileOrder[i]->entryCount(),
                static_cast<int16_t>(original.sheet(DataFile::sheetInfos[i].kind).entries.size()));
        }
    }
}

TEST(RoundTripTest, EveryDescriptionByteSurvives) {
    // One entry per sheet whose text holds each byte 1..255 once, in a few orders.
    for (int rotation : {0, 1, 128, 254}) {
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        std::string text;
        for (int i = 0; i < 255; ++i) text.push_back(static_cast<char>(1 + (i + rotation) % 255));
        DataFile file;
        RandomSheets random(static_cast<uint32_t>(rotation) + 1000);
        for (const auto& info : DataFile::sheetInfos) {
            auto entry = random.entry(info.kind);
            entry->setDescription(text.c_str());
            file.sheet(info.kind).entries.push_back(std::move(entry));
        }
        const std::string bytes = bytesOf(file);
        SheetSet sheets;
        ErrorCapture errors;
        ASSERT_EQ(sheets.read(bytes), 1);
        for (NavigateSheet* sheet : sheets.inFileOrder) {
            ASSERT_EQ(sheet->entryCount(), 1);
            EXPECT_EQ(std::string(sheet->entryAt(0)->getDescription().data()), text);
        }
        std::string again;
        ASSERT_TRUE(sheets.save(again));
        EXPECT_EQ(again, bytes);
    }
}

}  // namespace
