#pragma once

#include <cstdint>
#include <iosfwd>

// Little-endian fields of the data file, independent of the host's byte order. The readers
// leave the value alone and return false when the stream fails.
class RecordIO {
public:
    static void writeInt16(std::ostream& out, int16_t value);
    static void writeInt32(std::ostream& out, int32_t value);
    static void writeDouble(std::ostream& out, double value);
    static bool readInt16(std::istream& in, int16_t& value);
    static bool readUInt16(std::istream& in, uint16_t& value);
    static bool readInt32(std::istream& in, int32_t& value);
    static bool readDouble(std::istream& in, double& value);

    // The same fields in a byte buffer, for records that are put together or taken apart in
    // memory and moved through the stream in one piece.
    static void putInt16(char* at, int16_t value);
    static void putInt32(char* at, int32_t value);
    static void putDouble(char* at, double value);
    static int16_t getInt16(const char* at);
    static uint16_t getUInt16(const char* at);
    static int32_t getInt32(const char* at);
    static uint32_t getUInt32(const char* at);
    static double getDouble(const char* at);
};
