#pragma once

#include <atomic>
#include <cstddef>

// Room for many small objects that are made together, such as the entries of a sheet and
// their texts as a file is read: while a BlockArena lives on a thread, the blocks that
// BlockArena::allocate hands out there are cut from a few large chunks instead of each getting
// an allocation of its own. Outside any arena a block is an allocation of its own.
//
// Every block is freed one by one with BlockArena::release, whoever made it and on whichever
// thread, and may outlive the arena it came from. A chunk goes back to the heap when its last
// block has been released and its arena has ended; until then the room of its released
// blocks is not used again. Chunks are taken with the global operator new, so the program's
// counting heap sees all of this memory.
class BlockArena {
public:
    // `expectedBytes` is a guess of what will be made within the arena (0: no guess); the first
    // chunk is made that large, within bounds, so that a sheet usually needs one or two.
    explicit BlockArena(std::size_t expectedBytes = 0) noexcept;
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // A block of `bytes` bytes aligned for any object of up to 8-byte alignment; null when out
    // of memory.
    static void* allocate(std::size_t bytes) noexcept;
    // Frees a block of allocate (null: nothing).
    static void release(void* block) noexcept;

    // Whether an arena is active on this thread.
    static bool active() noexcept;

    // While a Releases lives on a thread, the blocks released there are counted off their
    // chunk once per run of blocks from the same chunk instead of once each, which is what
    // freeing a whole sheet's entries costs most. A chunk so still goes back to the heap once
    // its last block is released: at the latest when the (outermost) Releases ends.
    class Releases {
    public:
        Releases() noexcept;
        ~Releases();
        Releases(const Releases&) = delete;
        Releases& operator=(const Releases&) = delete;
    };

private:
    struct Chunk {
        // While the arena cuts from the chunk: openHolds less the blocks released so far;
        // afterwards the blocks not yet released. Whoever takes it to 0 frees the chunk.
        // Counting the blocks cut only once, when the chunk is closed, keeps that step free
        // of an atomic operation per block.
        std::atomic<std::size_t> holds;
        std::size_t capacity;  // bytes after the chunk's header
        std::size_t used;
        std::size_t blocks;  // cut so far, counted by the arena's own thread
    };
    static constexpr std::size_t smallestChunk = 4096;
    static constexpr std::size_t largestChunk = std::size_t(8) << 20;
    // More than any chunk can hold blocks, so an open chunk never reaches 0 holds.
    static constexpr std::size_t openHolds = std::size_t(1) << 62;

    void* cut(std::size_t bytes) noexcept;
    // Starts a chunk with room for at least `bytes`; false when no memory was found for it.
    bool startChunk(std::size_t bytes) noexcept;
    // Lets go of the arena's hold on its current chunk.
    void closeChunk() noexcept;
    static void dropHold(Chunk* chunk) noexcept;
    static void dropHolds(Chunk* chunk, std::size_t count) noexcept;
    // Gives the chunk of the current run of batched releases its count.
    static void settleReleases() noexcept;
    static void freeChunk(Chunk* chunk) noexcept;

    Chunk* chunk = nullptr;
    std::size_t nextSize;
    BlockArena* outer;
};
