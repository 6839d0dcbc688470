#include "format/EntryMarks.h"

#include <string>

#include "format/BankEntry.h"
#include "format/DueDateEntry.h"
#include "format/SheetKinds.h"

namespace {

// The sheet's items of a section replaced by `mine`, the other sheets' items kept.
bool replaceItems(ExtensionRecord& record, uint16_t tag, int16_t sheetId,
                  const ExtensionRecord::EntryData& mine) {
    ExtensionRecord::EntryData data = record.entryData(tag);
    for (auto it = data.begin(); it != data.end();) {
        it = it->first.sheetId == sheetId ? data.erase(it) : std::next(it);
    }
    data.insert(mine.begin(), mine.end());
    if (data.empty() && !record.section(tag)) return true;
    return record.setEntryData(tag, data);
}

}  // namespace

int EntryMarks::apply(const ExtensionRecord& record, int16_t sheetId, const Entries& entries) {
    int unread = 0;
    auto entryOf = [&](const ExtensionRecord::EntryKey& key) -> Entry* {
        if (key.sheetId != sheetId || key.index < 0 ||
            static_cast<std::size_t>(key.index) >= entries.size()) {
            return nullptr;
        }
        return entries[static_cast<std::size_t>(key.index)].get();
    };
    for (const auto& [key, bytes] : record.entryData(ExtensionRecord::clearedMarks)) {
        auto* bank = dynamic_cast<BankEntry*>(entryOf(key));
        if (!bank) continue;
        if (bytes.size() == 1 && (bytes[0] == 1 || bytes[0] == 2)) {
            bank->setCleared(static_cast<BankEntry::Cleared>(bytes[0]));
        } else {
            ++unread;
        }
    }
    for (const auto& [key, bytes] : record.entryData(ExtensionRecord::repeatRules)) {
        auto* due = dynamic_cast<DueDateEntry*>(entryOf(key));
        if (!due) continue;
        RepeatRule rule;
        if (RepeatRule::unpack(bytes, rule)) {
            due->setRepeat(rule);
        } else {
            ++unread;
        }
    }
    return unread;
}

bool EntryMarks::collect(ExtensionRecord& record, int16_t sheetId, const Entries& entries) {
    ExtensionRecord::EntryData cleared;
    ExtensionRecord::EntryData rules;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ExtensionRecord::EntryKey key{sheetId, static_cast<int16_t>(i)};
        if (const auto* bank = dynamic_cast<const BankEntry*>(entries[i].get())) {
            if (bank->isCleared()) {
                cleared[key] = std::string(1, static_cast<char>(bank->getCleared()));
            }
        } else if (const auto* due = dynamic_cast<const DueDateEntry*>(entries[i].get())) {
            if (!due->getRepeat().empty()) rules[key] = due->getRepeat().pack();
        }
    }
    // Only the sheets that have such marks own their items; those of any other sheet stay.
    bool taken = true;
    if (sheetId == SheetKinds::info(SheetKind::Bank).id) {
        taken = replaceItems(record, ExtensionRecord::clearedMarks, sheetId, cleared);
    }
    if (sheetId == SheetKinds::info(SheetKind::Due).id) {
        taken = replaceItems(record, ExtensionRecord::repeatRules, sheetId, rules) && taken;
    }
    return taken;
}
