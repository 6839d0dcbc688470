/*
 * Reads a bitmap's header once in load and opens the file again for each draw, so pixels are never
 * kept in memory. The draw relies on the header and file name left by load, moves the stream to
 * the pixel data and lets paint4Bit read on from there. Both share one stream, closed and cleared
 * after use so that an end-of-file state doesn't carry over.
 */
#include "graphics/BmpImage.h"

#include <algorithm>
#include <iterator>

#include "platform/Bgi.h"

BmpImage::BmpImage(String name) {
    load(name);
}

void BmpImage::load(String name) {
    fileName.set(name);
    file.clear();
    file.open(fileName.data(), std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        errorState = static_cast<int16_t>(file.rdstate());
        file.clear();
        return;
    }
    // A file shorter than the header leaves the rest of it zero: no size, nothing to paint.
    std::fill(std::begin(header), std::end(header), uint8_t{0});
    file.read(reinterpret_cast<char*>(header), HEADER_SIZE);
    // Only the low 16 bits are kept, as signed numbers: a stored height of -16 stays -16, and
    // paint4Bit then draws nothing.
    width = static_cast<int16_t>(readLong(18) & 0xFFFF);
    height = static_cast<int16_t>(readLong(22) & 0xFFFF);
    file.close();
    file.clear();
}

// Assembles the little-endian value byte by byte, whatever the machine's own byte order; offset
// may be at most HEADER_SIZE - 4.
uint32_t BmpImage::readLong(int offset) const {
    return static_cast<uint32_t>(header[offset]) | static_cast<uint32_t>(header[offset + 1]) << 8 |
           static_cast<uint32_t>(header[offset + 2]) << 16 |
           static_cast<uint32_t>(header[offset + 3]) << 24;
}

int16_t BmpImage::getBitsPerPixel() const {
    return static_cast<int16_t>(header[28] | header[29] << 8);
}

uint8_t BmpImage::mapNibble(uint8_t value) {
    // Swaps bits 0 and 2, so 3 (0011) becomes 6 (0110). Values where the two bits are equal stay
    // as they are.
    switch (value) {
        case 1:
            return 4;
        case 3:
            return 6;
        case 4:
            return 1;
        case 6:
            return 3;
        case 9:
            return 12;
        case 11:
            return 14;
        case 12:
            return 9;
        case 14:
            return 11;
        default:
            return value;
    }
}

void BmpImage::draw(int16_t x, int16_t y) {
    file.clear();
    file.open(fileName.data(), std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        errorState = static_cast<int16_t>(file.rdstate());
        file.clear();
        return;
    }
    file.seekg(static_cast<std::streamoff>(readLong(10)), std::ios::beg);
    if (getBitsPerPixel() == 4) paint4Bit(x, y);
    file.close();
    file.clear();
}

void BmpImage::paint4Bit(int16_t x, int16_t y) {
    // Rows are stored bottom-up, two pixels per byte (high nibble first), each row padded to a
    // multiple of 4 bytes.
    const int w = width;
    const int h = height;
    if (w <= 0 || h <= 0) return;
    const int rowBytes = (w + 1) / 2;
    // A width of 10 takes 5 bytes and 3 of padding; the outer remainder turns 4 into 0 for rows
    // that already fit.
    const int fill = (4 - rowBytes % 4) % 4;
    for (int r = 0; r < h; ++r) {
        const int screenY = y + h - 1 - r;
        int column = 0;
        for (int i = 0; i < rowBytes; ++i) {
            const int byte = file.get();
            if (!file) return;
            putpixel(x + column, screenY, mapNibble(static_cast<uint8_t>(byte >> 4)));
            ++column;
            // With an odd width the last low nibble is no pixel: 5 pixels take 3 bytes, and the
            // sixth nibble is skipped.
            if (column < w) {
                putpixel(x + column, screenY, mapNibble(static_cast<uint8_t>(byte & 0x0F)));
                ++column;
            }
        }
        for (int i = 0; i < fill; ++i) {
            file.get();
            if (!file) return;
        }
    }
}
