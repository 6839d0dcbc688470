/*
 * Pins down how String stores, edits and reports on its text, including what it does when memory
 * runs out or after it was destroyed. Records are written to and read from in-memory streams, and
 * StreamCapture collects the messages so that their exact wording can be compared. Allocation
 * failures are armed through the heap budget just before the call under test and cleared after it.
 * Throughout, a failed edit keeps the old text, and a String without text behaves as the empty one
 * when it is read or saved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "services/HeapBudget.h"
#include "support/StreamCapture.h"

namespace {

// Gives the exact bytes save() writes. The result may hold zero bytes, so expected values must be
// built with an explicit length; a plain literal would end at its first zero.
std::string bytesOf(const String& s) {
    std::ostringstream out(std::ios::binary);
    s.save(out);
    return out.str();
}

// Keeps a String in raw storage so a test can destroy it and go on calling it, the way a stale
// pointer would.
struct DestroyedString {
    // Being plain bytes, the storage outlives the String and runs no destructor of its own when
    // the struct goes away.
    alignas(String) unsigned char storage[sizeof(String)];
    String* s;
    // Builds the String in place and ends it at once, so s points at a destroyed object from the
    // start.
    explicit DestroyedString(const char* text) : s(new (storage) String(text)) { s->~String(); }
};

}  // namespace

// A record is a two-byte count, the characters and a closing zero, and the count includes that
// zero. "abc" therefore has count 4 and takes 2+4 = 6 bytes, and the empty text takes 3. The
// literals are split after \x00 because a following a, b or c would be read as more hex digits of
// the escape.
TEST(StringRecord, StoredBytesAndSizes) {
    EXPECT_EQ(bytesOf(String("")), std::string("\x01\x00\x00", 3));
    EXPECT_EQ(bytesOf(String()), std::string("\x01\x00\x00", 3));
    EXPECT_EQ(bytesOf(String("abc")), std::string("\x04\x00"
                                                  "abc\x00",
                                                  6));
    String abc("abc");
    EXPECT_EQ(abc.saveSize(), 6);
    EXPECT_EQ(abc.memSize(), 8);
    EXPECT_EQ(String("").saveSize(), 3);
    // A count above 255 uses both bytes, low byte first.
    std::string longText(299, 'x');
    // 299 characters and the zero make a count of 300, or 0x012C, so 0x2C comes first and the
    // whole record is 302 bytes.
    std::string record = bytesOf(String(longText.c_str()));
    ASSERT_EQ(record.size(), 302u);
    EXPECT_EQ(static_cast<unsigned char>(record[0]), 0x2C);
    EXPECT_EQ(static_cast<unsigned char>(record[1]), 0x01);
    EXPECT_EQ(record.back(), '\0');
}

// Three records lie back to back in one stream, so each read must consume exactly its own bytes or
// the next one starts in the wrong place. Two targets hold an old text first, to show that reading
// replaces it, even with the empty text.
TEST(StringRecord, ReadsBackWhatWasSaved) {
    std::ostringstream out(std::ios::binary);
    String("first").save(out);
    String("").save(out);
    String("\xA0\x87 bytes").save(out);
    std::istringstream in(out.str(), std::ios::binary);
    String a("old"), b("old"), c;
    EXPECT_EQ(a.read(in), 1);
    EXPECT_EQ(b.read(in), 1);
    EXPECT_EQ(c.read(in), 1);
    EXPECT_TRUE(a.equals("first"));
    EXPECT_EQ(b.length(), 0);
    EXPECT_TRUE(c.equals("\xA0\x87 bytes"));
    // Eight characters plus the count and the zero; bytes above 0x7F count as one each.
    EXPECT_EQ(c.saveSize(), 11);
}

// A count of zero is damage because even the empty text has count 1 for its terminator. That row
// has bytes left in the stream, yet the stream must still end up failed, so callers can rely on
// either the result or the stream state.
TEST(StringRecord, DamagedRecordsAreReadFailures) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"count beyond the file", std::string("\x09\x00"
                                              "abc",
                                              5)},
        {"zero count", std::string("\x00\x00"
                                   "abc",
                                   5)},
        {"half a count", std::string("\x04", 1)},
        {"nothing", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture capture;
        std::istringstream in(c.bytes, std::ios::binary);
        String s("kept?");
        int16_t result = s.read(in);
        EXPECT_NE(result, 1);
        EXPECT_NE(result, 0);
        EXPECT_TRUE(in.fail());
        // Looks for the message within the output instead of comparing all of it, so other
        // messages may accompany it.
        EXPECT_NE(capture.errors().find("String::read(): error reading from file \n"),
                  std::string::npos);
        // Whatever happened to the text, it is a well-formed String afterwards.
        EXPECT_EQ(std::string(s.data()).size(), static_cast<std::size_t>(s.length()));
    }
}

namespace {

// Takes `room` bytes, then refuses everything: a disk that fills up mid-record.
struct FullDisk : std::streambuf {
    explicit FullDisk(std::size_t room) : room(room) {}
    // No buffer is ever set, so each byte written arrives here and room counts bytes exactly.
    // Returning eof makes the ostream go bad; not_eof keeps a successful byte from being mistaken
    // for that.
    int_type overflow(int_type c) override {
        if (room == 0) return traits_type::eof();
        --room;
        return traits_type::not_eof(c);
    }
    std::size_t room;
};

}  // namespace

// The record of "abc" is 6 bytes. Room for 0 or 1 fails within the count and room for 4 fails
// within the text, and the two stages have messages that differ by the word "in". Only room for
// all 6 leaves the stream good and nothing reported.
TEST(StringRecord, WriteFailuresAreReported) {
    struct Case {
        std::size_t room;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{{0, "Error writing to the file in String: abc\n"},
                                           {1, "Error writing to the file in String: abc\n"},
                                           {4, "Error writing to the file String: abc\n"},
                                           {6, ""}}) {
        SCOPED_TRACE(c.room);
        FullDisk disk(c.room);
        std::ostream out(&disk);
        StreamCapture capture;
        String("abc").save(out);
        EXPECT_EQ(capture.errors(), c.message);
        EXPECT_EQ(out.good(), c.room >= 6);
    }
}

// The count of 3 covers "abc" with no closing zero. The last counted byte gives way to the
// terminator, so the text is "ab" and not an unterminated "abc".
TEST(StringRecord, MissingTerminatorIsSupplied) {
    std::istringstream in(std::string("\x03\x00"
                                      "abc",
                                      5),
                          std::ios::binary);
    String s;
    EXPECT_EQ(s.read(in), 1);
    EXPECT_EQ(s.length(), 2);
    EXPECT_STREQ(s.data(), "ab");
}

// The end position is exclusive and is cut back to the length, so 1 to 10 of "abc" is "bc". A
// start at or past the length, or an end before the start, gives the empty text and not a failure.
TEST(StringText, SubStrings) {
    struct Case {
        int16_t start, end;
        const char* expected;
    };
    const String abc("abc");
    for (const Case& c : std::vector<Case>{
             {1, 0, ""}, {1, 10, "bc"}, {0, 3, "abc"}, {0, 1, "a"}, {3, 3, ""}, {4, 9, ""}}) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.end));
        EXPECT_STREQ(abc.subString(c.start, c.end).data(), c.expected);
    }
    EXPECT_STREQ(abc.subString(3).data(), "");
    EXPECT_STREQ(abc.subString(4).data(), "");
    EXPECT_STREQ(abc.subString(1).data(), "bc");
}

// A text without the separator gives the empty text, the same as one that begins with it, so
// callers cannot tell these two apart from the result.
TEST(StringText, BeforeFirstAndLast) {
    EXPECT_STREQ(String("key;value").beforeFirst(';').data(), "key");
    EXPECT_STREQ(String("a.b.c").beforeLast('.').data(), "a.b");
    EXPECT_STREQ(String("a.b.c").beforeFirst('.').data(), "a");
    EXPECT_STREQ(String("abc").beforeFirst(';').data(), "");
    EXPECT_STREQ(String("abc").beforeLast(';').data(), "");
    EXPECT_STREQ(String(";x").beforeFirst(';').data(), "");
}

// The result is 0 when something was replaced and -1 when nothing matched or the search text is
// empty. With a shorter replacement, "aabb" becomes "ab" and then "". With one as long or longer,
// the replaced part must not be searched again: "aaa" would otherwise grow without end and "abab"
// would go on past "baba".
TEST(StringText, ReplaceAllSubstrings) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        int16_t result;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {"a b c", " ", "", 0, "abc"},
             {"abc", " ", "", -1, "abc"},
             // Each search restarts at the beginning, so joined pieces match again.
             {"aabb", "ab", "", 0, ""},
             {"x--y---z", "--", "-", 0, "x-y-z"},
             // A replacement as long as the search text still finishes.
             {"aaa", "a", "aa", 0, "aaaaaa"},
             {"abab", "ab", "ba", 0, "baba"},
             {"abc", "", "x", -1, "abc"},
         }) {
        SCOPED_TRACE(c.text);
        String s(c.text);
        EXPECT_EQ(s.replaceAllSubstrings(String(c.search), String(c.replacement)), c.result);
        EXPECT_STREQ(s.data(), c.expected);
        EXPECT_EQ(s.length(), static_cast<int16_t>(std::string(c.expected).size()));
    }
}

TEST(StringText, ReplaceSubstringOnlyFirst) {
    String s("one two two");
    EXPECT_EQ(s.replaceSubstring(String("two"), String("2")), 0);
    EXPECT_STREQ(s.data(), "one 2 two");
    EXPECT_EQ(s.replaceSubstring(String("three"), String("3")), -1);
    EXPECT_STREQ(s.data(), "one 2 two");
    EXPECT_EQ(s.replaceSubstring(String("one"), String("zero")), 0);
    EXPECT_STREQ(s.data(), "zero 2 two");
    // The text has grown from 9 to 10 characters, and the record adds 3 for count and terminator.
    EXPECT_EQ(s.saveSize(), 13);
}

// Taking away a character that is absent is reported but leaves the text alone, and an empty text
// is treated the same way.
TEST(StringText, RemovingCharacters) {
    StreamCapture capture;
    String s("abc");
    s -= 'x';
    EXPECT_STREQ(s.data(), "abc");
    EXPECT_EQ(capture.errors(), "The requested character was not found\n");
    capture.clear();
    String empty("");
    empty -= 'x';
    EXPECT_EQ(capture.errors(), "The requested character was not found\n");
    s -= 'c';
    EXPECT_STREQ(s.data(), "ab");
    s--;
    EXPECT_STREQ(s.data(), "a");
    // The first of these three empties the text; the other two must leave it empty and not drive
    // the length below zero.
    --s;
    --s;
    s--;
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.saveSize(), 3);
}

TEST(StringText, BuildingAndComparing) {
    String s("ab");
    s += 'c';
    s.concat("de");
    // The text is its own source here, so its five characters must still be readable while the
    // longer text is built.
    s.concat(s);
    EXPECT_STREQ(s.data(), "abcdeabcde");
    EXPECT_EQ(s.length(), 10);
    EXPECT_EQ(s.equals("abcdeabcde"), 1);
    EXPECT_EQ(s.equals("abcdeabcd"), 0);
    EXPECT_EQ(s.contains("dea"), 1);
    EXPECT_EQ(s.contains(""), 1);
    EXPECT_EQ(s.contains("x"), 0);
    EXPECT_EQ(s.indexOf(String("cde")), 2);
    EXPECT_EQ(s.indexOf(String("xyz")), -1);
    // The result counts the terminator: two characters and the zero make 3.
    EXPECT_EQ(s.set("xy"), 3);
    EXPECT_STREQ(s.data(), "xy");
    // A copy has its own characters, so changing it must not show in the source.
    String copy(s);
    copy.setCharAt(0, 'z');
    EXPECT_STREQ(s.data(), "xy");
    EXPECT_EQ(copy.charAt(0), 'z');
}

TEST(StringText, AssignmentAndSelfAssignment) {
    StreamCapture capture;
    String a("left"), b("right");
    // Assignment returns a status number, 0 for success, and not the String.
    EXPECT_EQ(a = b, 0);
    EXPECT_STREQ(a.data(), "right");
    EXPECT_EQ(capture.errors(), "");
    String& same = a;
    // Assigning a String to itself copies nothing and leaves a message, but it still counts as
    // success.
    EXPECT_EQ(a = same, 0);
    EXPECT_STREQ(a.data(), "right");
    EXPECT_EQ(capture.errors(),
              "String::operator = (): source and destination are identical (x = x), not "
              "performing copying.\n");
}

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit;
// without digits the value is 0. Values beyond 16 bits wrap: 70000 - 65536 = 4464.
TEST(StringText, StringToInt) {
    struct Case {
        const char* text;
        int16_t value;
    };
    for (const Case& c : std::vector<Case>{
             {"16", 16}, {"  -12abc", -12}, {"+5", 5}, {"", 0}, {"x1", 0}, {"70000", 4464}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringToInt(String(c.text)), c.value);
    }
}

// Operations that return a status must give their failure value, while those without one are
// followed by a comma and 0 so that they fit the same function type. Messages are compared to the
// last character, because they differ between operations in full stops and line ends.
TEST(StringDestroyed, EveryOperationReportsAndFails) {
    struct Case {
        const char* message;
        std::function<int(String&)> call;
        int expected;
    };
    const std::vector<Case> cases = {
        {"String::operator = (): Error! String already destroyed\n",
         [](String& s) { return s = String("x"); }, -1},
        {"String::concat(): Error! String already destroyed\n",
         [](String& s) { return s.set("x"); }, -1},
        {"String::operator += (): Error! String already destroyed\n\n",
         [](String& s) { return (s += 'x'), 0; }, 0},
        {"String::operator -- (): Error! String already destroyed\n\n",
         [](String& s) { return --s, 0; }, 0},
        {"String::operator -- (): Error! String already destroyed\n",
         [](String& s) { return s--, 0; }, 0},
        {"String::operator -= (): Error! String already destroyed\n",
         [](String& s) { return (s -= 'c'), 0; }, 0},
        {"String::concat(): Error! String already destroyed.\n",
         [](String& s) { return s.concat("x"), 0; }, 0},
        {"String::equals(): Error! String already destroyed\n",
         [](String& s) { return s.equals("abc"); }, 0},
        {"String::memSize(): Error! String already destroyed\n",
         [](String& s) { return s.memSize(); }, -1},
        {"String::saveSize(): Error! String already destroyed\n",
         [](String& s) { return s.saveSize(); }, -1},
        {"String::replaceSubstring(): Error! String already destroyed.\n",
         [](String& s) { return s.replaceSubstring(String("a"), String("")); }, -1},
        {"String::replaceAllSubstrings(): Error! String already destroyed.\n",
         [](String& s) { return s.replaceAllSubstrings(String("a"), String("")); }, -1},
        {"String::read(): Error! String already destroyed\n",
         [](String& s) {
             // A well-formed record, so the failure can only come from the destroyed String and
             // not from the data.
             std::istringstream in(std::string("\x02\x00z\x00", 4));
             return s.read(in);
         },
         -1},
        {"String::~String(): Error! String already destroyed!!!\n",
         [](String& s) { return s.~String(), 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Made before the capture starts, so only messages of the call under test are collected. A
        // fresh one is used for each case.
        DestroyedString dead("abc");
        StreamCapture capture;
        EXPECT_EQ(c.call(*dead.s), c.expected);
        EXPECT_EQ(capture.errors(), c.message);
        EXPECT_EQ(capture.logged(), c.message);
        // The queries without a check of their own see an empty text.
        EXPECT_STREQ(dead.s->data(), "");
        EXPECT_EQ(dead.s->length(), 0);
        EXPECT_EQ(dead.s->contains("abc"), 0);
        // Saving writes a valid empty record although saveSize() returns -1 for the same object.
        EXPECT_EQ(bytesOf(*dead.s), std::string("\x01\x00\x00", 3));
        capture.clear();
        // Copying from a String without text gives the out-of-memory message, the same one a copy
        // of a failed construction gives.
        String copy(*dead.s);
        EXPECT_EQ(copy.length(), 0);
        EXPECT_EQ(capture.errors(), "out of memory in String::String()\n");
    }
}

class StringOutOfMemory : public ::testing::Test {
protected:
    // An armed failure outlasts the test that set it, so it is cleared here even when a test ends
    // early.
    void TearDown() override { heapClearFailure(); }
};

TEST_F(StringOutOfMemory, FailedConstructionIsTheEmptyText) {
    StreamCapture capture;
    // The 1 makes the next allocation fail, which is the one for the text of s.
    heapFailAllocation(1);
    String s("hello");
    heapClearFailure();
    EXPECT_EQ(capture.errors(), "String::String(hello): Error! Out of memory\n");
    EXPECT_EQ(s.length(), 0);
    EXPECT_STREQ(s.data(), "");
    // Stored as the empty text, so the record reads back.
    EXPECT_EQ(bytesOf(s), std::string("\x01\x00\x00", 3));
    EXPECT_EQ(s.saveSize(), 3);
    capture.clear();
    // Memory is available again, so this message arises from the source having no text and not
    // from a failing allocation.
    String copy(s);
    EXPECT_EQ(capture.errors(), "out of memory in String::String()\n");
    EXPECT_EQ(copy.length(), 0);
}

TEST(StringText, MeasuredTextTakesExactlyItsCharacters) {
    // The characters told, whatever follows them: a zero of their own is supplied, a zero or
    // further characters after them are not taken.
    struct Case {
        std::string source;
        size_t length;
        std::string expected;
    } cases[] = {
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"abcdef", 3, "abc"},
        {std::string("ab\0cd", 5), 2, "ab"},
        {std::string(String::maxLength, 'x'), String::maxLength,
         std::string(String::maxLength, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 10) + " / " + std::to_string(c.length));
        // Only the given length decides where the text ends, so source.data() may have more
        // characters, or a zero, right after it.
        const String s(c.source.data(), c.length);
        EXPECT_EQ(s.length(), static_cast<int16_t>(c.expected.size()));
        EXPECT_EQ(std::string(s.data()), c.expected);
        EXPECT_EQ(s.saveSize(), static_cast<int16_t>(c.expected.size() + 3));
    }
}

TEST_F(StringOutOfMemory, MeasuredTextWithoutMemoryOrRoomIsTheEmptyText) {
    // No memory, and a length beyond what a String holds, end as the failed construction of a
    // zero-terminated text does.
    const std::string longer(String::maxLength + 1, 'y');
    // The message shows only the characters told, hence "hell" for a length of 4. The last row
    // arms no failure: its length alone, one above maxLength, leads to the same message and the
    // same empty result.
    struct Case {
        const char* text;
        size_t length;
        bool failMemory;
        std::string message;
    } cases[] = {
        {"hello", 5, true, "String::String(hello): Error! Out of memory\n"},
        {"hello", 4, true, "String::String(hell): Error! Out of memory\n"},
        {longer.c_str(), longer.size(), false,
         "String::String(" + longer + "): Error! Out of memory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        StreamCapture capture;
        if (c.failMemory) heapFailAllocation(1);
        const String s(c.text, c.length);
        heapClearFailure();
        EXPECT_EQ(capture.errors(), c.message);
        EXPECT_EQ(s.length(), 0);
        EXPECT_STREQ(s.data(), "");
        EXPECT_EQ(bytesOf(s), std::string("\x01\x00\x00", 3));
    }
}

// An edit must get its new memory before it gives up the old text, or a failure would lose "abc".
// set() is the one edit here that reports nothing, so its -1 is the only sign of failure. The
// expected messages follow the printed ones in spelling and spacing, so changing a message means
// changing its row too.
TEST_F(StringOutOfMemory, EditsKeepTheOldText) {
    // Built before any failure is armed; created inside the edits, they would use up or suffer the
    // failure themselves.
    const String other("other"), b("b"), empty("");
    struct Case {
        const char* message;
        std::function<int(String&)> edit;
        int expected;
    };
    const std::vector<Case> cases = {
        {"String::operator += (): out of memory!\n", [](String& s) { return (s += 'x'), 0; }, 0},
        {"String::operator - (): Not enough memory to complete the function.\n",
         [](String& s) { return --s, 0; }, 0},
        {"String::operator -() : Not enough memory to complete the function.\n",
         [](String& s) { return s--, 0; }, 0},
        {"String::concat(): Out of memory! Will not concatinate.\n",
         [](String& s) { return s.concat("more"), 0; }, 0},
        {"String::operator = (): Error, out of memory!\n", [&](String& s) { return s = other; },
         -1},
        {"", [](String& s) { return s.set("other"); }, -1},
        {"String::replaceSubstring() : Not enough memory to complete the function.\n",
         [&](String& s) { return s.replaceSubstring(b, empty); }, -1},
        {"String::replaceSubstring(): Not enough memory to complete the function.\n",
         [&](String& s) { return s.replaceAllSubstrings(b, empty); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        String s("abc");
        int result = 0;
        StreamCapture capture;
        // With true the failure lasts until it is cleared, so an edit that tried again would fail
        // as well.
        heapFailAllocation(1, true);
        result = c.edit(s);
        heapClearFailure();
        EXPECT_EQ(result, c.expected);
        EXPECT_STREQ(s.data(), "abc");
        EXPECT_EQ(s.length(), 3);
        EXPECT_EQ(capture.errors(), c.message);
    }
}
