#pragma once

#include <cstdint>

// A scroll bar's thumb: where it stands in its track and how long it is, for a view that stands
// at `offset` (0 to `range`) and shows `page` of a content `range + page` long, in any unit
// (pixels of a text, lines of a list). The thumb is as much of the track as the view is of the
// content, never shorter than `shortest` (nor longer than the track). Dragged, the thumb's top
// at a place of the track stands for the offset `offsetAt` gives.
class ScrollThumb {
public:
    ScrollThumb(int32_t track, int32_t trackLength, int32_t offset, int32_t range, int32_t page,
                int32_t shortest);

    int32_t at() const { return top; }
    int32_t length() const { return size; }
    int32_t range() const { return end; }
    int32_t offset() const { return place; }
    // True when `position` (along the track) lies on the thumb.
    bool holds(int32_t position) const { return position >= top && position < top + size; }
    // The offset of the view when the thumb's top is put at `position` (kept inside the track).
    int32_t offsetAt(int32_t position) const;

private:
    int32_t track, trackLength, top = 0, size = 0, end = 0, place = 0;
};
