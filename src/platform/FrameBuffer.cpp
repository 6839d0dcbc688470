#include "platform/FrameBuffer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

const std::array<uint32_t, 16> FrameBuffer::kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

FrameBuffer& FrameBuffer::screen() {
    static FrameBuffer instance;
    return instance;
}

void FrameBuffer::resize(int width, int height) {
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    const size_t count = static_cast<size_t>(w) * h;
    if (count == pixels_.size()) {
        // Reopening the same mode reuses the pixels: no memory is needed.
        std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    } else {
        // The new pixels are made first: when that runs out of memory the buffer keeps its
        // old size and pixels, so its size never promises pixels it does not have.
        decltype(pixels_) fresh(count, 0);
        pixels_.swap(fresh);
    }
    width_ = w;
    height_ = h;
    dirty_ = true;
}

void FrameBuffer::fill(uint8_t color) {
    std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(color & 15));
    dirty_ = true;
}

void FrameBuffer::toArgb(uint32_t* out) const {
    const size_t n = pixels_.size();
    for (size_t i = 0; i < n; ++i) out[i] = 0xFF000000u | kPalette[pixels_[i] & 15];
}

namespace {
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
}  // namespace

bool FrameBuffer::writePng(const std::string& path, std::string& error) const {
    if (width_ == 0 || height_ == 0) {
        error = "the screen is not open";
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return writePng(file.get(), path, error);
}

bool FrameBuffer::writePng(FILE* file, const std::string& path, std::string& error) const {
    if (width_ == 0 || height_ == 0) {
        error = "the screen is not open";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory writing " + path;
        return false;
    }
    std::vector<png_byte> row;
    try {
        row.resize(static_cast<size_t>(width_) * 3);
    } catch (const std::bad_alloc&) {
        png_destroy_write_struct(&png, &info);
        try {
            error = "out of memory writing " + path;
        } catch (const std::bad_alloc&) {
            error.clear();  // no room even for the reason
        }
        return false;
    }
    // libpng reports failures by longjmp; nothing with a destructor lives between here and the
    // calls that may jump, except row, which is declared before setjmp.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "error writing " + path;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint32_t rgb = kPalette[at(x, y) & 15];
            row[x * 3] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file) != 0) {
        error = "error writing " + path;
        return false;
    }
    return true;
}
