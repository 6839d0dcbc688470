/*
 * Checks that a list of addresses survives packing into bytes and back, and how broken or newer
 * bytes are met. Hand-built strings pin the layout: version and field count in two bytes each, low
 * byte first, then a two-byte length before each field's text. unpack fills the caller's vector as
 * it goes, so after a refusal the addresses read before the fault are still there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/AddressBook.h"

namespace {

using Address = AddressBook::Address;

TEST(AddressBook, PacksAndUnpacksEveryField) {
    // The 300-byte note has the length 0x012C, which needs both bytes of the length; the address
    // with nothing in it must still count as one.
    const std::vector<Address> book = {
        {"Novák, Jan", "Dlouhá 5", "Praha", "CZ", "+420 123", "jan@example.cz", "Čtvrtek"},
        {"", "", "", "", "", "", ""},
        {"Firm & Co", "", "", "", "", "", std::string(300, 'n')},
    };
    const std::string bytes = AddressBook::pack(book);
    // Version 1, seven fields, then the lengths and bytes.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x07\x00", 4));
    std::vector<Address> back;
    ASSERT_TRUE(AddressBook::unpack(bytes, back));
    EXPECT_EQ(back, book);

    std::vector<Address> none;
    ASSERT_TRUE(AddressBook::unpack(AddressBook::pack({}), none));
    EXPECT_TRUE(none.empty());
}

TEST(AddressBook, RefusesBytesThatAreNoAddressBook) {
    // The second address ends in six empty fields, 12 bytes of lengths. Losing three bytes cuts
    // into the length of its sixth field, so only the first address is whole.
    const std::string whole =
        AddressBook::pack({{"A", "b", "c", "d", "e", "f", "g"}, {"B", "", "", "", "", "", ""}});
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t kept;  // addresses read before the fault
    } cases[] = {
        {"empty", "", 0},
        {"half a header", std::string("\x01", 1), 0},
        {"another version", std::string("\x02\x00\x07\x00", 4), 0},
        {"too few fields", std::string("\x01\x00\x06\x00", 4), 0},
        {"cut in the second address", whole.substr(0, whole.size() - 3), 1},
        {"length past the end",
         std::string("\x01\x00\x07\x00\x09\x00"
                     "abc",
                     9),
         0},
    };
    for (const Case& c : cases) {
        std::vector<Address> back;
        EXPECT_FALSE(AddressBook::unpack(c.bytes, back)) << c.name;
        EXPECT_EQ(back.size(), c.kept) << c.name;
    }
}

TEST(AddressBook, ReadsAndPassesOverFieldsOfALaterVersion) {
    // Eight fields: the eighth is not known here.
    std::string bytes("\x01\x00\x08\x00", 4);
    for (const char* text : {"Name", "Street", "Town", "Land", "1", "a@b", "note", "extra"}) {
        bytes += static_cast<char>(std::char_traits<char>::length(text));
        bytes += '\0';
        bytes += text;
    }
    std::vector<Address> back;
    ASSERT_TRUE(AddressBook::unpack(bytes, back));
    // Were the eighth text not passed over, its length would be read as the start of a second
    // address.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (Address{"Name", "Street", "Town", "Land", "1", "a@b", "note"}));
}

TEST(AddressBook, SortsByNameAndSearchesWithoutRegardToCase) {
    std::vector<Address> book;
    for (const char* name : {"smith", "Adams", "Brown", "adams", "Zeta"}) {
        Address a;
        a.name = name;
        book.push_back(a);
    }
    AddressBook::sortByName(book);
    std::vector<std::string> names;
    for (const Address& a : book) names.push_back(a.name);
    // Plain byte order would put Zeta before adams and smith.
    EXPECT_EQ(names, (std::vector<std::string>{"Adams", "adams", "Brown", "smith", "Zeta"}));
    EXPECT_TRUE(AddressBook::nameMatches(book[0], "DAM"));
    EXPECT_TRUE(AddressBook::nameMatches(book[0], ""));
    EXPECT_FALSE(AddressBook::nameMatches(book[2], "x"));
}

}  // namespace
