/*
 * Packs an address book into a section of a data file's extension record, builds the file, runs
 * the tool's export on it and looks for the exact JSON. A second file without the section shows
 * that the key is then left out.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolTestSupport.h"
#include "format/AddressBook.h"
#include "format/DataFile.h"
#include "format/ExtensionRecord.h"

namespace {

// The JSON export lists the address book of the file, in UTF-8, and has no such key for a file
// without one.
TEST_F(ToolTest, ExportListsTheAddressBook) {
    DataFile with;
    with.extensions().setSection(ExtensionRecord::addressBook,
                                 AddressBook::pack({{"Novák, Jan", "Dlouhá 5", "Praha", "CZ",
                                                     "+420 1", "jan@example.cz", "says \"hi\"\n"},
                                                    {"Firm", "", "", "", "", "", ""}}));
    std::string bytes;
    ASSERT_EQ(with.build(bytes), 1);
    writeText(path("with.vcd"), bytes);
    ToolRun run = runTool({"export", path("with.vcd")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected text runs from the line break before the key to the end of the problems list,
    // so it fixes the key's place as well as the fields. Empty fields are written as empty
    // strings, and the note's line break becomes a six-character escape.
    EXPECT_NE(
        run.out.find("\n \"addresses\": [\n  {\"name\": \"Novák, Jan\", \"address\": "
                     "\"Dlouhá 5\", \"city\": \"Praha\", \"country\": \"CZ\", \"phone\": "
                     "\"+420 1\", \"email\": \"jan@example.cz\", \"note\": "
                     "\"says \\\"hi\\\"\\u000a\"},\n  {\"name\": \"Firm\", \"address\": \"\", "
                     "\"city\": \"\", \"country\": \"\", \"phone\": \"\", \"email\": \"\", "
                     "\"note\": \"\"}],\n \"problems\": []}"),
        std::string::npos)
        << run.out;

    DataFile without;
    ASSERT_EQ(without.build(bytes), 1);
    writeText(path("without.vcd"), bytes);
    run = runTool({"export", path("without.vcd")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("addresses"), std::string::npos) << run.out;
}

}  // namespace
