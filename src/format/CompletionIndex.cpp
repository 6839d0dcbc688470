#include "format/CompletionIndex.h"

#include <algorithm>
#include <cstring>

#include "foundation/TextFold.h"

void CompletionIndex::clear(int codePage) {
    page = codePage;
    folded.clear();
    offsets.clear();
    for (auto& list : byFirst) list.clear();
    valid = false;
}

void CompletionIndex::add(std::string_view description) {
    const auto index = static_cast<int32_t>(offsets.size());
    const size_t start = folded.size();
    offsets.push_back(static_cast<uint32_t>(start));
    if (description.empty()) return;
    // Folded in place: the buffer grows once per description, not once per byte.
    folded.resize(start + description.size());
    const TextFold::Table& folding = TextFold::table(page);
    auto* out = reinterpret_cast<unsigned char*>(folded.data() + start);
    const auto* in = reinterpret_cast<const unsigned char*>(description.data());
    for (size_t i = 0; i < description.size(); ++i) out[i] = folding[in[i]];
    byFirst[out[0]].push_back(index);
}

int32_t CompletionIndex::find(std::string_view typed, int32_t before) const {
    if (typed.empty()) return -1;
    const TextFold::Table& folding = TextFold::table(page);
    // The typed text is short: folded on the stack, a longer one cannot have been typed into a
    // cell anyway.
    char wanted[256];
    if (typed.size() > sizeof wanted) return -1;
    for (size_t i = 0; i < typed.size(); ++i)
        wanted[i] = static_cast<char>(folding[static_cast<uint8_t>(typed[i])]);
    const std::vector<int32_t>& candidates = byFirst[static_cast<uint8_t>(wanted[0])];
    const auto count = static_cast<int32_t>(offsets.size());
    before = std::min(before, count);
    // The candidates before `before`, from the latest back.
    auto end = std::lower_bound(candidates.begin(), candidates.end(), before);
    for (auto it = end; it != candidates.begin();) {
        const int32_t index = *--it;
        const size_t start = offsets[static_cast<size_t>(index)];
        const size_t stop =
            index + 1 < count ? offsets[static_cast<size_t>(index) + 1] : folded.size();
        if (stop - start > typed.size() &&
            std::memcmp(folded.data() + start, wanted, typed.size()) == 0) {
            return index;
        }
    }
    return -1;
}
