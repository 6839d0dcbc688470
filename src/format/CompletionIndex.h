#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The descriptions of one sheet's entries, kept for completing a description while it is
// typed: find answers the latest entry whose description starts with the typed text, without
// regard to case or accents in the screen's code page (as the search compares texts).
//
// The index holds the folded descriptions side by side in one buffer, listed by their first
// letter, so that a look-up reads only the descriptions that start with the typed text's first
// letter, from the latest one back, and stops at the first that fits. The sheet tells the index
// when its entries have changed; the index then reads them again at the next look-up.
class CompletionIndex {
public:
    CompletionIndex() = default;

    // The entries changed: the next find reads them again.
    void invalidate() { valid = false; }
    bool isValid() const { return valid; }

    // Reads the descriptions of `count` entries: `at(i)` answers the description of entry i
    // (bytes of `codePage`), in the sheet's order, the latest last.
    template <class At>
    void rebuild(int32_t count, At&& at, int codePage) {
        clear(codePage);
        offsets.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) add(at(i));
        valid = true;
    }

    // One more entry after the last, when only that one was added.
    void append(std::string_view description) { add(description); }

    // The index of the latest entry whose description starts with `typed` and is longer than
    // it (an entry that adds nothing offers nothing), -1 when there is none or nothing is
    // typed. Only entries before `before` are taken.
    int32_t find(std::string_view typed, int32_t before) const;

    int32_t size() const { return static_cast<int32_t>(offsets.size()); }

private:
    void clear(int codePage);
    void add(std::string_view description);

    bool valid = false;
    int page = 437;
    // The folded descriptions, one after the other; entry i's starts at offsets[i] and ends
    // where entry i + 1's starts (or at the buffer's end).
    std::string folded;
    std::vector<uint32_t> offsets;
    // For each folded first byte, the entries whose description starts with it, ascending.
    std::array<std::vector<int32_t>, 256> byFirst;
};
