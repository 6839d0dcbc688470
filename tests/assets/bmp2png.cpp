// bmp2png: a preview of a 4-bit bitmap as the program's screen shows it (the screen's
// palette, the painter's colour order), scaled up, for looking at the pictures.
//
//   bmp2png IN.bmp OUT.png [SCALE]

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "BmpFile.h"

// Loads the bitmap, then writes it as an 8-bit RGB PNG one row at a time, so only a single output
// row is held in memory. Exit status is 2 for missing arguments, 1 for bad input or a failed
// write, and 0 on success.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: bmp2png IN.bmp OUT.png [SCALE]\n";
        return 2;
    }
    // Text without a leading number gives 0, which the check below refuses.
    const int scale = argc > 3 ? std::atoi(argv[3]) : 1;
    const BmpFile bmp = BmpFile::load(argv[1]);
    if (!bmp.ok || scale < 1) {
        std::cerr << argv[1] << ": not a 4-bit bitmap\n";
        return 1;
    }
    // Indexed directly by pixel value, so the order matters: 1 is blue, 4 is red.
    static const unsigned char palette[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must be set before the first write call.
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(out);
        return 1;
    }
    png_init_io(png, out);
    const int w = bmp.width * scale, h = bmp.height * scale;
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division repeats pixels: at scale 3, output columns 3 to 5 all read source
            // column 1, and rows likewise.
            const unsigned char* c = palette[bmp.at(x / scale, y / scale)];
            for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x * 3 + k)] = c[k];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return 0;
}
