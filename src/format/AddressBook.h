#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The people and firms of the address book, kept in the data file's extension record (section
// ExtensionRecord::addressBook). The texts are UTF-8, whatever the screen's code page, so the
// file reads the same in every language.
//
// Section bytes: version (16 bits, 1), fields per address F (16 bits, 7), then the addresses,
// each F fields of a 16-bit length L and L bytes. Fields past the seven known ones are passed
// over, so a later version may add some.
class AddressBook {
public:
    struct Address {
        std::string name, address, city, country, phone, email, note;
        bool operator==(const Address&) const = default;
    };
    static constexpr std::size_t fieldCount = 7;
    // The JSON keys of the fields, in field order.
    static constexpr const char* fieldNames[fieldCount] = {"name",  "address", "city", "country",
                                                           "phone", "email",   "note"};
    static constexpr std::size_t maxFieldLength = 65535;

    static std::string& field(Address& a, std::size_t index);
    static const std::string& field(const Address& a, std::size_t index);

    // The addresses sorted by name, without regard to case, stably.
    static void sortByName(std::vector<Address>& addresses);
    // Whether `text` is found in the name, without regard to case (ASCII letters); an empty
    // text matches every address.
    static bool nameMatches(const Address& a, std::string_view text);

    static std::string pack(const std::vector<Address>& addresses);
    // False (keeping the addresses read before the fault) when the bytes are not a whole
    // address book of a version this program reads.
    static bool unpack(std::string_view bytes, std::vector<Address>& addresses);
};
