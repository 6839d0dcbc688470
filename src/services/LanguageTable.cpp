#include "services/LanguageTable.h"

#include <cstring>
#include <fstream>
#include <iostream>

#include "foundation/CodePage.h"
#include "services/Configuration.h"
#include "services/DataFiles.h"

char LanguageTable::texts[kSlots][kTextSize] = {};
int16_t LanguageTable::keys[kSlots] = {};
LanguageTable::Language LanguageTable::currentLanguage = LanguageTable::English;

namespace {

struct Column {
    int offset;
    int size;
};

Column columnOf(LanguageTable::Language language) {
    switch (language) {
        case LanguageTable::Czech:
            return {LanguageTable::kCzechOffset, LanguageTable::kCzechSize};
        case LanguageTable::Spanish:
            return {LanguageTable::kSpanishOffset, LanguageTable::kSpanishSize};
        case LanguageTable::English:
            break;
    }
    return {LanguageTable::kEnglishOffset, LanguageTable::kEnglishSize};
}

}  // namespace

LanguageTable::Language LanguageTable::chooseLanguage(const char* configText) {
    if (configText == nullptr) return English;
    // The order of the tests decides, not the place of the word in the text.
    if (std::strstr(configText, "English") != nullptr) return English;
    if (std::strstr(configText, "Cesky") != nullptr) return Czech;
    if (std::strstr(configText, "Espanol") != nullptr) return Spanish;
    return English;
}

int LanguageTable::readRecords(std::istream& in, Language language) {
    return readRecords(in, language, std::cerr);
}

int LanguageTable::readRecords(std::istream& in, Language language, std::ostream& diagnostics) {
    // Czech texts are stored in Kamenicky, the others in the US page; the screen has to
    // show the loaded texts with the page they were written in.
    CodePage::setCurrent(language == Czech ? CodePage::kKamenicky : CodePage::kUs);
    currentLanguage = language;

    const Column column = columnOf(language);
    unsigned char record[kRecordSize];
    long count = 0;
    while (in.read(reinterpret_cast<char*>(record), kRecordSize) && in.gcount() == kRecordSize) {
        if (count < kSlots) {
            // The field may lack its NUL when a text fills it. The Spanish field is as wide
            // as a slot, so such a text keeps its first kTextSize - 1 characters and the slot
            // is always terminated inside its own bounds.
            const unsigned char* field = record + column.offset;
            const int limit = column.size < kTextSize ? column.size : kTextSize - 1;
            int length = 0;
            while (length < limit && field[length] != 0) ++length;
            std::memcpy(texts[count], field, static_cast<size_t>(length));
            texts[count][length] = '\0';
            const unsigned char* code = field + column.size;
            keys[count] = static_cast<int16_t>(static_cast<uint16_t>(code[0] | (code[1] << 8)));
        }
        ++count;
    }
    if (count != kSlots) {
        diagnostics << "Error, failed in assertion! " << kSlots << " != " << count << std::endl;
        return -1;
    }
    return 0;
}

int LanguageTable::readFile() {
    std::ifstream in(findDataFile("language.dat"), std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        std::cerr << "Vellicor::readLanguageFile(): Unable to open language data file. Exiting!\n"
                  << "\t\t    extract language.dat from the installation package please.\n";
        return -1;
    }
    Configuration configuration;
    configuration.read();
    const String content = configuration.getContent();
    const int result = readRecords(in, chooseLanguage(content.data()));
    in.close();
    return result;
}

const char* LanguageTable::text(int slot) {
    if (slot < 0 || slot >= kSlots) return "";
    return texts[slot];
}

int16_t LanguageTable::key(int slot) {
    if (slot < 0 || slot >= kSlots) return 0;
    return keys[slot];
}

void LanguageTable::clear() {
    std::memset(texts, 0, sizeof texts);
    std::memset(keys, 0, sizeof keys);
    currentLanguage = English;
}

int readLanguageFile() {
    return LanguageTable::readFile();
}

const char* languageText(int slot) {
    return LanguageTable::text(slot);
}

int16_t languageKey(int slot) {
    return LanguageTable::key(slot);
}
