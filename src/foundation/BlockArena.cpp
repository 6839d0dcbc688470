#include "foundation/BlockArena.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VC_ASAN 1
#endif
#endif
#if defined(VC_ASAN)
#include <sanitizer/asan_interface.h>
#define VC_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define VC_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define VC_POISON(at, size) ((void)(at), (void)(size))
#define VC_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace {

// Each block starts with the chunk it was cut from (null for a block of its own); under the
// address sanitizer also with its size. There the header of a block cut from a chunk stays
// poisoned, so that running past the end of a block is caught at the next one's header as it is
// at a heap block, and a released block is poisoned, so that a use after release is caught too.
// Without the sanitizer nothing needs the size: a sheet's entries and texts are two blocks
// each, and the word saved on each is memory that opening a full file does not have to touch.
struct Header {
    void* chunk;
#if defined(VC_ASAN)
    std::size_t bytes;
#endif
};

Header headerOf(void* chunk, [[maybe_unused]] std::size_t bytes) {
#if defined(VC_ASAN)
    return Header{chunk, bytes};
#else
    return Header{chunk};
#endif
}

// The bytes a released block poisons.
std::size_t poisonedBytes([[maybe_unused]] const Header& header) {
#if defined(VC_ASAN)
    return header.bytes;
#else
    return 0;
#endif
}
constexpr std::size_t headerSize = sizeof(Header);
constexpr std::size_t blockAlignment = 8;
static_assert(headerSize % blockAlignment == 0);

thread_local BlockArena* current = nullptr;

// The releases of the Releases living on this thread: how deeply they nest, and the run of
// released blocks from one chunk not yet counted off it.
struct PendingReleases {
    int depth = 0;
    void* chunk = nullptr;
    std::size_t count = 0;
};
thread_local PendingReleases pending;

std::size_t roundUp(std::size_t bytes) {
    return (bytes + blockAlignment - 1) & ~(blockAlignment - 1);
}

}  // namespace

BlockArena::BlockArena(std::size_t expectedBytes) noexcept
    : nextSize(std::clamp(expectedBytes, smallestChunk, largestChunk)), outer(current) {
    current = this;
}

BlockArena::~BlockArena() {
    closeChunk();
    current = outer;
}

bool BlockArena::active() noexcept {
    return current != nullptr;
}

void* BlockArena::allocate(std::size_t bytes) noexcept {
    if (bytes > SIZE_MAX / 2) return nullptr;
    if (current != nullptr) {
        if (void* block = current->cut(bytes)) return block;
    }
    void* raw = ::operator new(headerSize + bytes, std::nothrow);
    if (raw == nullptr) return nullptr;
    *static_cast<Header*>(raw) = headerOf(nullptr, bytes);
    return static_cast<unsigned char*>(raw) + headerSize;
}

void BlockArena::release(void* block) noexcept {
    if (block == nullptr) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - headerSize;
    VC_UNPOISON(raw, headerSize);
    const Header header = *reinterpret_cast<Header*>(raw);
    if (header.chunk == nullptr) {
        ::operator delete(raw);
        return;
    }
    VC_POISON(raw, headerSize + poisonedBytes(header));
    if (pending.depth == 0) {
        dropHold(static_cast<Chunk*>(header.chunk));
        return;
    }
    if (pending.chunk != header.chunk) {
        settleReleases();
        pending.chunk = header.chunk;
    }
    ++pending.count;
}

void BlockArena::dropHold(Chunk* from) noexcept {
    dropHolds(from, 1);
}

void BlockArena::dropHolds(Chunk* from, std::size_t count) noexcept {
    if (from->holds.fetch_sub(count, std::memory_order_acq_rel) == count) freeChunk(from);
}

void BlockArena::settleReleases() noexcept {
    if (pending.chunk != nullptr && pending.count > 0) {
        dropHolds(static_cast<Chunk*>(pending.chunk), pending.count);
    }
    pending.chunk = nullptr;
    pending.count = 0;
}

BlockArena::Releases::Releases() noexcept {
    ++pending.depth;
}

BlockArena::Releases::~Releases() {
    if (--pending.depth == 0) settleReleases();
}

void BlockArena::freeChunk(Chunk* from) noexcept {
    VC_UNPOISON(from + 1, from->capacity);
    from->~Chunk();
    ::operator delete(static_cast<void*>(from));
}

void* BlockArena::cut(std::size_t bytes) noexcept {
    const std::size_t need = headerSize + roundUp(bytes);
    if (chunk == nullptr || chunk->capacity - chunk->used < need) {
        // A block larger than a chunk gets an allocation of its own.
        if (need > largestChunk) return nullptr;
        closeChunk();
        if (!startChunk(need)) return nullptr;
    }
    unsigned char* raw = reinterpret_cast<unsigned char*>(chunk + 1) + chunk->used;
    chunk->used += need;
    ++chunk->blocks;
    *reinterpret_cast<Header*>(raw) = headerOf(chunk, bytes);
    VC_POISON(raw, headerSize);
    return raw + headerSize;
}

bool BlockArena::startChunk(std::size_t need) noexcept {
    // Smaller chunks are tried when memory is short, down to what the block needs; after that
    // the block is left to an allocation of its own, which may still fit.
    for (std::size_t size = std::max(nextSize, need);; size /= 2) {
        size = std::max(size, need);
        void* raw = ::operator new(sizeof(Chunk) + size, std::nothrow);
        if (raw != nullptr) {
            chunk = new (raw) Chunk{{openHolds}, size, 0, 0};
            nextSize = std::min(size * 2, largestChunk);
            return true;
        }
        if (size == need) return false;
    }
}

void BlockArena::closeChunk() noexcept {
    if (chunk == nullptr) return;
    Chunk* closing = chunk;
    chunk = nullptr;
    // The blocks cut take the place of the arena's hold; none left means nobody else will.
    const std::size_t before =
        closing->holds.fetch_sub(openHolds - closing->blocks, std::memory_order_acq_rel);
    if (before == openHolds - closing->blocks) freeChunk(closing);
}
