/*
 * Streams the XML through expat and keeps a stack of the open element names, so that an element
 * can be recognised by where it stands. While an Ntry is open, the text of known elements is
 * copied into one Booking as they close. The closing Ntry turns that Booking into a
 * Statement::Source or a refusal. The callbacks share one Parse record, which expat hands back as
 * user data, and report failures through it. Once expat has returned, read() decides whether the
 * whole file or just its remainder is refused.
 */
#include "import/CamtStatement.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "import/FieldText.h"

namespace {

// Element texts longer than this are cut: no field of a statement comes near it, and a hostile
// file must not make the reader hold its whole size once per element.
constexpr size_t longestText = 4096;

// The texts of one Ntry as they stood in the file, trimmed. They stay strings until the entry
// closes, because an empty string marks an element that was absent and the choices between fields
// need the complete set.
struct Booking {
    size_t line = 0;
    std::string amount, side, status, booked, valued, accountRef, entryRef, txRef, endToEnd;
    std::string extra, party;
    std::vector<std::string> remittance;
};

// Lives on the stack of read() for one parse. The statement belongs to the caller; the parser is
// freed by read().
struct Parse {
    XML_Parser parser = nullptr;
    Statement* statement = nullptr;
    std::vector<std::string> path;  // local names from the root
    std::string text;               // of the innermost element
    bool inEntry = false;
    bool sawStatement = false;
    Booking entry;
    std::string stopped;  // why the reader stopped the parse
    bool outOfMemory = false;
};

// Out of memory in a handler stops the parse and is thrown again once expat has returned: an
// exception must not unwind through expat's own frames.
template <typename Step>
void guarded(Parse& p, Step step) {
    // expat may still make a callback after it was told to stop, so later steps are skipped once
    // memory has run out.
    if (p.outOfMemory) return;
    try {
        step();
    } catch (const std::bad_alloc&) {
        p.outOfMemory = true;
        // XML_FALSE makes the stop final: XML_Parse then returns an error, which ends the loop in
        // read().
        XML_StopParser(p.parser, XML_FALSE);
    }
}

// Drops a namespace prefix: "ns:Ntry" gives "Ntry". The view points into expat's own buffer and
// holds just for the callback, so start() copies it into the path.
std::string_view local(const XML_Char* name) {
    std::string_view n(name);
    const size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// The path ends with these names.
bool endsWith(const std::vector<std::string>& path, std::initializer_list<std::string_view> tail) {
    // Also keeps the unsigned subtraction below from wrapping round.
    if (path.size() < tail.size()) return false;
    size_t i = path.size() - tail.size();
    for (std::string_view name : tail) {
        if (path[i++] != name) return false;
    }
    return true;
}

// The path below the Ntry element holds this name.
bool below(const std::vector<std::string>& path, std::string_view name) {
    // Walks from the innermost name outwards and gives up at Ntry, so a name that stands above the
    // entry does not count.
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == "Ntry") return false;
        if (path[i] == name) return true;
    }
    return false;
}

// Reads the first ten characters, so a date with a time such as 2024-03-15T10:30:00 gives 15 March
// 2024.
bool isoDate(const std::string& text, Date& date) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
    long y = 0, m = 0, d = 0;
    const auto num = [&](size_t at, size_t n, long& v) {
        auto r = std::from_chars(text.data() + at, text.data() + at + n, v);
        // The end pointer must be reached too: "1x" would otherwise pass as 1.
        return r.ec == std::errc() && r.ptr == text.data() + at + n;
    };
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return false;
    // These limits also let the casts below keep their values.
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    date = Date(static_cast<uint8_t>(d), static_cast<int16_t>(m), static_cast<int16_t>(y));
    return true;
}

