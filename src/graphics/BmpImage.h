#pragma once

#include <cstdint>
#include <fstream>

#include "foundation/String.h"

// A 16-colour Windows bitmap file: the start picture and the arrow and page pictures of the
// scroll pane. Only the header fields that painting needs are looked at (pixel-data offset,
// width, height, bits per pixel); the file's colour table is ignored because the pictures are
// drawn in the screen palette. Pictures of 8 or 24 bits per pixel draw nothing.
class BmpImage {
public:
    static constexpr int HEADER_SIZE = 54;

    explicit BmpImage(String fileName);
    BmpImage(const BmpImage&) = delete;
    BmpImage& operator=(const BmpImage&) = delete;

    // Reads the header of the file. A file that cannot be opened leaves the error state set
    // to the stream's failure bits and changes nothing else.
    void load(String fileName);
    // Paints the picture with its top-left corner at (x, y); a file that cannot be opened
    // draws nothing and sets the error state.
    void draw(int16_t x, int16_t y);

    int16_t getWidth() const { return width; }
    int16_t getHeight() const { return height; }
    // 0, or the failure bits of the last open that failed.
    int16_t getErrorState() const { return errorState; }
    const String& getFileName() const { return fileName; }
    int16_t getBitsPerPixel() const;

    // The palette colour of a 4-bit pixel value: Windows numbers its 16 colours with red and
    // blue swapped against the screen palette.
    static uint8_t mapNibble(uint8_t value);

private:
    uint32_t readLong(int offset) const;
    void paint4Bit(int16_t x, int16_t y);

    uint8_t header[HEADER_SIZE] = {};
    std::ifstream file;
    int16_t errorState = 0;
    int16_t width = 0;
    int16_t height = 0;
    String fileName;
};
