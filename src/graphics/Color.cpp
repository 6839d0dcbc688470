/*
 * Sets a colour from four range-checked components and looks up fixed colours by number.
 */
#include "graphics/Color.h"

int32_t Color::setRGB(int16_t r, int16_t g, int16_t b) {
    // Alpha comes from the component field, which a failed setRGBA leaves alone, so a later setRGB
    // still packs the earlier alpha even though the packed value was cleared.
    return setRGBA(r, g, b, alphaValue);
}

int32_t Color::setRGBA(int16_t r, int16_t g, int16_t b, int16_t a) {
    packed = 0;
    if (!inRange(r) || !inRange(g) || !inRange(b) || !inRange(a)) return -1;
    assign(r, g, b, a);
    return static_cast<int32_t>(packed & 0xFFFF);
}

Color Color::predefined(int n) {
    static const Color table[19] = {
        Color::black,  Color::navy,   Color::darkGreen, Color::darkCyan,  Color::maroon,
        Color::purple, Color::brown,  Color::gray,      Color::lightGray, Color::blue,
        Color::green,  Color::cyan,   Color::red,       Color::magenta,   Color::yellow,
        Color::pink,   Color::orange, Color::darkGray,  Color::white};
    if (n < 1 || n > 19) return Color::black;
    return table[n - 1];
}
