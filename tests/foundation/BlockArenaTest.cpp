#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "foundation/BlockArena.h"
#include "foundation/String.h"
#include "services/HeapBudget.h"

namespace {

struct Block {
    unsigned char* at;
    size_t size;
    unsigned char fill;
};

// Makes blocks of the given sizes, each filled with a byte of its own.
std::vector<Block> makeBlocks(const std::vector<size_t>& sizes) {
    std::vector<Block> blocks;
    blocks.reserve(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto* at = static_cast<unsigned char*>(BlockArena::allocate(sizes[i]));
        EXPECT_NE(at, nullptr) << "block " << i;
        if (at == nullptr) continue;
        const auto fill = static_cast<unsigned char>(i * 37 + 1);
        std::memset(at, fill, sizes[i]);
        blocks.push_back({at, sizes[i], fill});
    }
    return blocks;
}

// Every block still holds its own bytes (no two overlap) and is aligned for a double.
void expectIntact(const std::vector<Block>& blocks) {
    for (const Block& b : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % alignof(double), 0u);
        EXPECT_EQ(std::count(b.at, b.at + b.size, b.fill), static_cast<std::ptrdiff_t>(b.size));
    }
}

void releaseAll(std::vector<Block>& blocks) {
    for (Block& b : blocks) BlockArena::release(b.at);
    std::vector<Block>().swap(blocks);
}

std::vector<size_t> mixedSizes(size_t count) {
    std::mt19937 random(5);
    std::vector<size_t> sizes;
    for (size_t i = 0; i < count; ++i) sizes.push_back(1 + random() % 200);
    return sizes;
}

class BlockArenaTest : public ::testing::Test {
protected:
    void TearDown() override { heapClearFailure(); }
};

TEST_F(BlockArenaTest, BlocksOfAnArenaShareFewAllocations) {
    const std::vector<size_t> sizes = mixedSizes(2000);
    const size_t before = heapAllocationCount();
    std::vector<Block> inside;  // (its list: one allocation)
    {
        BlockArena arena;
        inside = makeBlocks(sizes);
    }
    const size_t arenaAllocations = heapAllocationCount() - before;
    EXPECT_LE(arenaAllocations, 12u);
    const size_t outsideBefore = heapAllocationCount();
    std::vector<Block> outside = makeBlocks(sizes);
    // (One more for the list of the blocks.)
    EXPECT_EQ(heapAllocationCount() - outsideBefore, sizes.size() + 1);
    expectIntact(inside);
    expectIntact(outside);
    releaseAll(inside);
    releaseAll(outside);
}

TEST_F(BlockArenaTest, EveryByteIsGivenBackWhateverTheOrder) {
    enum class Order { forwards, backwards, shuffled, halfBeforeTheEnd };
    for (Order order :
         {Order::forwards, Order::backwards, Order::shuffled, Order::halfBeforeTheEnd}) {
        SCOPED_TRACE(static_cast<int>(order));
        const size_t held = heapBytesHeld();
        std::vector<Block> blocks;
        {
            // A small first chunk, so that the blocks span several chunks.
            BlockArena arena(1);
            blocks = makeBlocks(mixedSizes(3000));
            // A block larger than any chunk is an allocation of its own.
            std::vector<Block> large = makeBlocks({std::size_t(9) << 20});
            blocks.insert(blocks.end(), large.begin(), large.end());
            if (order == Order::halfBeforeTheEnd) {
                for (size_t i = 0; i < blocks.size(); i += 2) BlockArena::release(blocks[i].at);
                std::vector<Block> rest;
                for (size_t i = 1; i < blocks.size(); i += 2) rest.push_back(blocks[i]);
                blocks = rest;
            }
        }
        expectIntact(blocks);
        if (order == Order::backwards) std::reverse(blocks.begin(), blocks.end());
        if (order == Order::shuffled) std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
        EXPECT_GT(heapBytesHeld(), held);
        releaseAll(blocks);
        EXPECT_EQ(heapBytesHeld(), held) << "a chunk was kept after its last block went";
    }
}

TEST_F(BlockArenaTest, AnArenaWhoseBlocksAreAllReleasedKeepsNothing) {
    const size_t held = heapBytesHeld();
    {
        BlockArena arena;
        std::vector<Block> blocks = makeBlocks(mixedSizes(100));
        releaseAll(blocks);
        // The arena goes on cutting from its chunk.
        blocks = makeBlocks(mixedSizes(100));
        expectIntact(blocks);
        releaseAll(blocks);
    }
    EXPECT_EQ(heapBytesHeld(), held);
}

TEST_F(BlockArenaTest, NestedArenasAndBlocksReleasedOnAnotherThread) {
    const size_t held = heapBytesHeld();
    std::vector<Block> outerBlocks, innerBlocks;
    {
        BlockArena outer;
        EXPECT_TRUE(BlockArena::active());
        outerBlocks = makeBlocks(mixedSizes(50));
        {
            BlockArena inner;
            innerBlocks = makeBlocks(mixedSizes(50));
        }
        EXPECT_TRUE(BlockArena::active());
        std::vector<Block> more = makeBlocks(mixedSizes(50));
        outerBlocks.insert(outerBlocks.end(), more.begin(), more.end());
    }
    EXPECT_FALSE(BlockArena::active());
    expectIntact(outerBlocks);
    expectIntact(innerBlocks);
    std::thread other([&] { releaseAll(innerBlocks); });
    other.join();
    releaseAll(outerBlocks);
    EXPECT_EQ(heapBytesHeld(), held);
}

