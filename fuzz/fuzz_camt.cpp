// A statement read as CAMT.053 XML, with and without rules.
#include <cstdint>

#include "FuzzStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzStatement(data, size, StatementReader::Format::Camt053, DataFile::Kind::Bank);
}
