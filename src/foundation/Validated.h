#pragma once

#include <cstdint>

// Base of every class that guards its public operations against use after destruction.
// The flag is 1 from construction until the destructor runs and 0 afterwards. It is read and
// written through volatile accesses so that the compiler cannot drop the store in the
// destructor as a write to a dead object: the whole point of the flag is to be seen later.
class Validated {
public:
    Validated() { setValid(1); }
    // A copy is a new live object; it never inherits the source's state.
    Validated(const Validated&) { setValid(1); }
    Validated& operator=(const Validated&) { return *this; }
    ~Validated() { setValid(0); }

    int16_t isValid() const { return *static_cast<const volatile int16_t*>(&valid); }

protected:
    void setValid(int16_t value) { *static_cast<volatile int16_t*>(&valid) = value; }

    // Returns 1 when the object is alive. On a destroyed object writes `message` and an end of
    // line to std::cerr and std::clog and returns 0.
    int16_t checkValid(const char* message) const;

    // Writes the "already destroyed" line of an operation to both diagnostic streams.
    static void reportDestroyed(const char* message);

    int16_t valid;
};
