/*
 * Reads QIF text line by line, letting the first character of a line say what the rest of it
 * holds. The fields gather as raw bytes in one Record, which is turned into a statement entry or a
 * refusal when a caret, a header line or the end of the input closes it. Headers switch two flags
 * that decide whether the lines below are skipped, taken, or refused as investments. The import
 * rules and the text encoding are settled once, before the first line, and serve all records.
 */
#include "import/QifStatement.h"

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "import/FieldText.h"
#include "import/ImportRules.h"
#include "import/TextEncoding.h"

namespace {

std::string lower(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Quicken's own date forms.
bool quickenDate(std::string_view raw, Date& date, std::string& why) {
    // Blanks are dropped and an apostrophe becomes a slash but is remembered, so "12/ 5' 3" is
    // taken apart as 12/5/3 with a year after 1999.
    std::string text;
    bool apostrophe = false;
    for (char c : FieldText::trim(raw)) {
        if (c == ' ') continue;
        if (c == '\'') {
            apostrophe = true;
            c = '/';
        }
        text += c;
    }
    const auto fail = [&] {
        why = "\"" + std::string(FieldText::trim(raw)) + "\" is not a date like 12/5/2003";
        return false;
    };
    long parts[3] = {0, 0, 0};
    size_t widths[3] = {0, 0, 0};
    char separator = 0;
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        // At most four digits a part, so from_chars below can neither fail nor overflow.
        if (at == start || at - start > 4) return fail();
        std::from_chars(text.data() + start, text.data() + at, parts[i]);
        widths[i] = at - start;
        if (i < 2) {
            if (at >= text.size()) return fail();
            const char c = text[at++];
            if (c != '/' && c != '.' && c != '-') return fail();
            if (i == 0) separator = c;
        }
    }
    if (at != text.size()) return fail();
    long day = 0, month = 0, year = 0;
    // The first separator alone settles the order: 5.12.2003 is 5 December, 2003-12-05 starts with
    // the year, and 12/5/2003 or 12-5-2003 starts with the month.
    if (separator == '.') {
        day = parts[0], month = parts[1], year = parts[2];
    } else if (separator == '-' && widths[0] == 4) {
        year = parts[0], month = parts[1], day = parts[2];
    } else {
        month = parts[0], day = parts[1], year = parts[2];
    }
    // In the year-first form the third part is the day. Taking its width would treat 2003-12-05 as
    // having a two-digit year and make it 3903.
    const size_t yearWidth = separator == '-' && widths[0] == 4 ? 4 : widths[2];
    // 69 becomes 2069 and 70 becomes 1970, but '98 with the apostrophe becomes 2098.
    if (yearWidth <= 2) year += apostrophe || year < 70 ? 2000 : 1900;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || year > 9999) {
        why = "\"" + std::string(FieldText::trim(raw)) + "\" is outside the dates a sheet holds";
        return false;
    }
    date = Date(static_cast<uint8_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year));
    return true;
}

struct Record {
    size_t line = 0;
    std::string date, amount, payee, memo, number;
    bool hasAmount = false;
    bool empty = true;
};

// Adds the record as an entry or refuses it at its first line; an empty one is passed over. The
// caller resets the record afterwards.
void finish(Record& r, bool investments, const ImportRules& rules, TextEncoding& encoding,
            Statement& statement) {
    if (r.empty) return;
    if (investments) {
        return statement.refuse(r.line, "investment transactions are not taken");
    }
    Statement::Source source;
    source.line = r.line;
    std::string why;
    if (r.date.empty()) return statement.refuse(r.line, "the record has no date (D)");
    const bool dated = rules.dateFormat.empty() ? quickenDate(r.date, source.date, why)
                                                : rules.parseDate(r.date, source.date, why);
    if (!dated) return statement.refuse(r.line, "date: " + why);
    if (!r.hasAmount) return statement.refuse(r.line, "the record has no amount (T)");
    if (!rules.parseAmount(r.amount, source.amount, why)) {
        return statement.refuse(r.line, "amount: " + why);
    }
    std::string payee, memo;
    if (!encoding.toUtf8(r.payee, payee, why) || !encoding.toUtf8(r.memo, memo, why)) {
        return statement.refuse(r.line, why);
    }
    source.text = std::string(FieldText::trim(payee));
    const std::string_view m = FieldText::trim(memo);
    // A memo that repeats the payee is left out; otherwise "Shop" and "Lunch" give "Shop Lunch".
    if (!m.empty() && m != source.text) {
        source.text += (source.text.empty() ? "" : " ") + std::string(m);
    }
    long number = 0;
    // A number that does not parse, such as a word, is no reason to refuse: the entry is added
    // without it. The bounds keep the cast to 16 bits exact.
    if (!r.number.empty() && FieldText::parseInteger(r.number, -32768, 32767, number, why)) {
        source.number = static_cast<int16_t>(number);
    }
    statement.add(std::move(source));
}

}  // namespace

void QifStatement::read(std::string_view bytes, Statement& statement) {
    // With the byte order mark left on, the first line would not start with its exclamation mark
    // and its header would be missed.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Without rules a QIF amount is written as Quicken does: 1,234.56.
    ImportRules quicken;
    quicken.thousands = ",";
    const ImportRules& rules = statement.getRules() ? *statement.getRules() : quicken;
    TextEncoding encoding(rules.encoding.empty() ? TextEncoding::guess(bytes) : rules.encoding);

    bool transactions = true;  // a file without a !Type line holds transactions
    bool investments = false;
    Record record;
    size_t line = 0;
    for (size_t at = 0; at < bytes.size();) {
        ++line;
        const size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string_view content = bytes.substr(at, end - at);
        at = end + 1;
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        if (content.empty()) continue;
        if (content[0] == '!') {
            // The pending record must be finished before the flags change, since it belongs to the
            // section above the header.
            finish(record, investments, rules, encoding, statement);
            record = Record{};
            const std::string header = lower(FieldText::trim(content));
            if (header.rfind("!type:", 0) == 0) {
                const std::string type = std::string(FieldText::trim(header.substr(6)));
                investments = type == "invst";
                // Investment sections count as transactions so that their records are refused
                // visibly, not skipped like those of other types.
                transactions = investments || type == "bank" || type == "cash" || type == "ccard" ||
                               type == "oth a" || type == "oth l";
            } else if (header == "!account") {
                transactions = false;  // a list of accounts follows, until the next !Type
            }
            continue;
        }
        if (!transactions) continue;
        if (content[0] == '^') {
            finish(record, investments, rules, encoding, statement);
            record = Record{};
            continue;
        }
        if (record.empty) record.line = line;
        // Even a line whose code is ignored below makes the record count, so one with nothing but
        // a category is refused for its missing date.
        record.empty = false;
        const std::string_view value = content.substr(1);
        switch (content[0]) {
            case 'D':
                record.date = std::string(value);
                break;
            case 'T':
                record.amount = std::string(value);
                record.hasAmount = true;
                break;
            case 'U':
                // T wins over U in either order: U fills in when no amount has come yet, and a
                // later T overwrites it.
                if (!record.hasAmount) record.amount = std::string(value);
                record.hasAmount = true;
                break;
            case 'P':
                record.payee = std::string(value);
                break;
            case 'M':
                record.memo = std::string(value);
                break;
            case 'N':
                record.number = std::string(value);
                break;
            default:
                break;  // category, cleared mark, address, splits: not kept by a sheet
        }
    }
    // The last record may lack its caret; after a caret the record is empty and this does nothing.
    finish(record, investments, rules, encoding, statement);
}
