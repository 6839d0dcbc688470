// Where the cursor goes after a row is booked or a page key, in the four sheets: whatever the
// sort did with the booked row and however the cursor was moved, what is typed next becomes an
// entry of its own and never runs into an entry the user did not move to. The saved file holds
// exactly the typed entries, in date order, byte for byte as the tool makes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Session.h"

namespace cursor_test {

using steps::fileName;
using Rows = std::vector<std::string>;

// One kind of sheet as a user types into it and as the tool imports and exports it.
struct Kind {
    const char* name;
    const char* key;    // shows the sheet
    const char* sheet;  // the tool's name of the sheet
    const char* header;
    // The script of a typed row with an expense (or withdrawal, or negative amount) of
    // `amount`, left by `end`; the same entry as the tool's CSV line.
    std::string (*typed)(const std::string& date, const std::string& amount,
                         const std::string& text, const std::string& end);
    std::string (*line)(const std::string& iso, const std::string& amount, const std::string& text);
};

const Kind kKinds[] = {
    {"cashbook", "F5", "cash", "date,code,income,expense,text",
     [](const std::string& d, const std::string& a, const std::string& t, const std::string& e) {
         return steps::row({d, "", "", a, t}, e);
     },
     [](const std::string& d, const std::string& a, const std::string& t) {
         return d + ",0,," + a + "," + t;
     }},
    {"credit card", "F8", "card", "date,code,income,expense,text",
     [](const std::string& d, const std::string& a, const std::string& t, const std::string& e) {
         return steps::row({d, "", "", a, t}, e);
     },
     [](const std::string& d, const std::string& a, const std::string& t) {
         return d + ",0,," + a + "," + t;
     }},
    {"due dates", "F7", "due", "due,date,amount,text",
     [](const std::string& d, const std::string& a, const std::string& t, const std::string& e) {
         return steps::row({d, d, "-" + a, t}, e);
     },
     [](const std::string& d, const std::string& a, const std::string& t) {
         return d + "," + d + ",-" + a + "," + t;
     }},
    // Number, date, text, withdrawal, deposit; Tab past the deposit leaves the row.
    {"bank account", "F6", "bank", "date,number,text,withdrawal,deposit",
     [](const std::string& d, const std::string& a, const std::string& t, const std::string& e) {
         return steps::row({"0", d, t, a, ""}, e == "key Enter\n" ? "key Tab\n" : e);
     },
     [](const std::string& d, const std::string& a, const std::string& t) {
         return d + ",0," + t + "," + a + ",";
     }},
};

// The entries of the file the session opens first, as (iso date, amount, text).
struct Stored {
    std::string date, amount, text;
    std::string booked = "";  // the due dates' booking date when it is not the due date
};

struct Case {
    const char* name;
    std::vector<Stored> stored;
    // The keys after the sheet is shown; `k` gives the kind's typed rows.
    std::string (*keys)(const Kind& k);
    std::vector<Stored> expected;  // every entry of the saved sheet, in order
};

std::vector<Stored> januaryDays(int n) {
    std::vector<Stored> list;
    for (int day = 1; day <= n; ++day) {
        list.push_back({std::string("2003-01-") + (day < 10 ? "0" : "") + std::to_string(day),
                        std::to_string(day), "E" + std::to_string(day)});
    }
    return list;
}

std::vector<Stored> plus(std::vector<Stored> list, const std::vector<Stored>& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

const std::vector<Case>& cases() {
    static const std::vector<Stored> twoEntries = {{"2003-11-10", "100", "Wages"},
                                                   {"2003-11-20", "50", "Gift"}};
    static const std::vector<Case> list = {
        // A new row dated before the entries moves to the front; the next row typed is a new
        // entry, not a continuation of the entry that now stands after the moved one.
        {"back-dated new row, then the next row",
         twoEntries,
         [](const Kind& k) {
             return k.typed("5.11.2003", "1", "Early", "key Enter\n") +
                    k.typed("06.11.2003", "9", "Tea", "key Enter\n");
         },
         {{"2003-11-05", "1", "Early"},
          {"2003-11-06", "9", "Tea"},
          {"2003-11-10", "100", "Wages"},
          {"2003-11-20", "50", "Gift"}}},
        // An existing entry given an earlier date and left downwards: the cursor is where Down
        // went, the empty row, and the next row is a new entry.
        {"edited entry moved to the front, then a new row",
         twoEntries,
         [](const Kind& k) {
             const bool bank = std::string(k.sheet) == "bank";
             return std::string("key Up\n") + (bank ? "key Tab\n" : "") +
                    "key Backspace 10\ntype 01.11.2003\nkey Down\n" +
                    k.typed("25.11.2003", "7", "Next", "key Enter\n");
         },
         {{"2003-11-01", "50", "Gift", "2003-11-20"},
          {"2003-11-10", "100", "Wages"},
          {"2003-11-25", "7", "Next"}}},
        // Escape while an entry is edited gives it back its cells; leaving the row then books
        // nothing, and Escape in the new row empties it.
        {"escape in an edited entry and in the new row",
         twoEntries,
         [](const Kind& k) {
             const bool bank = std::string(k.sheet) == "bank";
             return std::string("key Up\n") + (bank ? "key Tab\n" : "") +
                    "key Backspace 10\ntype 01.11.2003\nkey Tab\ntype 9\nkey Esc\n"
                    "key ShiftTab\n" +
                    (bank ? "key ShiftTab\n" : "") + "key Down\n" +
                    k.typed("25.11.2003", "7", "Gone", "key Esc\n") +
                    k.typed("26.11.2003", "8", "Next", "key Enter\n");
         },
         {{"2003-11-10", "100", "Wages"},
          {"2003-11-20", "50", "Gift"},
          {"2003-11-26", "8", "Next"}}},
        // Paging with the cursor low on a full page, onto the last page, whose first empty row
        // is row 1: the cursor comes up to it and both rows typed are whole entries.
        {"page down with the cursor below the entries", januaryDays(22),
         [](const Kind& k) {
             return "key PgUp\nkey Down 14\nkey PgDn\n" +
                    k.typed("28.2.2003", "3", "Feb", "key Enter\n") +
                    k.typed("14.3.2003", "4", "Mar", "key Enter\n");
         },
         plus(januaryDays(22), {{"2003-02-28", "3", "Feb"}, {"2003-03-14", "4", "Mar"}})},
        // Up from grid row 0 of a new sheet wraps the grid to its last row, far below the
        // entries: the next row is typed on the first empty row.
        {"up from the first row of a new sheet",
         {},
         [](const Kind& k) {
             return k.typed("1.1.2003", "5", "A", "key Up\n") +
                    k.typed("2.1.2003", "6", "B", "key Enter\n");
         },
         {{"2003-01-01", "5", "A"}, {"2003-01-02", "6", "B"}}},
    };
    return list;
}

TEST(Cursor, TypingAfterABookedRowOrAPageKeyMakesEntriesOfItsOwn) {
    for (const Case& c : cases()) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            Session s;
            std::string open;
            if (!c.stored.empty()) {
                std::string csv = std::string(k.header) + "\n";
                for (const Stored& e : c.stored) {
                    // The stored entries are incomes (deposits, positive amounts) in the file.
                    if (std::string(k.sheet) == "bank") {
                        csv += e.date + ",0," + e.text + ",," + e.amount + "\n";
                    } else if (std::string(k.sheet) == "due") {
                        csv += e.date + "," + e.date + "," + e.amount + "," + e.text + "\n";
                    } else {
                        csv += e.date + ",," + e.amount + ",," + e.text + "\n";
                    }
                }
                s.importCsv("home.vcd", k.sheet, csv);
                open = "key Ctrl+O\n" + fileName("home");
            }
            const auto r = s.run(open + "key " + k.key + "\n" + c.keys(k) + "key F12\n" +
                                 fileName("books") + "key Ctrl+Q\n");
            EXPECT_EQ(r.status, 0);
            // Exactly the entries typed and stored, in date order.
            Rows want;
            std::string csv = std::string(k.header) + "\n";
            for (const Stored& e : c.expected) {
                const bool typed = c.stored.end() ==
                                   std::find_if(c.stored.begin(), c.stored.end(),
                                                [&e](const Stored& x) { return x.text == e.text; });
                std::string line;
                if (typed) {
                    line = k.line(e.date, e.amount, e.text);
                } else if (std::string(k.sheet) == "bank") {
                    line = e.date + ",0," + e.text + ",," + e.amount;
                } else if (std::string(k.sheet) == "due") {
                    line = e.date + "," + (e.booked.empty() ? e.date : e.booked) + "," + e.amount +
                           "," + e.text;
                } else {
                    line = e.date + ",0," + e.amount + ",," + e.text;
                }
                want.push_back(line);
                csv += line + "\n";
            }
            EXPECT_EQ(s.exportRows("books.vcd", k.sheet), want);
            // Byte for byte the file the tool makes of these entries.
            s.importCsv("reference.vcd", k.sheet, csv);
            EXPECT_EQ(s.read("books.vcd"), s.read("reference.vcd"));
        }
    }
}

}  // namespace cursor_test
