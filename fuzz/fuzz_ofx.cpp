// A statement read as OFX or QFX, with and without rules.
#include <cstdint>

#include "FuzzStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzStatement(data, size, StatementReader::Format::Ofx, DataFile::Kind::Bank);
}