// Runs once the Ntry has closed. A failed check refuses the entry under the line it started on and
// returns, so nothing half filled reaches the statement.
void finishEntry(Parse& p) {
    Booking& e = p.entry;
    Statement& s = *p.statement;
    if (!e.status.empty() && e.status != "BOOK") {
        return s.refuse(e.line, "the entry is not booked (status " + e.status + ")");
    }
    if (e.amount.empty()) return s.refuse(e.line, "the entry has no amount (Amt)");
    double amount = 0.0;
    // A minus sign is refused because the direction comes from CdtDbtInd alone.
    if (!FieldText::parseDecimal(e.amount, ".", amount) || amount < 0.0) {
        return s.refuse(e.line, "the amount \"" + e.amount + "\" is not an amount like 12.50");
    }
    if (e.side == "DBIT") {
        // Subtracting from 0.0 instead of negating keeps a zero debit at 0.0; a plain minus would
        // give -0.0.
        amount = 0.0 - amount;
    } else if (e.side != "CRDT") {
        return s.refuse(e.line, "CdtDbtInd \"" + e.side + "\" is neither CRDT nor DBIT");
    }
    Statement::Source source;
    source.line = e.line;
    source.amount = amount;
    const std::string& when = e.booked.empty() ? e.valued : e.booked;
    if (when.empty()) return s.refuse(e.line, "the entry has no booking or value date");
    if (!isoDate(when, source.date)) {
        return s.refuse(e.line, "the date \"" + when + "\" is not a date a sheet holds");
    }
    source.text = e.party;
    for (const std::string& line : e.remittance) {
        // Party "ACME" with the remittance lines "Invoice 7" and "May" gives "ACME Invoice 7 May".
        if (!source.text.empty()) source.text += ' ';
        source.text += line;
    }
    if (source.text.empty()) source.text = e.extra;
    // The first reference that is filled wins. NOTPROVIDED is the standard's placeholder for a
    // missing end-to-end reference and identifies nothing, so the reference then stays empty.
    if (!e.accountRef.empty()) {
        source.reference = e.accountRef;
    } else if (!e.entryRef.empty()) {
        source.reference = e.entryRef;
    } else if (!e.txRef.empty()) {
        source.reference = e.txRef;
    } else if (!e.endToEnd.empty() && e.endToEnd != "NOTPROVIDED") {
        source.reference = e.endToEnd;
    }
    s.add(std::move(source));
}

void start(Parse& p, const XML_Char* name) {
    p.path.emplace_back(local(name));
    // Text collected before a child element is dropped, so what an element has at its end is the
    // text since the last tag.
    p.text.clear();
    if (p.path.back() == "BkToCstmrStmt") p.sawStatement = true;
    if (p.path.back() == "Ntry" && !p.inEntry) {
        p.inEntry = true;
        // A fresh record, or fields absent from this entry would keep the values of the one
        // before.
        p.entry = Booking{};
        p.entry.line = XML_GetCurrentLineNumber(p.parser);
    }
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto& p = *static_cast<Parse*>(data);
    guarded(p, [&] { start(p, name); });
}

