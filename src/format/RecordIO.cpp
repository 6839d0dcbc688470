/*
 * Converts numbers between the host's representation and little-endian bytes, for streams and for
 * memory buffers. Four templates do the work, and the public functions merely fix the type and
 * thereby the number of bytes. Each template goes through a local byte array, which is reversed
 * only on a big-endian host.
 */
#include "format/RecordIO.h"

#include <bit>
#include <cstring>
#include <istream>
#include <ostream>

namespace {

// The int16_t value 0x0102 goes out as the bytes 02 01 on either kind of host. Stream errors are
// not reported here; they stay in the stream's state for the caller to check.
template <class T>
void writeLittle(std::ostream& out, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    out.write(reinterpret_cast<const char*>(bytes), sizeof(T));
}

// A short read returns before the copy into value, which is why the caller's variable keeps its
// old content.
template <class T>
bool readLittle(std::istream& in, T& value) {
    unsigned char bytes[sizeof(T)];
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof(T))) return false;
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

// The caller must provide sizeof(T) writable bytes at the address. It needs no alignment, because
// memcpy moves the bytes, so fields may be packed at odd offsets.
template <class T>
void putLittle(char* at, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    std::memcpy(at, bytes, sizeof(T));
}

// There is no length check or failure result, so the caller must know that sizeof(T) bytes are
// readable.
template <class T>
T getLittle(const char* at) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, at, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

}  // namespace

void RecordIO::writeInt16(std::ostream& out, int16_t value) {
    writeLittle(out, value);
}
void RecordIO::writeInt32(std::ostream& out, int32_t value) {
    writeLittle(out, value);
}
// The eight bytes of the double are copied as they are, without conversion to text, so no
// precision is lost.
void RecordIO::writeDouble(std::ostream& out, double value) {
    writeLittle(out, value);
}
bool RecordIO::readInt16(std::istream& in, int16_t& value) {
    return readLittle(in, value);
}
bool RecordIO::readUInt16(std::istream& in, uint16_t& value) {
    return readLittle(in, value);
}
bool RecordIO::readInt32(std::istream& in, int32_t& value) {
    return readLittle(in, value);
}
bool RecordIO::readDouble(std::istream& in, double& value) {
    return readLittle(in, value);
}

void RecordIO::putInt16(char* at, int16_t value) {
    putLittle(at, value);
}
void RecordIO::putInt32(char* at, int32_t value) {
    putLittle(at, value);
}
void RecordIO::putDouble(char* at, double value) {
    putLittle(at, value);
}
int16_t RecordIO::getInt16(const char* at) {
    return getLittle<int16_t>(at);
}
// The signedness matters on reading: the bytes FF FF give 65535 here and -1 through getInt16.
uint16_t RecordIO::getUInt16(const char* at) {
    return getLittle<uint16_t>(at);
}
int32_t RecordIO::getInt32(const char* at) {
    return getLittle<int32_t>(at);
}
uint32_t RecordIO::getUInt32(const char* at) {
    return getLittle<uint32_t>(at);
}
double RecordIO::getDouble(const char* at) {
    return getLittle<double>(at);
}
