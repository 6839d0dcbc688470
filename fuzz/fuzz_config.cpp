// The display settings read from an arbitrary "Vellic.cfg" text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "services/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The configuration holds its text as a String, which ends at the first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    // No file of that name: the configuration writes no line and holds only the text given.
    static auto* configuration = new Configuration("/nonexistent/Vellic.cfg");
    configuration->setContent(String(text.c_str()));
    String driver, path, screen;
    int16_t colors = 0;
    configuration->getDisplay(driver, path, screen, colors);
    // What comes back is a part of the text with the blanks taken out.
    FUZZ_EXPECT(driver.length() <= static_cast<int16_t>(text.size()));
    FUZZ_EXPECT(path.length() <= static_cast<int16_t>(text.size()));
    FUZZ_EXPECT(screen.length() <= static_cast<int16_t>(text.size()));
    return 0;
}
