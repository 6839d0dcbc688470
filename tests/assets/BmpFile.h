#pragma once

// Reads a 4-bit bitmap the way the program paints it: rows bottom-up, the high nibble first,
// each stored value turned from the Windows colour order into the screen's palette order.
// Shared by the asset tests and the bmp2png preview helper.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct BmpFile {
    bool ok = false;
    uint32_t fileSize = 0;
    uint32_t dataOffset = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> pixels;  // palette indices, row by row from the top

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

    static uint32_t le(const std::vector<uint8_t>& b, size_t at, int size) {
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
        return v;
    }

    static BmpFile load(const std::string& path) {
        BmpFile f;
        std::ifstream in(path, std::ios::binary);
        if (!in) return f;
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (f.bytes.size() < 54) return f;
        f.fileSize = le(f.bytes, 2, 4);
        f.dataOffset = le(f.bytes, 10, 4);
        f.width = static_cast<int>(le(f.bytes, 18, 4) & 0xFFFF);
        f.height = static_cast<int>(le(f.bytes, 22, 4) & 0xFFFF);
        f.bitsPerPixel = static_cast<int>(le(f.bytes, 28, 2));
        if (f.bitsPerPixel != 4) return f;
        static const uint8_t toPalette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
        const size_t stride = (static_cast<size_t>(f.width + 1) / 2 + 3) / 4 * 4;
        if (f.dataOffset + stride * static_cast<size_t>(f.height) > f.bytes.size()) return f;
        f.pixels.assign(static_cast<size_t>(f.width * f.height), 0);
        for (int r = 0; r < f.height; ++r) {
            const size_t row = f.dataOffset + static_cast<size_t>(r) * stride;
            const int y = f.height - 1 - r;
            for (int x = 0; x < f.width; ++x) {
                const uint8_t byte = f.bytes[row + static_cast<size_t>(x / 2)];
                const uint8_t v = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
                f.pixels[static_cast<size_t>(y * f.width + x)] = toPalette[v];
            }
        }
        f.ok = true;
        return f;
    }
};
