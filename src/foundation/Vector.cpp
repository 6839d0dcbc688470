/*
 * Keeps object pointers in one heap array, of which the first count slots are in use. Appending
 * goes through grow, which reallocates only when the array is full, while inserting and removing
 * build a fresh array each time. The new array is obtained before the old one is freed, so a
 * failed allocation leaves the elements as they were.
 */
#include "foundation/Vector.h"

#include <iostream>
#include <new>

namespace {

// Null stands for a refused count as well as for exhausted memory, so callers handle both as one
// failure.
void** allocateSlots(int32_t slots) {
    if (slots <= 0 || slots > INT16_MAX) return nullptr;
    return new (std::nothrow) void*[static_cast<std::size_t>(slots)];
}

}  // namespace

Vector::Vector(int16_t initialCapacity, int16_t increment)
    : capacityIncrement(increment), slots(0), count(0), elements(nullptr) {
    if (initialCapacity < 0) initialCapacity = 3;
    if (capacityIncrement < 1) {
        std::cerr << "Vector::Vector() : capacityIncrement < 1, changed to 10!" << std::endl;
        capacityIncrement = 10;
    }
    // With a capacity of 0, or after a failed allocation, slots stays 0 and the first addElement
    // allocates through grow.
    if (initialCapacity > 0) {
        elements = allocateSlots(initialCapacity);
        if (elements != nullptr) slots = initialCapacity;
    }
}

Vector::~Vector() {
    setValid(0);
    if (count != 0) {
        std::cerr << "Vector::~Vector(): Error! Destroying Vector class with " << count
                  << " active elements." << std::endl;
        for (int16_t i = 0; i < count; ++i) {
            std::cerr << "\t\telement[" << i << "] = " << elements[i] << std::endl;
        }
    }
    delete[] elements;
}

int16_t Vector::grow(int32_t needed) {
    if (slots >= needed) return 0;
    if (needed > INT16_MAX) return -1;
    // Full at 10 slots with an increment of 10, an append needs 11 and gets 21, so the next ten
    // appends don't reallocate.
    int32_t newSlots = needed + (capacityIncrement > 0 ? capacityIncrement : 10);
    // The capacity is a 16-bit count; near its end grow only as far as it reaches.
    if (newSlots > INT16_MAX) newSlots = INT16_MAX;
    void** bigger = allocateSlots(newSlots);
    if (bigger == nullptr) return -1;
    for (int16_t i = 0; i < count; ++i) bigger[i] = elements[i];
    delete[] elements;
    elements = bigger;
    slots = static_cast<int16_t>(newSlots);
    return 1;
}

int16_t Vector::addElement(void* object) {
    if (grow(static_cast<int32_t>(count) + 1) < 0) return -1;
    elements[count++] = object;
    return 0;
}

int16_t Vector::insertElementAt(void* object, int16_t index) {
    // Every insertion enlarges the capacity by the increment + 1, then moves into a fresh array
    // one slot larger still.
    if (grow(static_cast<int32_t>(slots) + 1) < 0) return -1;
    void** fresh = allocateSlots(static_cast<int32_t>(slots) + 1);
    if (fresh == nullptr) {
        std::cerr << "Vector::insertElementAt( " << object << "," << index << ") : "
                  << "Unable to increase memory size.\n"
                  << "No free memory for realocation.\n";
        return -1;
    }
    if (index > count) {
        std::cerr << "Vector::insertElementAt(): Warning! Index beyond last element. Fixup will "
                     "be made."
                  << std::endl;
        index = count;
    }
    // A negative position has no meaning; the element goes to the front.
    if (index < 0) index = 0;
    // The elements before index keep their place and the rest move up by one, leaving the gap for
    // object.
    for (int16_t i = 0; i < index; ++i) fresh[i] = elements[i];
    fresh[index] = object;
    for (int16_t i = index; i < count; ++i) fresh[i + 1] = elements[i];
    delete[] elements;
    elements = fresh;
    ++count;
    return index;
}

int16_t Vector::removeElementAt(int16_t index) {
    if (index < 0 || index >= count) {
        std::cerr << "Vector::removeElementAt(): Error, index out of boundary!" << std::endl;
        return -1;
    }
    void** fresh = nullptr;
    // Each removal gives one slot back. As count never exceeds slots, the smaller array still
    // holds the remaining elements. Removing from a single slot leaves no array at all, and the
    // next append starts again from null.
    if (slots > 1) {
        fresh = allocateSlots(static_cast<int32_t>(slots) - 1);
        if (fresh == nullptr) {
            std::cerr << "Vector::removeElementAt( " << index << ") : "
                      << "Unable to shrink memory size.\n"
                      << "No free memory for realocation.\n";
            return -1;
        }
    }
    int16_t j = 0;
    for (int16_t i = 0; i < count; ++i) {
        if (i != index) fresh[j++] = elements[i];
    }
    delete[] elements;
    elements = fresh;
    --count;
    --slots;
    return 0;
}

int16_t Vector::removeElement(void* object) {
    // Compares addresses, not contents, and takes out just the first match; a pointer stored twice
    // stays in once.
    int16_t index = indexOf(object);
    if (index < 0) return 0;
    return removeElementAt(index) == 0 ? 1 : 0;
}

int16_t Vector::indexOf(const void* object, int16_t start) const {
    if (start < 0) start = 0;
    for (int16_t i = start; i < count; ++i) {
        if (elements[i] == object) return i;
    }
    return -1;
}

int16_t Vector::ensureCapacity(int16_t minCapacity) {
    return grow(minCapacity) == 1 ? 1 : 0;
}
