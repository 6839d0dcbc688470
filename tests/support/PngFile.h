#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture read back from a PNG file as 8-bit RGB triples, row after row.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// False when the file is missing or not a PNG that libpng can read.
inline bool readPng(const std::string& path, Png& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}
