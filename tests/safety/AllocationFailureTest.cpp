// Every allocation of loading and saving a data file made to fail in turn, SQLite style: for
// k = 1, 2, ... the k-th allocation from the start of the step fails, once or from then on
// for ever, until the step completes without meeting the fault. Each time: nothing escapes or
// crashes, nothing leaks (the counting heap holds what it held before), what was loaded is a
// clean prefix of the file's entries, and a file on disk is the old or the complete new one.
#include <gtest/gtest.h>

#include <new>

#include "SafetySupport.h"
#include "SheetSet.h"
#include "VellicorTool.h"
#include "format/AtomicFile.h"
#include "services/HeapBudget.h"

namespace {

// Arms the seam for the life of the object and always disarms it again.
class AllocationFault {
public:
    AllocationFault(size_t k, bool forever) { heapFailAllocation(k, forever); }
    ~AllocationFault() { heapClearFailure(); }
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;
};

std::string entryBytes(const Entry& entry) {
    std::ostringstream out(std::ios::binary);
    entry.write(out);
    return out.str();
}

// The loaded entries are the first entries of the expected ones, field for field.
void expectPrefix(const std::vector<const Entry*>& loaded, const std::vector<const Entry*>& all,
                  const std::string& what) {
    ASSERT_LE(loaded.size(), all.size()) << what;
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(entryBytes(*loaded[i]), entryBytes(*all[i])) << what << " entry " << i;
    }
}

std::vector<const Entry*> entriesOf(const NavigateSheet& sheet) {
    std::vector<const Entry*> list;
    for (int16_t i = 0; i < sheet.entryCount(); ++i) list.push_back(sheet.entryAt(i));
    return list;
}

DataFile sample(uint32_t seed, int most) {
    DataFile file;
    RandomSheets(seed).fill(file, most);
    return file;
}

constexpr size_t stepLimit = 200000;  // far more allocations than any of these steps makes

TEST(AllocationFailureTest, LoadingTheDataFileOfTheTool) {
    const DataFile source = sample(7, 6);
    const std::string bytes = bytesOf(source);
    for (bool forever : {false, true}) {
        size_t k = 1;
        for (; k < stepLimit; ++k) {
            SCOPED_TRACE((forever ? "from allocation " : "allocation ") + std::to_string(k));
            const size_t heldBefore = heapBytesHeld();
            bool met = false;
            {
                DataFile file;
                int16_t result = 0;
                {
                    AllocationFault fault(k, forever);
                    try {
                        result = file.load(bytes);
                    } catch (const std::bad_alloc&) {
                        ADD_FAILURE() << "out of memory escaped DataFile::load";
                    }
                    met = heapInjectedFailures() > 0;
                }
                EXPECT_EQ(result, 1);
                bool complete = true;
                for (const auto& info : DataFile::sheetInfos) {
                    expectPrefix(file.entryPointers(info.kind), source.entryPointers(info.kind),
                                 info.name);
                    complete = complete && file.sheet(info.kind).entries.size() ==
                                               source.sheet(info.kind).entries.size();
                }
                // Whatever was lost is reported; a load that met no fault is clean.
                if (!complete) {
                    EXPECT_TRUE(file.ranOutOfMemory());
                    // Where memory was left to say so, the problems say it too.
                    if (!forever) {
                        EXPECT_FALSE(file.getProblems().empty());
                    }
                }
                if (!met) {
                    EXPECT_TRUE(complete && file.getProblems().empty());
                }
            }
            // (A failed expectation holds memory of the test framework's own.)
            if (!HasFailure()) {
                EXPECT_EQ(heapBytesHeld(), heldBefore) << "memory leaked";
            }
            if (!met) break;
        }
        EXPECT_LT(k, stepLimit);
        EXPECT_GT(k, 10u) << "the load makes allocations to fail";
    }
}

// One fault for each k, or every allocation from the k-th on: two tests that run side by side.
class LoadingIntoTheProgramsSheets : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(AllocationFailureTest, LoadingIntoTheProgramsSheets,
                         ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FailingFromEachPointOn" : "EachFailingOnce";
                         });

