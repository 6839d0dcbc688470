/*
 * Decides for each statement row whether the sheet already has it, in two passes over the rows.
 * The first settles rows with a reference through one set that starts with the sheet's references
 * and grows with the rows. The second runs only if some row lacks a reference: it groups the
 * sheet's entries by amount and text, sorts each group by day and lets a row claim the nearest
 * free entry. The verdicts keep the order of the rows, one for each.
 */
#include "import/DuplicateCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace {

// Amounts compare in cents: the sheet's doubles and the statement's decimals may differ in
// the last bits.
std::string keyOf(const Entry& entry) {
    const long long cents = std::llround(entry.getAmount() * 100.0);
    const String& text = entry.getDescription();
    std::string key = std::to_string(cents);
    // The line break ends the number: 0.01 with the text "2x" gives "1\n2x" and 0.12 with "x"
    // gives "12\nx", where plain joining would give "12x" for both.
    key += '\n';
    key.append(text.data(), static_cast<size_t>(std::max<int32_t>(text.length(), 0)));
    return key;
}

struct Candidate {
    int64_t day;
    bool taken;
};

}  // namespace

std::vector<DuplicateCheck::Verdict> DuplicateCheck::classify(
    const std::vector<std::unique_ptr<Entry>>& sheet, const std::vector<std::string>& references,
    const std::vector<Statement::Row>& rows, int toleranceDays) {
    std::vector<Verdict> verdicts(rows.size(), Verdict::New);
    std::unordered_set<std::string> known;
    for (const std::string& reference : references) {
        if (!reference.empty()) known.insert(reference);
    }
    bool anyWithout = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].reference.empty()) {
            anyWithout = true;
        } else if (!known.insert(rows[i].reference).second) {
            verdicts[i] = Verdict::Duplicate;
        }
    }
    if (!anyWithout) return verdicts;

    std::unordered_map<std::string, std::vector<Candidate>> candidates;
    candidates.reserve(sheet.size());
    for (const auto& entry : sheet) {
        candidates[keyOf(*entry)].push_back({entry->getDate().dayNumber(), false});
    }
    for (auto& [key, list] : candidates) {
        std::sort(list.begin(), list.end(),
                  [](const Candidate& a, const Candidate& b) { return a.day < b.day; });
    }
    const int64_t tolerance = std::max(toleranceDays, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].reference.empty()) continue;
        auto found = candidates.find(keyOf(*rows[i].entry));
        if (found == candidates.end()) continue;
        std::vector<Candidate>& list = found->second;
        const int64_t day = rows[i].entry->getDate().dayNumber();
        // The nearest entry not yet standing for another row.
        auto at = std::lower_bound(list.begin(), list.end(), day - tolerance,
                                   [](const Candidate& c, int64_t value) { return c.day < value; });
        // With day 100, tolerance 3 and free entries on days 98, 101 and 102, the best moves from
        // 98 to 101 and stays there. Equal distances keep the earlier day.
        Candidate* best = nullptr;
        for (; at != list.end() && at->day <= day + tolerance; ++at) {
            if (at->taken) continue;
            if (!best || std::llabs(at->day - day) < std::llabs(best->day - day)) best = &*at;
        }
        if (best) {
            best->taken = true;
            verdicts[i] = Verdict::Duplicate;
        }
    }
    return verdicts;
}
