#pragma once

#include <istream>
#include <streambuf>
#include <string_view>

// A read-only input stream over bytes that the caller keeps alive for as long as the stream is
// used. Reading a whole data file image this way takes no copy of it, and positioning
// (tellg, seekg) is plain arithmetic on the view.
class ByteStream : public std::istream {
public:
    explicit ByteStream(std::string_view bytes);
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // The bytes that a stream reads from when they lie in memory: those of a ByteStream or of
    // a string stream (positions of the stream are offsets into them). False for any other
    // stream, which then has to be read through its calls.
    static bool bytesOf(std::istream& in, std::string_view& bytes);

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::string_view bytes);
        std::string_view all() const {
            return std::string_view(eback(), static_cast<size_t>(egptr() - eback()));
        }

    protected:
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
        std::streamsize xsgetn(char* target, std::streamsize count) override;
        std::streamsize showmanyc() override;
    };

    Buffer buffer;
};
