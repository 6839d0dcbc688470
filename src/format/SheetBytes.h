#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "format/SheetKinds.h"

// The bytes of a data file as a reader of some of its sheets sees them: a buffer of the file's
// size in which the records of the other sheets are left unread (zero bytes that were never
// touched, so they take no memory). Every record's head, the records of the chosen sheets and
// all other records (the extension record) are read. A file whose chain of records does not
// lead cleanly from the identifier to its end is not read this way: the caller reads it
// whole, as it reads any file whose load reports a problem, so what it reports is always what
// the whole file says.
class SheetBytes {
public:
    SheetBytes() = default;
    SheetBytes(const SheetBytes&) = delete;
    SheetBytes& operator=(const SheetBytes&) = delete;
    ~SheetBytes();

    // False (and nothing kept) when the file is not a plain file of a sound chain of records
    // or a read falls short; the caller then reads the whole file.
    bool read(const std::string& path, std::span<const SheetKind> kinds);
    std::string_view bytes() const { return {data, size}; }
    // The buffer is left to the end of the process (see VellicorTool::leaveLoadedDataAtExit).
    void leave() { data = nullptr; }

private:
    char* data = nullptr;
    size_t size = 0;
};
