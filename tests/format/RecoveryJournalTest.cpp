/*
 * Exercises RecoveryJournal on real files in a scratch directory, checking what it writes, reads
 * back and refuses. One side starts a journal and appends records; the other, the static read(),
 * parses whatever lies under the same path, so the two meet in the bytes on disk. The damage tests
 * rely on this: they load the bytes of a sound journal, cut or change them, write them back and
 * read again. The fixture supplies a fixed clock, so stored times can be compared exactly, and an
 * empty directory for each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "format/RecoveryJournal.h"

namespace {

namespace fs = std::filesystem;

int64_t fixedClock() {
    return 1'700'000'000;
}

class RecoveryJournalTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process get the same name, which is why the directory is emptied before
        // use.
        dir = fs::path(testing::TempDir()) / ("vc_journal_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / ".MONEY.vcd.journal").string();
        RecoveryJournal::setClock(fixedClock);
    }
    void TearDown() override {
        // The clock is set on the class, not on a journal object, so it would outlive this test if
        // it were not taken out here.
        RecoveryJournal::setClock(nullptr);
        fs::remove_all(dir);
    }

    // Gives an empty string when the file cannot be opened.
    std::string bytes() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void overwrite(const std::string& contents) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a read() right after it sees all of the contents.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }

    fs::path dir;
    std::string path;
};

// The dot goes before the last path component and ".journal" after the whole name, extension
// included. An empty path still gets a usable name.
TEST(RecoveryJournalPath, LiesHiddenBesideItsDataFile) {
    EXPECT_EQ(RecoveryJournal::pathFor("MONEY.vcd"), ".MONEY.vcd.journal");
    EXPECT_EQ(RecoveryJournal::pathFor("home/2026.vcd"), "home/.2026.vcd.journal");
    EXPECT_EQ(RecoveryJournal::pathFor("/a/b.vcd"), "/a/.b.vcd.journal");
    EXPECT_EQ(RecoveryJournal::pathFor(""), ".unnamed.journal");
}

// Every name of a file shares its journal: beside the file a link stands for. One an older run
// kept beside the link is found while no journal lies beside the file.
TEST_F(RecoveryJournalTest, AFileUnderALinkHasItsJournalBesideTheFile) {
    fs::create_directories(dir / "real");
    std::ofstream((dir / "real" / "home.vcd").string()) << "data";
    // The target is relative, so it has to be resolved against the link's directory, not the
    // working directory, to arrive at real/home.vcd.
    fs::create_symlink("real/home.vcd", dir / "link.vcd");
    const std::string link = (dir / "link.vcd").string();
    const std::string file = (dir / "real" / "home.vcd").string();
    const std::string besideFile = (dir / "real" / ".home.vcd.journal").string();
    const std::string besideLink = (dir / ".link.vcd.journal").string();
    struct Case {
        const char* name;
        bool journalBesideFile;
        bool journalBesideLink;
        std::string foundForLink;
    };
    const Case cases[] = {
        {"none yet", false, false, besideFile},
        {"beside the file", true, false, besideFile},
        {"an older one beside the link", false, true, besideLink},
        {"both: the file's", true, true, besideFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there is no error, so the first round needs no special case.
        fs::remove(besideFile);
        fs::remove(besideLink);
        if (c.journalBesideFile) std::ofstream(besideFile) << "j";
        if (c.journalBesideLink) std::ofstream(besideLink) << "j";
        EXPECT_EQ(RecoveryJournal::pathFor(link), besideFile);
        EXPECT_EQ(RecoveryJournal::pathFor(file), besideFile);
        EXPECT_EQ(RecoveryJournal::linkPathFor(link), besideLink);
        // A path comes back even when neither journal exists: in the first case it is the one
        // beside the file. The link's journal is chosen only when it is the sole one.
        EXPECT_EQ(RecoveryJournal::existingPathFor(link), c.foundForLink);
        // Asked by the file's own name, the lookup cannot know of the link, so a journal beside
        // the link does not change the answer.
        EXPECT_EQ(RecoveryJournal::existingPathFor(file), besideFile);
    }
}

TEST_F(RecoveryJournalTest, RecordsReadBackInOrderWithTheFilesIdentity) {
    RecoveryJournal::Identity id{5700000, 1234, 56789, 42, 7};
    RecoveryJournal journal;
    ASSERT_EQ(journal.start(path, id), 0);
    // The explicit length keeps the zero byte and the "c" behind it; a bare literal would end at
    // "ab". Together with the empty payload below, this shows that lengths are stored rather than
    // found by a terminator.
    ASSERT_EQ(journal.append(1, 102, 3, std::string("ab\0c", 4)), 0);
    ASSERT_EQ(journal.append(2, 101, 0, ""), 0);
    EXPECT_TRUE(journal.hasUnsynced());
    ASSERT_EQ(journal.sync(), 0);
    EXPECT_FALSE(journal.hasUnsynced());
    EXPECT_EQ(journal.recordCount(), 2);

    const auto contents = RecoveryJournal::read(path);
    ASSERT_TRUE(contents.found);
    EXPECT_FALSE(contents.torn);
    EXPECT_EQ(contents.identity, id);
    EXPECT_EQ(contents.created, fixedClock());
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[0].kind, 1);
    EXPECT_EQ(contents.records[0].sheet, 102);
    EXPECT_EQ(contents.records[0].index, 3);
    EXPECT_EQ(contents.records[0].bytes, std::string("ab\0c", 4));
    EXPECT_EQ(contents.records[0].time, fixedClock());
    EXPECT_EQ(contents.records[1].kind, 2);
    EXPECT_EQ(contents.records[1].sheet, 101);
    EXPECT_EQ(contents.records[1].bytes, "");
}

// Whatever a crash leaves at the end -- part of a record, or a record whose bytes never all
// reached the disk -- everything before it is restored and nothing after it.
TEST_F(RecoveryJournalTest, ATornOrDamagedRecordEndsTheJournal) {
    RecoveryJournal journal;
    ASSERT_EQ(journal.start(path, {}), 0);
    ASSERT_EQ(journal.append(1, 102, 0, "first"), 0);
    ASSERT_EQ(journal.append(1, 102, 1, "second"), 0);
    ASSERT_EQ(journal.append(1, 102, 2, "third"), 0);
    journal.close();
    const std::string whole = bytes();
    const size_t third = whole.rfind("third");
    // A record is an 8-byte head, a 15-byte payload head and then the appended bytes. For "third"
    // that makes 8 + 15 + 5 = 28 bytes, starting 23 before the text.
    const size_t thirdStart = third - 15 - 8;  // payload head, record head

    struct Case {
        const char* what;
        std::string contents;
        size_t records;
    };
    std::string flipped = whole;
    // Turns "third" into "Third": lengths and layout stay valid, so only a check over the record's
    // bytes can notice it.
    flipped[third] ^= 0x20;
    std::string flippedSecond = whole;
    // The third record stays intact here, yet just one record is expected, because reading does
    // not resume behind a damaged one.
    flippedSecond[whole.rfind("second")] ^= 0x01;
    std::string hugeLength = whole;
    // Raises the fourth byte of the record head, so that the length read from it goes far past the
    // end of the file.
    hugeLength[thirdStart + 3] = '\x7f';
    const Case cases[] = {
        {"whole", whole, 3},
        {"cut inside the last payload", whole.substr(0, whole.size() - 2), 2},
        {"cut inside the last record head", whole.substr(0, thirdStart + 5), 2},
        {"a changed byte in the last record", flipped, 2},
        {"a changed byte in the middle", flippedSecond, 1},
        {"a length no record has", hugeLength, 2},
        {"garbage appended", whole + "xyz", 3},
    };
    for (const auto& c : cases) {
        overwrite(c.contents);
        const auto contents = RecoveryJournal::read(path);
        ASSERT_TRUE(contents.found) << c.what;
        EXPECT_EQ(contents.records.size(), c.records) << c.what;
        // Torn means that something was left unread. Garbage behind three good records counts as
        // well, which is why the size is compared and not just the number of records.
        EXPECT_EQ(contents.torn, c.records != 3 || c.contents.size() != whole.size()) << c.what;
        if (c.records >= 1) {
            EXPECT_EQ(contents.records[0].bytes, "first") << c.what;
        }
    }
}

TEST_F(RecoveryJournalTest, ADamagedHeaderOrAnotherFileIsNoJournal) {
    RecoveryJournal journal;
    ASSERT_EQ(journal.start(path, {1, 2, 3, 4, 5}), 0);
    ASSERT_EQ(journal.append(1, 102, 0, "x"), 0);
    journal.close();
    const std::string whole = bytes();

    // Unlike a damaged record, which leaves those before it readable, a single changed byte in the
    // header makes the whole file count as no journal.
    std::string badIdentity = whole;
    badIdentity[12] ^= 1;
    std::string badVersion = whole;
    badVersion[8] = 9;
    for (const std::string& contents : {badIdentity, badVersion, whole.substr(0, 20),
                                        std::string("not a journal at all"), std::string()}) {
        overwrite(contents);
        EXPECT_FALSE(RecoveryJournal::read(path).found);
    }
    EXPECT_FALSE(RecoveryJournal::read((dir / "missing").string()).found);
    EXPECT_FALSE(RecoveryJournal::read(dir.string()).found);
}

TEST_F(RecoveryJournalTest, StartEmptiesAnOldJournalAndRemoveDeletesIt) {
    RecoveryJournal journal;
    ASSERT_EQ(journal.start(path, {}), 0);
    ASSERT_EQ(journal.append(1, 102, 0, "old"), 0);
    // Started again without a close() in between: the open journal has to drop its old record and
    // take the new identity.
    ASSERT_EQ(journal.start(path, {9, 9, 9, 9, 9}), 0);
    auto contents = RecoveryJournal::read(path);
    EXPECT_TRUE(contents.records.empty());
    EXPECT_EQ(contents.identity.size, 9u);
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the journal holds the household's entries";
    journal.remove();
    EXPECT_FALSE(journal.isOpen());
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    // After remove() the object has no open file, so append() reports EBADF instead of creating
    // the journal anew.
    EXPECT_EQ(journal.append(1, 102, 0, "x"), EBADF);
}

TEST_F(RecoveryJournalTest, NeverWritesThroughALinkPlacedUnderItsName) {
    const std::string victim = (dir / "victim").string();
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, path);
    RecoveryJournal journal;
    // The link stands where the journal would go. start() has to fail rather than follow it, as
    // emptying the journal would otherwise empty the victim.
    EXPECT_NE(journal.start(path, {}), 0);
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

TEST_F(RecoveryJournalTest, IdentityFollowsTheFile) {
    const std::string data = (dir / "MONEY.vcd").string();
    EXPECT_TRUE(RecoveryJournal::identityOf(data).none());
    std::ofstream(data) << "12345";
    const auto first = RecoveryJournal::identityOf(data);
    EXPECT_EQ(first.size, 5u);
    EXPECT_NE(first.inode, 0u);
    // The file grows from 5 to 6 bytes, so the identities differ in size even if both writes fall
    // within one tick of the file system's clock.
    std::ofstream(data, std::ios::app) << "6";
    EXPECT_NE(RecoveryJournal::identityOf(data), first);
}

}  // namespace
