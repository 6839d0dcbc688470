// The language file reader on arbitrary bytes, in each of the three columns, and the choice of
// the column from a configuration text.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "services/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    diagnostics().str(std::string());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (LanguageTable::Language language :
         {LanguageTable::English, LanguageTable::Czech, LanguageTable::Spanish}) {
        LanguageTable::clear();
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        const int result = LanguageTable::readRecords(in, language, diagnostics());
        FUZZ_EXPECT(result ==
                    (size / LanguageTable::kRecordSize == LanguageTable::kSlots ? 0 : -1));
        // Every slot stays a terminated text that fits its field.
        for (int slot = -1; slot <= LanguageTable::kSlots; ++slot) {
            const char* text = LanguageTable::text(slot);
            FUZZ_EXPECT(text != nullptr);
            FUZZ_EXPECT(std::strlen(text) < LanguageTable::kTextSize);
        }
    }
    const std::string text = bytes.substr(0, bytes.find('\0'));
    LanguageTable::chooseLanguage(text.c_str());
    LanguageTable::clear();
    return 0;
}