void end(Parse& p) {
    if (p.path.empty()) return;
    if (p.inEntry) {
        Booking& e = p.entry;
        const auto& path = p.path;
        const std::string value(FieldText::trim(p.text));
        // The closing element is still the last name on the path here; it is popped after the
        // tests.
        if (endsWith(path, {"Ntry"})) {
            p.inEntry = false;
            finishEntry(p);
        } else if (endsWith(path, {"Ntry", "Amt"})) {
            // The tail must match directly below Ntry: an Amt inside the transaction details ends
            // in other names and cannot overwrite the entry's amount.
            e.amount = value;
        } else if (endsWith(path, {"Ntry", "CdtDbtInd"})) {
            e.side = value;
        } else if (endsWith(path, {"Ntry", "Sts"}) || endsWith(path, {"Ntry", "Sts", "Cd"})) {
            e.status = value;
        } else if (endsWith(path, {"Ntry", "BookgDt", "Dt"}) ||
                   endsWith(path, {"Ntry", "BookgDt", "DtTm"})) {
            e.booked = value;
        } else if (endsWith(path, {"Ntry", "ValDt", "Dt"}) ||
                   endsWith(path, {"Ntry", "ValDt", "DtTm"})) {
            e.valued = value;
        } else if (endsWith(path, {"Ntry", "AcctSvcrRef"})) {
            e.accountRef = value;
        } else if (endsWith(path, {"Ntry", "NtryRef"})) {
            e.entryRef = value;
        } else if (endsWith(path, {"Ntry", "AddtlNtryInf"})) {
            e.extra = value;
        } else if (endsWith(path, {"Refs", "AcctSvcrRef"}) || endsWith(path, {"Refs", "TxId"})) {
            // An entry may hold several transactions; the first reference found is kept.
            if (e.txRef.empty()) e.txRef = value;
        } else if (endsWith(path, {"Refs", "EndToEndId"})) {
            if (e.endToEnd.empty()) e.endToEnd = value;
        } else if (endsWith(path, {"RmtInf", "Ustrd"})) {
            if (!value.empty()) e.remittance.push_back(value);
        } else if (path.back() == "Nm" && below(path, "RltdPties") && e.party.empty()) {
            // The other party: the creditor of a debit, the debtor of a credit (the side is
            // read before the details in every version of the schema).
            const bool creditor = below(path, "Cdtr");
            // Whole names are compared, so a Nm below UltmtCdtr counts as neither creditor nor
            // debtor.
            const bool debtor = below(path, "Dbtr");
            if ((creditor && e.side != "CRDT") || (debtor && e.side == "CRDT")) e.party = value;
        }
    }
    // Undoes the push made by start() for this element.
    p.path.pop_back();
    p.text.clear();
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    auto& p = *static_cast<Parse*>(data);
    guarded(p, [&] { end(p); });
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& p = *static_cast<Parse*>(data);
    // Text outside an entry is not needed, so headers and balances are not collected.
    if (!p.inEntry || length <= 0) return;
    guarded(p, [&] {
        // expat may deliver one text in several pieces, so they are appended up to the limit: with
        // 4000 bytes held, a piece of 200 adds 96.
        const size_t room = longestText - std::min(longestText, p.text.size());
        p.text.append(text, std::min(room, static_cast<size_t>(length)));
    });
}

// expat calls this before it reads the declaration's internal subset, so entities declared there
// do not come into use.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& p = *static_cast<Parse*>(data);
    p.stopped = "a document type declaration is not taken";
    XML_StopParser(p.parser, XML_FALSE);
}

}  // namespace

void CamtStatement::read(std::string_view bytes, Statement& statement) {
    Parse p;
    p.statement = &statement;
    // Without a given encoding expat goes by the byte order mark or the XML declaration.
    p.parser = XML_ParserCreate(nullptr);
    if (!p.parser) throw std::bad_alloc();
    XML_SetUserData(p.parser, &p);
    XML_SetElementHandler(p.parser, onStart, onEnd);
    XML_SetCharacterDataHandler(p.parser, onText);
    XML_SetStartDoctypeDeclHandler(p.parser, onDoctype);
    bool ok = true;
    // expat takes its input in pieces of at most INT_MAX bytes.
    constexpr size_t piece = 1 << 20;
    // The "<=" lets an empty input through once, so that expat reports it as an error. An input of
    // 2.5 MiB goes in as 1, 1 and 0.5 MiB, the last one marked final.
    for (size_t at = 0; ok && at <= bytes.size(); at += piece) {
        const size_t n = std::min(piece, bytes.size() - at);
        const bool last = at + n >= bytes.size();
        ok = XML_Parse(p.parser, bytes.data() + at, static_cast<int>(n), last) == XML_STATUS_OK;
        if (last) break;
    }
    // Checked before the ordinary errors, since this stop also makes XML_Parse fail. The parser is
    // a plain pointer and must be freed before the throw.
    if (p.outOfMemory) {
        XML_ParserFree(p.parser);
        throw std::bad_alloc();
    }
    if (!ok) {
        const size_t line = XML_GetCurrentLineNumber(p.parser);
        std::string why = p.stopped.empty() ? std::string("the XML is broken: ") +
                                                  XML_ErrorString(XML_GetErrorCode(p.parser))
                                            : p.stopped;
        // With nothing of a statement seen, the file as a whole is the problem. Otherwise the
        // entries read so far stay and the break is reported as a refusal at its line.
        if (!p.sawStatement && statement.rows.empty() && statement.refused.empty()) {
            statement.problem = "line " + std::to_string(line) + ": " + why;
        } else {
            statement.refuse(line, why + "; the rest of the file is not read");
        }
    } else if (!p.sawStatement) {
        statement.problem = "not a CAMT.053 statement (no BkToCstmrStmt element)";
    }
    XML_ParserFree(p.parser);
}
