#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DueDateEntry.h"

// The kinds of sheet a data file holds, one row each, in the order of the file: the record's ID,
// the name the tool and the messages use, and the entry kind the record holds. The data file
// code, the tool, the fuzzers, the tests and the benchmarks all take the sheets from here; the
// sheets library pairs each row with the sheet class that shows it (SheetBook).
//
// Adding a sheet kind: its enumerator and its row here (in the place its record takes in the
// file), its entry class when it needs a new one, its sheet class and its row in SheetBook's
// table. The compiler refuses a SheetBook table that misses a kind.
enum class SheetKind { Bank, Cash, Due, Card };

struct SheetKindInfo {
    SheetKind kind;
    int16_t id;
    const char* name;  // "bank", "cash", "due", "card"
    // A new entry of the kind the record holds, with the given description (null: the empty
    // text); null when out of memory.
    std::unique_ptr<Entry> (*makeEntry)(const char* description);
    // The same entry with all its fields taken from a whole sound record in memory; null when
    // out of memory (the description then may be empty: see Entry::Record).
    std::unique_ptr<Entry> (*takeEntry)(const Entry::Record& record);
    // Bytes of that entry kind's own field after the shared part of its record.
    int32_t ownFieldSize;
};

namespace SheetKinds {

// Every sheet record of this program has this version.
inline constexpr int16_t version = 1;

template <class EntryKind>
std::unique_ptr<Entry> makeEntryOf(const char* description) {
    return std::unique_ptr<Entry>(new (std::nothrow) EntryKind(description));
}

// In the order of writing.
template <class EntryKind>
std::unique_ptr<Entry> takeEntryOf(const Entry::Record& record) {
    return std::unique_ptr<Entry>(new (std::nothrow) EntryKind(record));
}

inline constexpr std::array<SheetKindInfo, 4> table{{
    {SheetKind::Bank, 101, "bank", makeEntryOf<BankEntry>, takeEntryOf<BankEntry>,
     BankEntry::ownFieldSize},
    {SheetKind::Cash, 102, "cash", makeEntryOf<CashEntry>, takeEntryOf<CashEntry>,
     CashEntry::ownFieldSize},
    {SheetKind::Due, 106, "due", makeEntryOf<DueDateEntry>, takeEntryOf<DueDateEntry>,
     DueDateEntry::ownFieldSize},
    {SheetKind::Card, 105, "card", makeEntryOf<CashEntry>, takeEntryOf<CashEntry>,
     CashEntry::ownFieldSize},
}};
inline constexpr std::size_t count = table.size();

// The place of a kind in the file order.
constexpr std::size_t indexOf(SheetKind kind) {
    for (std::size_t i = 0; i < count; ++i) {
        if (table[i].kind == kind) return i;
    }
    return 0;
}
constexpr const SheetKindInfo& info(SheetKind kind) {
    return table[indexOf(kind)];
}
// The row of a record ID, or null for an ID no sheet owns.
constexpr const SheetKindInfo* byId(int16_t id) {
    for (const SheetKindInfo& row : table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace SheetKinds
