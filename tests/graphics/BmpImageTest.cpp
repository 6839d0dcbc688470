#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/BmpImage.h"
#include "graphics/Graphics.h"
#include "platform/FrameBuffer.h"

namespace {

void putLong(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A bitmap file with the given header fields and pixel bytes after the 54-byte header (the
// colour table is left out: it is never read).
std::string writeBitmap(const std::string& name, int width, int height, int bits,
                        const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLong(bytes, 2, static_cast<uint32_t>(54 + pixels.size()));
    putLong(bytes, 10, 54);
    putLong(bytes, 14, 40);
    putLong(bytes, 18, static_cast<uint32_t>(width));
    putLong(bytes, 22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<uint8_t>(bits);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

uint8_t pixel(int x, int y) {
    return FrameBuffer::screen().at(x, y);
}

class BmpImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g.setGraphicsMode(String("VGA"), String(""), String("")), 0);
        FrameBuffer::screen().fill(0);
    }
    Graphics g{0};
};

TEST_F(BmpImageTest, PaintsRowsBottomUpAndSkipsTheFillBytes) {
    // Width 3: two data bytes (the last with one unused nibble) and two fill bytes per row.
    // The fill bytes hold 0xFF so that reading them as pixels would show.
    const std::vector<uint8_t> data = {
        0x12, 0x30, 0xFF, 0xFF,  // bottom row: 1 2 3
        0xA5, 0x70, 0xFF, 0xFF,  // top row: 10 5 7
    };
    const std::string path = writeBitmap("width3.bmp", 3, 2, 4, data);
    BmpImage image{String(path.c_str())};
    EXPECT_EQ(image.getErrorState(), 0);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    image.draw(10, 20);
    const uint8_t top[] = {10, 5, 7};
    const uint8_t bottom[] = {4, 2, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pixel(10 + i, 20), top[i]) << i;
        EXPECT_EQ(pixel(10 + i, 21), bottom[i]) << i;
    }
    // Nothing beyond the picture: the unused nibble and the fill bytes are not pixels.
    EXPECT_EQ(pixel(13, 20), 0);
    EXPECT_EQ(pixel(13, 21), 0);
    EXPECT_EQ(pixel(10, 22), 0);
    EXPECT_EQ(pixel(10, 19), 0);
}

TEST_F(BmpImageTest, MapsTheWindowsColourOrderToThePalette) {
    // One row of the 16 values 0..15; 8 bytes need no fill.
    const std::vector<uint8_t> data = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const std::string path = writeBitmap("order.bmp", 16, 1, 4, data);
    BmpImage image{String(path.c_str())};
    image.draw(0, 0);
    const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int v = 0; v < 16; ++v) EXPECT_EQ(pixel(v, 0), expected[v]) << "value " << v;
}

TEST_F(BmpImageTest, EightAndTwentyFourBitPicturesDrawNothing) {
    for (int bits : {8, 24}) {
        const std::vector<uint8_t> data(64, 0x0F);
        const std::string path =
            writeBitmap("deep" + std::to_string(bits) + ".bmp", 4, 4, bits, data);
        BmpImage image{String(path.c_str())};
        image.draw(0, 0);
        EXPECT_EQ(image.getErrorState(), 0);
        EXPECT_EQ(image.getWidth(), 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, y), 0) << bits;
    }
}

TEST_F(BmpImageTest, MissingFileSetsTheErrorStateAndDrawsNothing) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "absent.bmp").string();
    std::filesystem::remove(path);
    BmpImage image{String(path.c_str())};
    EXPECT_NE(image.getErrorState(), 0);
    EXPECT_EQ(image.getWidth(), 0);
    image.draw(0, 0);
    EXPECT_EQ(pixel(0, 0), 0);
}

TEST_F(BmpImageTest, ShortPixelDataEndsThePainting) {
    // Two rows announced, only the bottom one present.
    const std::vector<uint8_t> data = {0xFF, 0xFF, 0x00, 0x00};
    const std::string path = writeBitmap("short.bmp", 4, 2, 4, data);
    BmpImage image{String(path.c_str())};
    image.draw(0, 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pixel(x, 1), 15);
        EXPECT_EQ(pixel(x, 0), 0);
    }
    EXPECT_EQ(image.getErrorState(), 0);
}

TEST_F(BmpImageTest, FileShorterThanTheHeaderHasNoSize) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "tiny.bmp").string();
    std::ofstream(path, std::ios::binary) << "BM";
    BmpImage image{String(path.c_str())};
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getHeight(), 0);
    image.draw(0, 0);
    EXPECT_EQ(pixel(0, 0), 0);
}

}  // namespace
