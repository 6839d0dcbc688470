#pragma once

#include <string_view>

// Opening a file for writing where someone else may have put a link or a pipe under its name:
// the name is opened without following a link (O_NOFOLLOW), without waiting for a pipe's reader,
// and only a plain file is taken; it is emptied once it is known to be one. Answers the open
// descriptor, or -1 with errno (ELOOP a link, EINVAL a pipe, device or folder).
int openPlainFileForWriting(const char* path);
// Writes every byte to the descriptor; false when a write failed (errno tells why).
bool writeAll(int fd, std::string_view bytes);
