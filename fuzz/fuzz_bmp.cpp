// A bitmap file of arbitrary bytes loaded and drawn into the (headless) screen, at the corner,
// in the middle and partly outside, so that clipping is exercised too.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "graphics/BmpImage.h"
#include "graphics/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    diagnostics().str(std::string());
    static Graphics* graphics = [] {
        auto* g = new Graphics(0, diagnostics());
        g->setGraphicsMode(String("VGA"), String(""), String(""));
        return g;
    }();
    (void)graphics;
    const std::string& path = scratchPath(".bmp");
    writeScratch(path, std::string_view(reinterpret_cast<const char*>(data), size));
    BmpImage image{String(path.c_str())};
    FUZZ_EXPECT(image.getErrorState() == 0);
    image.draw(0, 0);
    image.draw(188, 114);
    image.draw(-20, 470);
    image.load(String(path.c_str()));
    image.draw(630, -5);
    return 0;
}
