#include "platform/FrameBuffer.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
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

void FrameBuffer::fillRow(int y, int x0, int x1, uint8_t color) {
    if (x1 < x0) return;
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0, x1 - x0 + 1,
                static_cast<uint8_t>(color & 15));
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

// Writes the header and the rows of `pixels` (palette indexes, `width` by `height`) as a
// 4-bit PNG in the palette, using `row` ((width + 1) / 2 bytes) for each row. The pixels are
// palette indexes already, so each is written as it stands: a sixth of the bytes of RGB rows
// to filter and compress, and the same picture. libpng reports a failure by longjmp back here,
// so nothing with a destructor, nor anything the caller needs after a failure, lives between
// the setjmp and the calls that may jump. False when one failed.
bool writeRows(png_structp png, png_infop info, FILE* file, const uint8_t* pixels, int width,
               int height, png_byte* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_color palette[16];
    for (size_t i = 0; i < 16; ++i) {
        const uint32_t rgb = FrameBuffer::kPalette[i];
        palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; x += 2) {
            const int right = x + 1 < width ? line[x + 1] & 15 : 0;
            row[x / 2] = static_cast<png_byte>((line[x] & 15) << 4 | right);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}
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
        row.resize((static_cast<size_t>(width_) + 1) / 2);
    } catch (const std::bad_alloc&) {
        png_destroy_write_struct(&png, &info);
        try {
            error = "out of memory writing " + path;
        } catch (const std::bad_alloc&) {
            error.clear();  // no room even for the reason
        }
        return false;
    }
    if (!writeRows(png, info, file, pixels_.data(), width_, height_, row.data())) {
        png_destroy_write_struct(&png, &info);
        error = "error writing " + path;
        return false;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file) != 0) {
        error = "error writing " + path;
        return false;
    }
    return true;
}
