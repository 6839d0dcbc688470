// The program's global operator new and delete. They count the bytes handed out so that the
// free-memory checks of the program have a definite, reproducible budget to compare against,
// and so that an allocation past that budget fails the way a full DOS far heap did.
//
// Everything here is constant-initialised: these functions run before, during and after the
// construction of every other global object.

#include "services/HeapBudget.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t defaultBudget = std::size_t(1) << 30;  // 1 GiB
// Every block starts with a header that records its requested size; 16 bytes keep the user
// part aligned for any fundamental type.
constexpr std::size_t headerSize = 16;
static_assert(headerSize >= alignof(std::max_align_t));

std::atomic<std::size_t> budget{0};  // 0: not yet read from the environment
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> requests{0};
std::atomic<std::size_t> failAt{0};  // request number that fails; 0 when disarmed
std::atomic<bool> failForever{false};
std::atomic<std::size_t> injected{0};

std::size_t budgetFromEnvironment() {
    const char* text = std::getenv("VELLICOR_HEAP_LIMIT");
    if (text == nullptr || *text == '\0') return defaultBudget;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') return defaultBudget;
    return static_cast<std::size_t>(value);
}

std::size_t currentBudget() {
    std::size_t b = budget.load(std::memory_order_relaxed);
    if (b == 0) {
        b = budgetFromEnvironment();
        budget.store(b, std::memory_order_relaxed);
    }
    return b;
}

// Counts the request and decides whether it may proceed; reserves `size` bytes when it may.
bool reserve(std::size_t size) {
    const std::size_t number = requests.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::size_t armed = failAt.load(std::memory_order_relaxed);
    if (armed != 0 && number >= armed) {
        if (failForever.load(std::memory_order_relaxed)) {
            injected.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        if (number == armed) {
            failAt.store(0, std::memory_order_relaxed);
            injected.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
    }
    const std::size_t limit = currentBudget();
    std::size_t before = held.load(std::memory_order_relaxed);
    do {
        if (size > limit || before > limit - size) return false;
    } while (!held.compare_exchange_weak(before, before + size, std::memory_order_relaxed));
    return true;
}

void release(std::size_t size) {
    held.fetch_sub(size, std::memory_order_relaxed);
}

void* allocateCounted(std::size_t size, std::size_t alignment) noexcept {
    if (size == 0) size = 1;
    const bool overAligned = alignment > headerSize;
    const std::size_t extra = overAligned ? alignment + headerSize : headerSize;
    if (size > SIZE_MAX / 2 - extra) return nullptr;
    if (!reserve(size)) return nullptr;
    unsigned char* raw = static_cast<unsigned char*>(std::malloc(size + extra));
    if (raw == nullptr) {
        release(size);
        return nullptr;
    }
    unsigned char* user = raw + headerSize;
    if (overAligned) {
        std::uintptr_t address = reinterpret_cast<std::uintptr_t>(raw) + headerSize;
        address = (address + alignment - 1) & ~(std::uintptr_t(alignment) - 1);
        user = reinterpret_cast<unsigned char*>(address);
    }
    // Header just before the user part: requested size, then the start of the malloc block.
    std::size_t* header = reinterpret_cast<std::size_t*>(user - headerSize);
    header[0] = size;
    reinterpret_cast<unsigned char**>(header)[1] = raw;
    return user;
}

void freeCounted(void* pointer) noexcept {
    if (pointer == nullptr) return;
    unsigned char* user = static_cast<unsigned char*>(pointer);
    std::size_t* header = reinterpret_cast<std::size_t*>(user - headerSize);
    release(header[0]);
    std::free(reinterpret_cast<unsigned char**>(header)[1]);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* p = allocateCounted(size, alignment)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

constexpr std::size_t plain = alignof(std::max_align_t);

}  // namespace

std::size_t heapBudget() {
    return currentBudget();
}

std::size_t heapBytesHeld() {
    return held.load(std::memory_order_relaxed);
}

std::size_t heapBytesFree() {
    const std::size_t limit = currentBudget();
    const std::size_t inUse = heapBytesHeld();
    return inUse >= limit ? 0 : limit - inUse;
}

std::size_t heapAllocationCount() {
    return requests.load(std::memory_order_relaxed);
}

void heapSetBudget(std::size_t bytes) {
    budget.store(bytes == 0 ? budgetFromEnvironment() : bytes, std::memory_order_relaxed);
}

void heapFailAllocation(std::size_t k, bool forever) {
    if (k == 0) k = 1;
    injected.store(0, std::memory_order_relaxed);
    failForever.store(forever, std::memory_order_relaxed);
    failAt.store(requests.load(std::memory_order_relaxed) + k, std::memory_order_relaxed);
}

void heapClearFailure() {
    failAt.store(0, std::memory_order_relaxed);
    failForever.store(false, std::memory_order_relaxed);
}

std::size_t heapInjectedFailures() {
    return injected.load(std::memory_order_relaxed);
}

// Plain and array forms.
void* operator new(std::size_t size) {
    return allocateOrThrow(size, plain);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, plain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateCounted(size, plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateCounted(size, plain);
}
void operator delete(void* p) noexcept {
    freeCounted(p);
}
void operator delete[](void* p) noexcept {
    freeCounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    freeCounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    freeCounted(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    freeCounted(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    freeCounted(p);
}

// Over-aligned forms.
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateCounted(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateCounted(size, static_cast<std::size_t>(a));
}
void operator delete(void* p, std::align_val_t) noexcept {
    freeCounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    freeCounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    freeCounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    freeCounted(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    freeCounted(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    freeCounted(p);
}
