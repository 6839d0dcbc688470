// The screen memory written as a PNG and read back: every pixel in its palette colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/FrameBuffer.h"
#include "support/PngFile.h"

namespace {

struct Size {
    int width, height;
};

class FrameBufferPng : public ::testing::TestWithParam<Size> {};

// Sizes with an even and an odd number of pixels a row (two pixels share a byte of the file),
// down to a single pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameBufferPng,
                         ::testing::Values(Size{640, 480}, Size{17, 3}, Size{1, 1}, Size{2, 5}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_P(FrameBufferPng, ReadsBackAsThePaletteColoursOfItsPixels) {
    const Size size = GetParam();
    FrameBuffer fb;
    fb.resize(size.width, size.height);
    // Each of the 16 colours beside each other one, the last pixel of a row included.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            fb.set(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
    char folder[] = "/tmp/vellicor-framebuffer-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/shot.png";
    std::string error;
    ASSERT_TRUE(fb.writePng(file, error)) << error;
    Png got;
    ASSERT_TRUE(readPng(file, got));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(got.width, size.width);
    ASSERT_EQ(got.height, size.height);
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const uint32_t want = FrameBuffer::kPalette[fb.at(x, y)];
            const size_t i = (static_cast<size_t>(y) * size.width + x) * 3;
            const uint32_t rgb = static_cast<uint32_t>(got.rgb[i]) << 16 |
                                 static_cast<uint32_t>(got.rgb[i + 1]) << 8 | got.rgb[i + 2];
            if (rgb != want && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << rgb
                              << " instead of " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