TEST_P(LoadingIntoTheProgramsSheets, KeepsAPrefixOfTheFileAndSaysWhatItLost) {
    const bool forever = GetParam();
    const DataFile source = sample(11, 5);
    const std::string bytes = bytesOf(source);
    SheetSet sheets;
    if (forever) {
        // The sheets hold the whole file, as after the last load of the faults one at a time.
        std::istringstream file(bytes, std::ios::in | std::ios::binary);
        ErrorCapture errors;
        sheets.read(file);
        ASSERT_EQ(errors.text(), "");
    }
    size_t k = 1;
    for (; k < stepLimit; ++k) {
        SCOPED_TRACE((forever ? "from allocation " : "allocation ") + std::to_string(k));
        ErrorCapture errors;
        // The file as the open has it: a stream on the file's bytes.
        std::istringstream file(bytes, std::ios::in | std::ios::binary);
        bool met = false;
        {
            AllocationFault fault(k, forever);
            try {
                sheets.read(file);
            } catch (const std::bad_alloc&) {
                ADD_FAILURE() << "out of memory escaped the sheets' read";
            }
            met = heapInjectedFailures() > 0;
        }
        for (size_t i = 0; i < 4; ++i) {
            const auto kind = DataFile::sheetInfos[i].kind;
            const NavigateSheet& sheet = *sheets.inFileOrder[i];
            expectPrefix(entriesOf(sheet), source.entryPointers(kind),
                         DataFile::sheetInfos[i].name);
            // A sheet that lost entries said so on the error stream.
            if (static_cast<size_t>(sheet.entryCount()) < source.sheet(kind).entries.size()) {
                EXPECT_NE(errors.text(), "");
            }
        }
        if (!met) {
            EXPECT_EQ(errors.text(), "");
            std::string again;
            EXPECT_TRUE(sheets.save(again));
            EXPECT_EQ(again, bytes);
            break;
        }
    }
    EXPECT_LT(k, stepLimit);
}

TEST(AllocationFailureTest, SavingKeepsTheOldOrWritesTheWholeNewFile) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    const std::string oldBytes = bytesOf(sample(3, 4));
    const DataFile changed = sample(4, 6);
    const std::string newBytes = bytesOf(changed);
    for (bool forever : {false, true}) {
        size_t k = 1;
        for (; k < stepLimit; ++k) {
            SCOPED_TRACE((forever ? "from allocation " : "allocation ") + std::to_string(k));
            writeBytes(path, oldBytes);
            const size_t heldBefore = heapBytesHeld();
            int result = -1;
            bool met = false;
            {
                ErrorCapture errors;
                AllocationFault fault(k, forever);
                try {
                    AtomicFile target(path);
                    target.setBackupPath(path + "~");
                    std::string bytes;
                    result = changed.build(bytes) ? target.write(bytes) : ENOMEM;
                } catch (const std::bad_alloc&) {
                    result = ENOMEM;  // the caller's own strings; the file must still be sound
                }
                met = heapInjectedFailures() > 0;
            }
            if (!HasFailure()) {
                EXPECT_EQ(heapBytesHeld(), heldBefore) << "memory leaked";
            }
            const std::string onDisk = readBytes(path);
            if (result == 0) {
                EXPECT_EQ(onDisk, newBytes);
                EXPECT_EQ(readBytes(path + "~"), oldBytes);
            } else {
                EXPECT_EQ(onDisk, oldBytes);
            }
            EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
            if (!met) {
                EXPECT_EQ(result, 0);
                break;
            }
        }
        EXPECT_LT(k, stepLimit);
    }
}

TEST(AllocationFailureTest, ToolImportReportsOutOfMemoryAndKeepsTheFile) {
    ScratchFolder folder;
    const std::string path = folder.file("money.vcd");
    const std::string csv = folder.file("rows.csv");
    writeBytes(csv,
               "date,code,income,expense,text\n2003-12-01,3,100,,Pocket money\n"
               "2003-12-02,0,,30.5,Groceries\n");
    const std::string oldBytes = bytesOf(sample(5, 3));
    std::string expectedNew;
    {
        writeBytes(path, oldBytes);
        std::ostringstream out, err;
        ASSERT_EQ(VellicorTool(out, err).run({"import", csv, "--into", path, "--sheet", "cash"}), 0)
            << err.str();
        expectedNew = readBytes(path);
    }
    for (bool forever : {false, true}) {
        size_t k = 1;
        for (; k < stepLimit; ++k) {
            SCOPED_TRACE((forever ? "from allocation " : "allocation ") + std::to_string(k));
            writeBytes(path, oldBytes);
            std::remove((path + "~").c_str());
            std::ostringstream out, err;
            int status = -1;
            bool met = false;
            {
                VellicorTool tool(out, err);
                const std::vector<std::string> args{"import", csv,       "--into",
                                                    path,     "--sheet", "cash"};
                AllocationFault fault(k, forever);
                try {
                    status = tool.run(args);
                } catch (const std::bad_alloc&) {
                    ADD_FAILURE() << "out of memory escaped vellicor-tool import";
                }
                met = heapInjectedFailures() > 0;
            }
            const std::string onDisk = readBytes(path);
            if (status == 0) {
                EXPECT_EQ(onDisk, expectedNew);
            } else {
                EXPECT_EQ(status, 1);
                EXPECT_EQ(onDisk, oldBytes);
                EXPECT_NE(err.str(), "");
            }
            EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
            if (!met) {
                EXPECT_EQ(status, 0);
                break;
            }
        }
        EXPECT_LT(k, stepLimit);
    }
}

}  // namespace
