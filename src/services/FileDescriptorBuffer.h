#pragma once

#include <streambuf>

// An output stream buffer over an open file descriptor, which it owns: what a stream writes is
// collected and handed to write(2) at each flush. The log collector uses it for a file it
// opened itself (without following a link), which a file stream cannot be given.
class FileDescriptorBuffer : public std::streambuf {
public:
    FileDescriptorBuffer() { setp(space, space + sizeof space); }
    ~FileDescriptorBuffer() override;
    FileDescriptorBuffer(const FileDescriptorBuffer&) = delete;
    FileDescriptorBuffer& operator=(const FileDescriptorBuffer&) = delete;

    // Takes the descriptor (-1: none; what is written is then dropped).
    void open(int descriptor);
    bool isOpen() const { return fd >= 0; }
    // Writes what is held and closes the descriptor.
    void close();

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Hands the held bytes to the descriptor; false when a write failed.
    bool drain();

    int fd = -1;
    char space[4096];
};
