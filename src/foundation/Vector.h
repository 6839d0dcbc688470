#pragma once

#include <cstdint>

#include "foundation/Validated.h"

// Growable array of object pointers with an explicit capacity increment. It never owns the
// objects: removing an element or destroying the Vector leaves them alone.
class Vector : public Validated {
public:
    Vector(int16_t initialCapacity = 10, int16_t capacityIncrement = 10);
    ~Vector();
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;

    int16_t size() const { return count; }
    // No bounds check: callers stay below size().
    void* elementAt(int16_t index) const { return elements[index]; }
    template <class T>
    T* elementAs(int16_t index) const {
        return static_cast<T*>(elements[index]);
    }

    int16_t capacity() const { return slots; }
    int16_t getCapacityIncrement() const { return capacityIncrement; }

    // Result 0, or -1 when the array could not grow.
    int16_t addElement(void* object);
    // Result: the position used, or -1.
    int16_t insertElementAt(void* object, int16_t index);
    // Result 0, or -1.
    int16_t removeElementAt(int16_t index);
    // Result 1 when removed, else 0.
    int16_t removeElement(void* object);
    int16_t indexOf(const void* object, int16_t start = 0) const;
    // Result 1 when the array grew, 0 when no growth was needed or it failed.
    int16_t ensureCapacity(int16_t minCapacity);

private:
    // Grows to `needed` + capacityIncrement slots when the capacity is below `needed`.
    // Result 1 when it grew, 0 when no growth was needed, -1 on failure.
    int16_t grow(int32_t needed);

    int16_t capacityIncrement;
    int16_t slots;
    int16_t count;
    void** elements;
};