// Releases counted off their chunks in runs give every byte back as single releases do,
// whatever the order, nested or with releases of the same chunks on another thread meanwhile;
// a chunk whose run has ended goes back at once, not only at the end.
TEST_F(BlockArenaTest, ReleasesInRunsGiveEveryChunkBack) {
    enum class Order { forwards, backwards, shuffled, nested, otherThreadToo };
    for (Order order : {Order::forwards, Order::backwards, Order::shuffled, Order::nested,
                        Order::otherThreadToo}) {
        SCOPED_TRACE(static_cast<int>(order));
        const size_t held = heapBytesHeld();
        std::vector<Block> blocks;
        {
            BlockArena arena(1);
            blocks = makeBlocks(mixedSizes(3000));
        }
        // Blocks of their own among them.
        for (const Block& b : makeBlocks({std::size_t(9) << 20, 17})) {
            blocks.insert(blocks.begin() + 100, b);
        }
        if (order == Order::backwards) std::reverse(blocks.begin(), blocks.end());
        if (order == Order::shuffled) std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
        std::vector<Block> elsewhere;
        if (order == Order::otherThreadToo) {
            for (size_t i = 1; i < blocks.size(); i += 2) elsewhere.push_back(blocks[i]);
            std::vector<Block> here;
            for (size_t i = 0; i < blocks.size(); i += 2) here.push_back(blocks[i]);
            blocks = here;
        }
        expectIntact(blocks);
        {
            BlockArena::Releases releases;
            if (order == Order::nested) {
                BlockArena::Releases inner;
                for (size_t i = 0; i < blocks.size() / 2; ++i) BlockArena::release(blocks[i].at);
                blocks.erase(blocks.begin(), blocks.begin() + blocks.size() / 2);
            }
            std::thread other([&] { releaseAll(elsewhere); });
            other.join();
            releaseAll(blocks);
        }
        EXPECT_EQ(heapBytesHeld(), held) << "a chunk was kept after its last block went";
    }

    const size_t held = heapBytesHeld();
    std::vector<Block> first, second;
    {
        BlockArena arena;
        first = makeBlocks(mixedSizes(100));
    }
    {
        BlockArena arena;
        second = makeBlocks(mixedSizes(100));
    }
    const size_t withBoth = heapBytesHeld();
    size_t firstBytes = 0;
    for (const Block& b : first) firstBytes += b.size;
    {
        BlockArena::Releases releases;
        releaseAll(first);
        BlockArena::release(second.back().at);
        second.pop_back();
        EXPECT_LE(heapBytesHeld(), withBoth - firstBytes) << "the first chunk was not given back";
        releaseAll(second);
    }
    EXPECT_EQ(heapBytesHeld(), held);
}

TEST_F(BlockArenaTest, OutOfMemory) {
    const size_t held = heapBytesHeld();
    {
        // No memory at all: null, inside an arena as outside.
        heapFailAllocation(1, true);
        EXPECT_EQ(BlockArena::allocate(16), nullptr);
        {
            BlockArena arena;
            EXPECT_EQ(BlockArena::allocate(16), nullptr);
        }
        heapClearFailure();
    }
    {
        // A chunk that cannot be had is tried smaller; the block is made all the same.
        BlockArena arena(std::size_t(4) << 20);
        std::vector<Block> blocks;
        blocks.reserve(1);
        heapFailAllocation(1);
        void* block = BlockArena::allocate(24);
        EXPECT_EQ(heapInjectedFailures(), 1u);
        heapClearFailure();
        ASSERT_NE(block, nullptr);
        std::memset(block, 7, 24);
        blocks.push_back({static_cast<unsigned char*>(block), 24, 7});
        expectIntact(blocks);
        releaseAll(blocks);
    }
    EXPECT_EQ(heapBytesHeld(), held);
}

TEST_F(BlockArenaTest, TextsMadeInAnArenaOutliveItAndChangeFreely) {
    const size_t held = heapBytesHeld();
    {
        std::vector<String> texts;
        {
            BlockArena arena;
            for (int i = 0; i < 300; ++i) texts.emplace_back(std::to_string(i * 7).c_str());
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            // A changed text takes a new block and gives back its arena block.
            texts[i].concat("-x");
            EXPECT_EQ(std::string(texts[i].data()), std::to_string(i * 7) + "-x");
        }
    }
    EXPECT_EQ(heapBytesHeld(), held);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Blocks of a chunk are watched by the address sanitizer as heap blocks are: a use after
// release and a write past the end are caught although the chunk is still there.
TEST(BlockArenaDeathTest, SanitizerCatchesMisuseOfChunkBlocks) {
    EXPECT_DEATH(
        {
            BlockArena arena;
            auto* block = static_cast<volatile char*>(BlockArena::allocate(32));
            BlockArena::allocate(32);
            BlockArena::release(const_cast<char*>(block));
            block[0] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            BlockArena arena;
            auto* block = static_cast<volatile char*>(BlockArena::allocate(32));
            BlockArena::allocate(32);
            block[32] = 1;
        },
        "use-after-poison");
}
#endif
