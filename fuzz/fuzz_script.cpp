// The input script reader on arbitrary text: every line either becomes a command or the
// parse stops with a message that names its line.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    if (script.parse(text, error)) {
        FUZZ_EXPECT(error.empty());
        int lastLine = 0;
        for (const ScriptCommand& command : script.commands()) {
            FUZZ_EXPECT(command.line > lastLine);
            lastLine = command.line;
        }
    } else {
        FUZZ_EXPECT(error.rfind("line ", 0) == 0);
    }
    return 0;
}
