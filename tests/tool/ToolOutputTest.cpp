// Where vellicor-tool's output goes: never over a data file unless asked, through links,
// devices and pipes instead of replacing them, and never reported written when it was not.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "ToolTestSupport.h"
#include "import/SheetExport.h"

namespace {

// Runs the built tool with its standard output on `output` (a file name such as /dev/full);
// the exit status, with the error stream in `err`.
int runToolInto(const std::vector<std::string>& args, const std::string& output,
                const std::string& errFile, std::string& err) {
    const int status = exitStatus(startTool(args, output, errFile));
    err = fileText(errFile);
    return status;
}

class ToolOutputTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        writeText(path("in.csv"), "date,code,income,expense,text\n2003-12-05,1,10,,Kept\n");
        ASSERT_EQ(
            runTool({"import", path("in.csv"), "--into", path("a.vcd"), "--sheet", "cash"}).status,
            0);
        data = fileText(path("a.vcd"));
        json = runTool({"export", path("a.vcd")}).out;
        ASSERT_NE(json.find("\"Kept\""), std::string::npos);
    }
    std::string data;
    std::string json;
};

// -o naming the data file itself, under any name, or any other data file, is refused and
// changes nothing; --force writes what was asked for.
TEST_F(ToolOutputTest, OutputOverADataFileIsRefusedUnlessForced) {
    writeText(path("copy.bin"), data);                         // a data file under another name
    writeText(path("other.VCD"), "VCRDX");                     // a data file by its name
    std::filesystem::create_symlink("a.vcd", dir / "a.json");  // the input, by a link
    ASSERT_EQ(::link(path("a.vcd").c_str(), path("hard.json").c_str()), 0);
    const char* refused[] = {"a.vcd",     "a.vcd~", "new.vcd",  "copy.bin",
                             "other.VCD", "a.json", "hard.json"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        ToolRun r = runTool({"export", path("a.vcd"), "-o", path(name)});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("is a data file; not replaced"), std::string::npos) << r.err;
        EXPECT_EQ(fileText(path("a.vcd")), data);
    }
    EXPECT_FALSE(std::filesystem::exists(path("new.vcd")));
    EXPECT_FALSE(std::filesystem::exists(path("a.vcd~")));
    EXPECT_EQ(fileText(path("copy.bin")), data);
    EXPECT_EQ(fileText(path("other.VCD")), "VCRDX");

    ToolRun forced = runTool({"export", path("a.vcd"), "-o", path("copy.bin"), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(fileText(path("copy.bin")), json);
    // A plain output file is written as before.
    ToolRun plain = runTool({"export", path("a.vcd"), "-o", path("out.json")});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(fileText(path("out.json")), json);
}

// A link stays a link (its file gets the output), a device and a pipe are written to and stay
// what they are.
TEST_F(ToolOutputTest, OutputThroughLinksDevicesAndPipes) {
    std::filesystem::create_directories(dir / "real");
    writeText(path("real/out.json"), "old");
    std::filesystem::create_symlink("real/out.json", dir / "out.json");
    ToolRun r = runTool({"export", path("a.vcd"), "-o", path("out.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "out.json"));
    EXPECT_EQ(fileText(path("real/out.json")), json);

    // A device, reached through a link of our own (the device itself is the machine's).
    std::filesystem::create_symlink("/dev/null", dir / "null.json");
    r = runTool({"export", path("a.vcd"), "-o", path("null.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "null.json"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // A pipe with a reader waiting: the reader gets the export, the pipe stays a pipe.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    r = runTool(
        {"export", path("a.vcd"), "--format", "csv", "--sheet", "cash", "-o", path("pipe")});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string received;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, n);
    ::close(reader);
    EXPECT_EQ(received, "date,code,income,expense,text\r\n2003-12-05,1,10,,Kept\r\n");
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
}

// Output that cannot be written (a full disk, here /dev/full) fails the command with a
// message, on standard output and through -o alike.
TEST_F(ToolOutputTest, FullOutputFailsTheCommand) {
    const std::vector<std::vector<std::string>> commands{
        {"export", path("a.vcd")},
        {"export", path("a.vcd"), "--format", "ledger"},
        {"balance", path("a.vcd")},
        {"check", path("a.vcd")},
        {"--help"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + (command.size() > 2 ? " " + command[3] : ""));
        std::string err;
        EXPECT_EQ(runToolInto(command, "/dev/full", path("err"), err), 1);
        EXPECT_NE(err.find("cannot write the output"), std::string::npos) << err;
        // The same command with room for its output succeeds.
        EXPECT_EQ(runToolInto(command, "/dev/null", path("err"), err), 0) << err;
    }
    std::filesystem::create_symlink("/dev/full", dir / "full.json");
    ToolRun r = runTool({"export", path("a.vcd"), "-o", path("full.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "full.json"));
}

// Standard output that takes part of a long export and then fails (a disk filling up while
// it is written): the command fails with the message, and what did get out is the export's
// beginning.
TEST_F(ToolOutputTest, OutputFailingPartWayFailsTheCommand) {
    DataFile file;
    for (int i = 0; i < 8000; ++i) {
        CashEntry entry;
        entry.setDate(Date(static_cast<uint8_t>(1 + i % 28), 1 + i / 28 % 12, 2003));
        entry.setAmount(i * 0.5 - 1000);
        entry.setDescription(("Entry number " + std::to_string(i)).c_str());
        file.sheet(DataFile::Kind::Cash).entries.push_back(entry.clone());
    }
    ASSERT_EQ(file.save(path("long.vcd")), 0);
    // Takes `room` bytes, then fails every write.
    struct Filling : std::streambuf {
        std::string taken;
        size_t room = 0;
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            const size_t fits = std::min(room - taken.size(), static_cast<size_t>(n));
            taken.append(s, fits);
            return static_cast<std::streamsize>(fits);
        }
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
            if (taken.size() >= room) return traits_type::eof();
            taken += traits_type::to_char_type(c);
            return c;
        }
    };
    for (const char* format : {"json", "ledger"}) {
        SCOPED_TRACE(format);
        const ToolRun whole = runTool({"export", path("long.vcd"), "--format", format});
        ASSERT_EQ(whole.status, 0) << whole.err;
        ASSERT_GT(whole.out.size(), 2 * SheetExport::pieceSize);
        for (size_t room : {size_t{0}, SheetExport::pieceSize + 1000, whole.out.size() - 1}) {
            Filling filling;
            filling.room = room;
            std::ostream out(&filling);
            std::ostringstream err;
            VellicorTool tool(out, err);
            EXPECT_EQ(tool.run({"export", path("long.vcd"), "--format", format}), 1) << room;
            EXPECT_NE(err.str().find("cannot write the output"), std::string::npos) << err.str();
            EXPECT_EQ(filling.taken, whole.out.substr(0, room));
        }
    }
}

}  // namespace
