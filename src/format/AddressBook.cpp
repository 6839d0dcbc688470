/*
 * Turns a list of addresses into length-prefixed bytes and back, and sorts and searches by name.
 * Packing and unpacking both reach the texts through field(), so its index order is also their
 * order in the bytes. Numbers go through put16 and get16, low byte first.
 */
#include "format/AddressBook.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint16_t kVersion = 1;

void put16(std::string& out, std::size_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

bool get16(std::string_view bytes, std::size_t& at, std::size_t& value) {
    if (bytes.size() - at < 2 || at > bytes.size()) return false;
    value =
        static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
    at += 2;
    return true;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, and bytes above 127 are negative
    // where char is signed, hence the inner cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string& AddressBook::field(Address& a, std::size_t index) {
    std::string* fields[fieldCount] = {&a.name,  &a.address, &a.city, &a.country,
                                       &a.phone, &a.email,   &a.note};
    return *fields[index < fieldCount ? index : 0];
}

const std::string& AddressBook::field(const Address& a, std::size_t index) {
    // The other overload only picks a reference and writes nothing, so casting const away here
    // changes no address.
    return field(const_cast<Address&>(a), index);
}

void AddressBook::sortByName(std::vector<Address>& addresses) {
    std::stable_sort(addresses.begin(), addresses.end(), [](const Address& a, const Address& b) {
        return lowered(a.name) < lowered(b.name);
    });
}

bool AddressBook::nameMatches(const Address& a, std::string_view text) {
    return lowered(a.name).find(lowered(text)) != std::string::npos;
}

std::string AddressBook::pack(const std::vector<Address>& addresses) {
    std::string out;
    put16(out, kVersion);
    put16(out, fieldCount);
    for (const Address& a : addresses) {
        for (std::size_t k = 0; k < fieldCount; ++k) {
            const std::string& text = field(a, k);
            // A 16-bit length can state at most 65535, so a longer text is cut to that many bytes.
            const std::size_t length = std::min(text.size(), maxFieldLength);
            put16(out, length);
            out.append(text, 0, length);
        }
    }
    return out;
}

bool AddressBook::unpack(std::string_view bytes, std::vector<Address>& addresses) {
    std::size_t at = 0, version = 0, fields = 0;
    if (!get16(bytes, at, version) || !get16(bytes, at, fields)) return false;
    if (version != kVersion || fields < fieldCount) return false;
    while (at < bytes.size()) {
        Address a;
        for (std::size_t k = 0; k < fields; ++k) {
            std::size_t length = 0;
            // A successful get16 leaves at within bytes, so the subtraction cannot wrap.
            if (!get16(bytes, at, length) || bytes.size() - at < length) return false;
            // With 9 fields per address, k 7 and 8 are stepped over by their length alone.
            if (k < fieldCount) field(a, k).assign(bytes.substr(at, length));
            at += length;
        }
        addresses.push_back(std::move(a));
    }
    return true;
}
