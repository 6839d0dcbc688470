#pragma once

#include <cstdint>

// A colour as a packed 32-bit value (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7) and
// its four components 0..255. The drawing object maps any colour to the nearest of the 16
// screen colours (Graphics::mapColor).
class Color {
public:
    // Opaque black.
    constexpr Color() = default;
    // The packed value stays 0 (and the components 0) unless all four lie within 0..255.
    constexpr Color(int16_t r, int16_t g, int16_t b, int16_t a = 255) {
        if (inRange(r) && inRange(g) && inRange(b) && inRange(a))
            assign(r, g, b, a);
        else
            packed = 0, redValue = greenValue = blueValue = alphaValue = 0;
    }
    // Red, green and blue from the packed value; alpha is forced to 255.
    explicit constexpr Color(uint32_t rgb)
        : Color(static_cast<int16_t>((rgb >> 16) & 0xFF), static_cast<int16_t>((rgb >> 8) & 0xFF),
                static_cast<int16_t>(rgb & 0xFF), 255) {}

    constexpr Color(const Color& other) = default;
    // Copies the packed value and derives the components from it again.
    constexpr Color& operator=(const Color& other) {
        packed = other.packed;
        redValue = static_cast<int16_t>((packed >> 16) & 0xFF);
        greenValue = static_cast<int16_t>((packed >> 8) & 0xFF);
        blueValue = static_cast<int16_t>(packed & 0xFF);
        alphaValue = static_cast<int16_t>((packed >> 24) & 0xFF);
        return *this;
    }

    constexpr int16_t getRed() const { return static_cast<int16_t>((packed >> 16) & 0xFF); }
    constexpr int16_t getGreen() const { return static_cast<int16_t>((packed >> 8) & 0xFF); }
    constexpr int16_t getBlue() const { return static_cast<int16_t>(packed & 0xFF); }
    constexpr int16_t getAlpha() const { return static_cast<int16_t>((packed >> 24) & 0xFF); }
    constexpr uint32_t getRGB() const { return packed; }

    // Keeps the alpha and sets the rest through setRGBA.
    int32_t setRGB(int16_t r, int16_t g, int16_t b);
    // Clears the packed value; -1 without further change when a component lies outside 0..255,
    // otherwise sets everything and answers the low 16 bits of the packed value
    // (green << 8 | blue, 0..65535, so that a success can never read as the failure value).
    int32_t setRGBA(int16_t r, int16_t g, int16_t b, int16_t a);

    constexpr bool operator==(const Color& other) const { return packed == other.packed; }

    // The nineteen colours every part of the toolkit draws with, in their table order 1..19.
    static const Color black;      // 1  (0,0,0)
    static const Color navy;       // 2  (0,0,128)
    static const Color darkGreen;  // 3  (0,128,0)
    static const Color darkCyan;   // 4  (0,128,128)
    static const Color maroon;     // 5  (128,0,0)
    static const Color purple;     // 6  (128,0,128)
    static const Color brown;      // 7  (160,110,10)
    static const Color gray;       // 8  (128,128,128)
    static const Color lightGray;  // 9  (192,192,192)
    static const Color blue;       // 10 (0,0,255)
    static const Color green;      // 11 (0,255,0)
    static const Color cyan;       // 12 (0,255,255)
    static const Color red;        // 13 (255,0,0)
    static const Color magenta;    // 14 (255,0,255)
    static const Color yellow;     // 15 (255,255,0)
    static const Color pink;       // 16 (255,175,175)
    static const Color orange;     // 17 (255,200,0)
    static const Color darkGray;   // 18 (64,64,64)
    static const Color white;      // 19 (255,255,255)

    // Entry n (1..19) of the table above; opaque black for any other n.
    static Color predefined(int n);

private:
    static constexpr bool inRange(int16_t v) { return v >= 0 && v <= 255; }
    constexpr void assign(int16_t r, int16_t g, int16_t b, int16_t a) {
        redValue = r, greenValue = g, blueValue = b, alphaValue = a;
        packed = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                 (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }

    uint32_t packed = 0xFF000000u;
    int16_t redValue = 0;
    int16_t greenValue = 0;
    int16_t blueValue = 0;
    int16_t alphaValue = 255;
};

inline constexpr Color Color::black{0, 0, 0};
inline constexpr Color Color::navy{0, 0, 128};
inline constexpr Color Color::darkGreen{0, 128, 0};
inline constexpr Color Color::darkCyan{0, 128, 128};
inline constexpr Color Color::maroon{128, 0, 0};
inline constexpr Color Color::purple{128, 0, 128};
inline constexpr Color Color::brown{160, 110, 10};
inline constexpr Color Color::gray{128, 128, 128};
inline constexpr Color Color::lightGray{192, 192, 192};
inline constexpr Color Color::blue{0, 0, 255};
inline constexpr Color Color::green{0, 255, 0};
inline constexpr Color Color::cyan{0, 255, 255};
inline constexpr Color Color::red{255, 0, 0};
inline constexpr Color Color::magenta{255, 0, 255};
inline constexpr Color Color::yellow{255, 255, 0};
inline constexpr Color Color::pink{255, 175, 175};
inline constexpr Color Color::orange{255, 200, 0};
inline constexpr Color Color::darkGray{64, 64, 64};
inline constexpr Color Color::white{255, 255, 255};
