#include "import/Statement.h"

#include <cmath>
#include <new>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DueDateEntry.h"
#include "foundation/CodePage.h"
#include "import/CodePageText.h"
#include "import/FieldText.h"
#include "import/ImportRules.h"
#include "import/TextEncoding.h"

namespace {

// Bank texts come with tabs, line breaks and runs of blanks (fixed-width fields, wrapped
// remittance lines); a sheet's row shows one line, so they become single blanks.
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool blank = false;
    for (char c : text) {
        const bool space = static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == 0x7F;
        if (space) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The same letter in the other case, for the Latin letters of U+00C0 to U+017F: code page 437
// lacks the capitals Á, Í, Ó and Ú that Spanish bank texts are full of, but has their small
// letters.
char32_t otherCase(char32_t c) {
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c ^ 0x20;
    }
    if (c >= 0x100 && c <= 0x137) return c ^ 1;
    if (c >= 0x139 && c <= 0x148) return c & 1 ? c + 1 : c - 1;
    if (c >= 0x14A && c <= 0x177) return c ^ 1;
    if (c >= 0x179 && c <= 0x17E) return c & 1 ? c + 1 : c - 1;
    return 0;
}

// The character in the code page, or in its other case when the page has only that; 0 when
// the page has neither.
uint8_t inPage(int page, char32_t c) {
    if (c == CodePage::kInvalid) return 0;
    const uint8_t b = CodePage::fromUnicode(page, c);
    if (b != 0 || otherCase(c) == 0) return b;
    return CodePage::fromUnicode(page, otherCase(c));
}

// A statement's text in the code page; a letter the page lacks is taken in its other case
// when the page has that. False, with the reason and the character, for any other character
// it cannot store (CodePage::kInvalid for bytes that are not UTF-8).
bool toPage(const std::string& utf8, int page, std::string& bytes, std::string& why,
            char32_t& missing) {
    bytes.clear();
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t start = at;
        const char32_t c = CodePage::decodeUtf8(utf8, at);
        const uint8_t b = inPage(page, c);
        // The converter names the byte or the character and the reason.
        if (b == 0) {
            missing = c;
            const std::string_view shown = c == CodePage::kInvalid
                                               ? std::string_view(utf8)
                                               : std::string_view(utf8).substr(start, at - start);
            std::string ignored;
            CodePageText::fromUtf8(shown, page, ignored, why);
            return false;
        }
        bytes += static_cast<char>(b);
    }
    return true;
}

bool referenceOk(std::string_view reference, std::string& why) {
    if (reference.size() > Statement::maxReference) {
        why = "the bank's reference has " + std::to_string(reference.size()) +
              " characters, at most " + std::to_string(Statement::maxReference) + " are kept";
        return false;
    }
    for (char c : reference) {
        if (static_cast<unsigned char>(c) < 0x20) {
            why = "the bank's reference holds a control character";
            return false;
        }
    }
    if (!TextEncoding::isUtf8(reference)) {
        why = "the bank's reference is not valid UTF-8";
        return false;
    }
    return true;
}

}  // namespace

void Statement::setText(Entry& entry, const std::string& bytes) {
    entry.setDescription(bytes.c_str());
    if (entry.getDescription().length() != static_cast<int32_t>(bytes.size())) {
        throw std::bad_alloc();
    }
}

void Statement::refuse(size_t line, std::string why) {
    refused.push_back({line, std::move(why)});
}

bool Statement::amountFits(double amount, std::string& why) {
    if (Entry::amountFits(amount)) return true;
    // Shown in full up to where a double keeps whole cents; beyond, as the shortest text.
    const std::string shown =
        std::fabs(amount) < 1e15 ? FieldText::money(amount) : FieldText::amount(amount);
    why = "amount: " + shown + " is too large (at most " + FieldText::money(Entry::largestAmount) +
          ")";
    return false;
}

void Statement::addEntry(size_t line, std::unique_ptr<Entry> entry, std::string reference) {
    std::string why;
    if (!amountFits(entry->getAmount(), why)) return refuse(line, why);
    rows.push_back({line, std::move(entry), std::move(reference)});
}

void Statement::add(Source source) {
    int code = -1;
    if (rules) {
        if (const ImportRules::Rule* rule = rules->firstMatch(source.text, source.columns)) {
            code = rule->code;
            if (rule->setsText) source.text = rule->text;
        }
    }
    const std::string text = oneLine(source.text);
    std::string bytes;
    std::string why;
    char32_t missing = 0;
    if (!toPage(text, page, bytes, why, missing)) {
        if (page != CodePage::kKamenicky && inPage(CodePage::kKamenicky, missing) != 0) {
            czechLetters = true;
        }
        return refuse(source.line, why);
    }
    if (bytes.size() > maxText) {
        return refuse(source.line, "the text has " + std::to_string(bytes.size()) +
                                       " characters, at most " + std::to_string(maxText) + " fit");
    }
    const std::string reference(oneLine(source.reference));
    if (!referenceOk(reference, why)) return refuse(source.line, why);
    if (std::isnan(source.amount)) return refuse(source.line, "the amount is not a number");
    const int year = source.date.getYear();
    if (year < 1970 || year > 9999) {
        return refuse(source.line, "the date " + std::to_string(year) +
                                       " is outside the years a sheet holds (1970 to 9999)");
    }
    // A bank's row is a day that was: 30 February is a fault of the file, not a date to keep.
    if (source.date.getDay() > Date::daysInMonth(year, source.date.getMonth())) {
        return refuse(source.line, "the date " + FieldText::isoDate(source.date) +
                                       ": no such day in that month");
    }

    std::unique_ptr<Entry> entry = DataFile::makeEntry(kind);
    if (!entry) throw std::bad_alloc();
    entry->setDate(source.date);
    entry->setAmount(source.amount);
    setText(*entry, bytes);
    switch (kind) {
        case DataFile::Kind::Bank:
            static_cast<BankEntry&>(*entry).setNumber(source.number);
            break;
        case DataFile::Kind::Due:
            // A statement gives one date: the payment was due the day it was booked.
            static_cast<DueDateEntry&>(*entry).setDueDate(source.date);
            break;
        default:
            if (code >= 0) static_cast<CashEntry&>(*entry).setCode(static_cast<uint8_t>(code));
            break;
    }
    addEntry(source.line, std::move(entry), reference);
}
