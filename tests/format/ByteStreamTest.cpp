#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "format/ByteStream.h"

namespace {

// What a stream answers after one step: state bits, position and the bytes taken.
struct Seen {
    std::ios::iostate state;
    long long position;
    std::string taken;
    bool operator==(const Seen&) const = default;
};

enum class Step { Read, Get, Peek, SeekBegin, SeekCurrent, SeekEnd, Clear };

struct Action {
    Step step;
    long long amount;
};

Seen perform(std::istream& in, const Action& a) {
    std::string taken;
    switch (a.step) {
        case Step::Read: {
            std::string buffer(static_cast<size_t>(a.amount), '\0');
            in.read(buffer.data(), a.amount);
            taken = buffer.substr(0, static_cast<size_t>(in.gcount()));
            break;
        }
        case Step::Get: {
            char c = 0;
            if (in.get(c)) taken = std::string(1, c);
            break;
        }
        case Step::Peek: {
            const auto c = in.peek();
            if (c != std::char_traits<char>::eof()) taken = std::string(1, static_cast<char>(c));
            break;
        }
        case Step::SeekBegin:
            in.seekg(a.amount, std::ios::beg);
            break;
        case Step::SeekCurrent:
            in.seekg(a.amount, std::ios::cur);
            break;
        case Step::SeekEnd:
            in.seekg(a.amount, std::ios::end);
            break;
        case Step::Clear:
            in.clear();
            break;
    }
    const std::ios::iostate state = in.rdstate();
    in.clear();
    const long long position = static_cast<long long>(in.tellg());
    in.setstate(state);
    return {state, position, taken};
}

}  // namespace

// The stream over a view answers every step exactly as a string stream over a copy of the
// same bytes does: reads, short reads at the end, positioning inside and outside the bytes.
TEST(ByteStream, BehavesLikeAStringStreamOverTheSameBytes) {
    const std::string bytes("VCRDX\x65\x00\x04\x00\x00\x00\x01\x00tail", 18);
    const std::vector<std::vector<Action>> scripts = {
        {{Step::Read, 5}, {Step::Read, 6}, {Step::Read, 100}, {Step::Clear, 0}, {Step::Get, 0}},
        {{Step::SeekBegin, 5},
         {Step::Get, 0},
         {Step::SeekCurrent, 3},
         {Step::Peek, 0},
         {Step::SeekCurrent, -2},
         {Step::Read, 2}},
        {{Step::SeekEnd, -4},
         {Step::Read, 4},
         {Step::Get, 0},
         {Step::Clear, 0},
         {Step::SeekEnd, 0},
         {Step::Peek, 0}},
        {{Step::SeekBegin, 19},
         {Step::Clear, 0},
         {Step::SeekBegin, -1},
         {Step::Clear, 0},
         {Step::SeekCurrent, 18},
         {Step::Read, 1}},
        {{Step::Read, 18},
         {Step::Peek, 0},
         {Step::Clear, 0},
         {Step::SeekBegin, 0},
         {Step::Read, 0},
         {Step::Read, 18}},
    };
    for (size_t s = 0; s < scripts.size(); ++s) {
        ByteStream view(bytes);
        std::istringstream copy(bytes, std::ios::in | std::ios::binary);
        for (size_t i = 0; i < scripts[s].size(); ++i) {
            const Seen a = perform(view, scripts[s][i]);
            const Seen b = perform(copy, scripts[s][i]);
            EXPECT_EQ(a.state, b.state) << "script " << s << " step " << i;
            EXPECT_EQ(a.position, b.position) << "script " << s << " step " << i;
            EXPECT_EQ(a.taken, b.taken) << "script " << s << " step " << i;
        }
    }
}

TEST(ByteStream, EmptyViewEndsAtOnce) {
    ByteStream in{std::string_view()};
    char c = 0;
    EXPECT_FALSE(in.get(c));
    EXPECT_TRUE(in.eof());
    in.clear();
    EXPECT_EQ(static_cast<long long>(in.tellg()), 0);
}

// The stream reads the caller's bytes where they are: a change to them after the stream was
// made is what the stream then reads.
TEST(ByteStream, ReadsTheBytesInPlace) {
    std::string bytes = "abc";
    ByteStream in(bytes);
    bytes[1] = 'X';
    std::string got(3, '\0');
    in.read(got.data(), 3);
    EXPECT_EQ(got, "aXc");
}
