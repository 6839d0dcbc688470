#pragma once

#include <new>
#include <utility>

// Makes a window on the heap; null when memory runs out on the way. A window's constructor
// makes its children and texts with allocations that throw, so new (std::nothrow) alone does not
// keep a failure from ending the program: what was made is released and null is answered, as
// for the window itself.
template <class W, class... Args>
W* makeWindow(Args&&... args) noexcept {
    try {
        return new (std::nothrow) W(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
