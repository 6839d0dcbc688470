/*
 * Checks that a sheet gives up its modified mark only when its whole record has reached the
 * stream. A stream buffer with limited room stands in for the output, and a table of builders
 * supplies four kinds of sheet, each loaded and then edited. The test saves one built sheet to get
 * the reference bytes. For each way of failing it then builds another, saves it to the failing
 * stream and saves the same object again to a good one. Comparing the bytes needs each builder to
 * give the same content on every call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SheetTestSupport.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"

namespace {

// A stream buffer with room for a fixed number of bytes, like a disk that fills up.
class FullAfter : public std::streambuf {
public:
    explicit FullAfter(std::streamsize bytes) : room(bytes) {}

protected:
    // No put area is set up, so single characters arrive here one at a time. An eof argument
    // carries no character: it is answered with success and uses no room.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (room == 0) return traits_type::eof();
        --room;
        return c;
    }
    // Takes what fits and counts it without storing it. With room 20, a block of 16 leaves 4; a
    // following block of 10 then returns 4, and the short count makes ostream::write set badbit.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const std::streamsize taken = std::min(n, room);
        room -= taken;
        return taken;
    }

private:
    std::streamsize room;
};

struct SheetCase {
    const char* name;
    std::function<std::unique_ptr<NavigateSheet>()> make;
};

// Each sheet holds two entries and has one change that is not saved yet.
std::vector<SheetCase> sheetCases() {
    return {
        {"bank",
         [] {
             auto sheet = std::make_unique<BankAccount>();
             std::vector<std::unique_ptr<Entry>> list;
             list.push_back(bankEntry(makeDate(1, 3, 2003), 100.0, "in", 1));
             list.push_back(bankEntry(makeDate(2, 3, 2003), -30.0, "out", 2));
             // EXPECT is used because a failed ASSERT returns without a value, which does not
             // compile in a lambda that returns a sheet.
             EXPECT_EQ(load(*sheet, list), 0);
             String row[6] = {String("3"),   String("5.3.2003"), String("Rent"),
                              String("450"), String(""),         String("")};
             // Index 2 is just past the two loaded entries, so this row becomes the third one the
             // test counts.
             sheet->setEntryAt(2, row);
             return std::unique_ptr<NavigateSheet>(std::move(sheet));
         }},
        {"cash",
         [] {
             auto sheet = std::make_unique<Cashbook>();
             std::vector<std::unique_ptr<Entry>> list;
             list.push_back(cashEntry(makeDate(1, 3, 2003), 100.0, "in", 4));
             list.push_back(cashEntry(makeDate(2, 3, 2003), -30.0, "out"));
             EXPECT_EQ(load(*sheet, list), 0);
             const auto paste = cashEntry(makeDate(5, 3, 2003), -4.5, "tea", 3);
             sheet->selectIndex(2);
             // The local pointer still owns the entry and frees it when the lambda returns, so the
             // sheet must not hold on to this address.
             sheet->pasteEntry(paste.get());
             return std::unique_ptr<NavigateSheet>(std::move(sheet));
         }},
        {"card",
         [] {
             auto sheet = std::make_unique<CreditCard>();
             std::vector<std::unique_ptr<Entry>> list;
             list.push_back(cashEntry(makeDate(1, 3, 2003), -20.0, "books"));
             list.push_back(cashEntry(makeDate(2, 3, 2003), 20.0, "refund"));
             EXPECT_EQ(load(*sheet, list), 0);
             const auto paste = cashEntry(makeDate(5, 3, 2003), -9.0, "film");
             sheet->selectIndex(2);
             sheet->pasteEntry(paste.get());
             return std::unique_ptr<NavigateSheet>(std::move(sheet));
         }},
        {"due",
         [] {
             auto sheet = std::make_unique<DueDate>();
             std::vector<std::unique_ptr<Entry>> list;
             list.push_back(dueEntry(makeDate(10, 3, 2003), makeDate(1, 3, 2003), -99.0, "tax"));
             list.push_back(dueEntry(makeDate(20, 3, 2003), makeDate(2, 3, 2003), -5.0, "fee"));
             EXPECT_EQ(load(*sheet, list), 0);
             const auto paste = dueEntry(makeDate(30, 3, 2003), makeDate(5, 3, 2003), -1.0, "x");
             sheet->selectIndex(2);
             sheet->pasteEntry(paste.get());
             return std::unique_ptr<NavigateSheet>(std::move(sheet));
         }},
    };
}

// A save that does not reach the stream whole keeps the changes marked unsaved and reports
// 0; a later good save writes the whole record, reports 1 and clears the mark.
TEST(SaveState, FailedSaveKeepsTheSheetModified) {
    for (const SheetCase& s : sheetCases()) {
        SCOPED_TRACE(s.name);
        auto twin = s.make();
        ASSERT_EQ(twin->entryCount(), 3);
        ASSERT_EQ(twin->isModified(), 1);
        const std::string whole = saved(*twin);
        // The fixed room of 20 below cuts the record short only if it is longer than that.
        ASSERT_GT(whole.size(), 20u);

        struct Failure {
            const char* name;
            std::streamsize room;  // bytes the stream takes before it fails
            bool failedBefore;     // the stream is in a failed state from the start
        };
        // The first case has ample room, so only the failbit set beforehand can make it fail.
        const Failure failures[] = {
            {"stream failed before", 1000, true},
            {"no room", 0, false},
            {"full inside the header", 5, false},
            {"full inside the entries", 20, false},
            {"full before the last byte", static_cast<std::streamsize>(whole.size()) - 1, false},
        };
        for (const Failure& f : failures) {
            SCOPED_TRACE(f.name);
            // A fresh sheet for each failure, since the good save at the end of a round clears the
            // mark.
            auto sheet = s.make();
            ASSERT_EQ(sheet->isModified(), 1);
            FullAfter disk(f.room);
            std::ostream out(&disk);
            if (f.failedBefore) out.setstate(std::ios::failbit);
            {
                ErrorCapture errors;
                EXPECT_EQ(sheet->save(out), 0);
            }
            EXPECT_EQ(sheet->isModified(), 1);

            // Saving the same object again shows that the failed attempt left its entries intact.
            std::ostringstream good(std::ios::binary);
            EXPECT_EQ(sheet->save(good), 1);
            EXPECT_EQ(sheet->isModified(), 0);
            EXPECT_EQ(good.str(), whole);
        }
        // The mark was cleared by the save that produced the reference bytes.
        EXPECT_EQ(twin->isModified(), 0);
    }
}

}  // namespace
