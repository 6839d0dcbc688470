/*
 * Gathers stream output in a fixed array and writes it to the owned descriptor when the array
 * fills, on a flush and before closing.
 */
#include "services/FileDescriptorBuffer.h"

#include <unistd.h>

#include <string_view>

#include "format/PlainFile.h"

FileDescriptorBuffer::~FileDescriptorBuffer() {
    close();
}

void FileDescriptorBuffer::open(int descriptor) {
    close();
    fd = descriptor;
}

void FileDescriptorBuffer::close() {
    if (fd < 0) return;
    drain();
    ::close(fd);
    // Turns a later close(), such as the destructor's, into a no-op.
    fd = -1;
}

bool FileDescriptorBuffer::drain() {
    const std::string_view held(pbase(), static_cast<size_t>(pptr() - pbase()));
    // Only the pointers are reset, so held stays readable; bytes of a failed write are not
    // retried.
    setp(space, space + sizeof space);
    // Without a file the bytes are dropped, as an unopened file stream drops them.
    return fd < 0 || writeAll(fd, held);
}

FileDescriptorBuffer::int_type FileDescriptorBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    // Nothing to store, yet success must differ from eof.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FileDescriptorBuffer::sync() {
    return drain() ? 0 : -1;
}
