/*
 * Presents bytes in memory as the stream buffer's whole get area, so reading, seeking and the
 * lookup in bytesOf all work on the same three pointers. Underflow is not overridden, so the end
 * of the area is the end of the stream.
 */
#include "format/ByteStream.h"

#include <cstring>
#include <sstream>

ByteStream::Buffer::Buffer(std::string_view bytes) {
    // The get area is the whole view; nothing is ever written through it.
    char* first = const_cast<char*>(bytes.data());
    setg(first, first, first + bytes.size());
}

ByteStream::Buffer::pos_type ByteStream::Buffer::seekoff(off_type offset,
                                                         std::ios_base::seekdir direction,
                                                         std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        base = gptr() - eback();
    } else if (direction == std::ios_base::end) {
        base = egptr() - eback();
    }
    const off_type target = base + offset;
    // The position just past the last byte is valid: in 10 bytes, -4 from the end gives 6, and 10
    // is accepted but 11 refused. A refused seek leaves the position unchanged.
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

ByteStream::Buffer::pos_type ByteStream::Buffer::seekpos(pos_type position,
                                                         std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

std::streamsize ByteStream::Buffer::xsgetn(char* target, std::streamsize count) {
    const std::streamsize available = egptr() - gptr();
    const std::streamsize n = count < available ? count : available;
    if (n > 0) {
        std::memcpy(target, gptr(), static_cast<size_t>(n));
        setg(eback(), gptr() + n, egptr());
    }
    return n;
}

std::streamsize ByteStream::Buffer::showmanyc() {
    // At the end -1 tells the stream that no more bytes will come, where 0 would mean unknown.
    const std::streamsize available = egptr() - gptr();
    return available > 0 ? available : -1;
}

// The istream base is built before the buffer member, so it starts with none; attaching the buffer
// afterwards also clears the error state that the null buffer set.
ByteStream::ByteStream(std::string_view bytes) : std::istream(nullptr), buffer(bytes) {
    rdbuf(&buffer);
}

bool ByteStream::bytesOf(std::istream& in, std::string_view& bytes) {
    std::streambuf* buffer = in.rdbuf();
    if (const auto* own = dynamic_cast<const Buffer*>(buffer)) {
        bytes = own->all();
        return true;
    }
    if (const auto* text = dynamic_cast<const std::stringbuf*>(buffer)) {
        bytes = text->view();
        return true;
    }
    return false;
}
