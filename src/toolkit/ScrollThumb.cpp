/*
 * Turns a view's place in its content into a thumb on a track, and a dragged thumb's place back
 * into an offset.
 */
#include "toolkit/ScrollThumb.h"

#include <algorithm>

ScrollThumb::ScrollThumb(int32_t trackStart, int32_t length, int32_t offset, int32_t range,
                         int32_t page, int32_t shortest)
    : track(trackStart), trackLength(std::max(length, 0)) {
    end = std::max(range, 0);
    place = std::clamp(offset, 0, end);
    page = std::max(page, 0);
    const int64_t whole = int64_t{end} + page;
    const int64_t share = whole > 0 ? int64_t{trackLength} * page / whole : trackLength;
    size = static_cast<int32_t>(
        std::clamp<int64_t>(share, std::min(shortest, trackLength), trackLength));
    const int64_t room = trackLength - size;
    // With track 0, length 100, offset 50, range 300 and page 100, the size is 25 and top 75 * 50
    // / 300 = 12; offsetAt(12) gives 48, as both divisions round down.
    top = track + static_cast<int32_t>(end > 0 ? room * place / end : 0);
}

int32_t ScrollThumb::offsetAt(int32_t position) const {
    const int64_t room = trackLength - size;
    if (room <= 0) return 0;
    const int64_t at = std::clamp<int64_t>(position, track, track + room);
    return static_cast<int32_t>((at - track) * end / room);
}
