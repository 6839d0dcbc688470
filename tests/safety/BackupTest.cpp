// Each save of the program and of the tool keeps the file it replaces as NAME~: one copy,
// replaced at each save; a first save, with nothing to replace, keeps none.
#include <gtest/gtest.h>

#include "ProgramHost.h"
#include "SafetySupport.h"
#include "VellicorTool.h"

namespace {

TEST(BackupTest, ProgramSaveKeepsThePreviousVersion) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    ProgramHost host;
    host.setFileName(String(path.c_str()));
    DocumentFiles files(host);
    std::vector<std::string> versions;
    for (uint32_t seed = 41; seed <= 44; ++seed) {
        SCOPED_TRACE("save " + std::to_string(seed - 40));
        DataFile file;
        RandomSheets(seed).fill(file, 4);
        host.edit(bytesOf(file));
        ASSERT_EQ(files.openSave(), 1);
        versions.push_back(readBytes(path));
        EXPECT_EQ(versions.back(), bytesOf(file));
        if (versions.size() == 1) {
            EXPECT_FALSE(std::filesystem::exists(path + "~"));
        } else {
            EXPECT_EQ(readBytes(path + "~"), versions[versions.size() - 2]);
        }
        // The document holds the file's lock from its first save on.
        const std::vector<std::string> expected =
            versions.size() == 1
                ? std::vector<std::string>{".money.vcd.lock", "money.vcd"}
                : std::vector<std::string>{".money.vcd.lock", "money.vcd", "money.vcd~"};
        EXPECT_EQ(folder.names(), expected);
    }
}

TEST(BackupTest, ToolImportKeepsThePreviousVersion) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    const std::string csv = folder.file("rows.csv");
    std::string previous;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("import " + std::to_string(round));
        writeBytes(csv, "date,number,text,withdrawal,deposit\n2003-12-0" + std::to_string(round) +
                            ",1,Round " + std::to_string(round) + ",10,\n");
        std::ostringstream out, err;
        ASSERT_EQ(VellicorTool(out, err).run({"import", csv, "--into", path, "--sheet", "bank"}), 0)
            << err.str();
        if (round == 1) {
            EXPECT_FALSE(std::filesystem::exists(path + "~"));
        } else {
            EXPECT_EQ(readBytes(path + "~"), previous);
        }
        previous = readBytes(path);
    }
    // The kept copy is a data file like any other.
    std::ostringstream out, err;
    EXPECT_EQ(VellicorTool(out, err).run({"check", path + "~"}), 0) << out.str();
}

}  // namespace
