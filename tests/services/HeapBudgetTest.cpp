/*
 * Checks the accounting behind operator new and delete: held bytes count against a budget, a
 * request past it fails, and a chosen allocation can be made to fail on demand. This state belongs
 * to the whole process, so the fixture resets it after each test. The test library allocates too,
 * so results are mostly gathered first and checked afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "services/HeapBudget.h"
#include "services/SystemServices.h"
#include "support/StreamCapture.h"

namespace {

// Restores the budget and disarms the failure seam whatever a test did.
class HeapBudgetTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The order matters: heapSetBudget(0) takes the budget from the environment, so the
        // variable has to be gone by then.
        heapClearFailure();
        unsetenv("VELLICOR_HEAP_LIMIT");
        heapSetBudget(0);
    }
};

// The strict alignment sends new through the aligned overloads, which are counted separately from
// the plain ones.
struct alignas(64) Wide {
    unsigned char bytes[128];
};

// Pointers kept here cannot be optimised away together with their allocation.
void* volatile sink;

TEST_F(HeapBudgetTest, BudgetComesFromTheEnvironment) {
    unsetenv("VELLICOR_HEAP_LIMIT");
    heapSetBudget(0);
    EXPECT_EQ(heapBudget(), std::size_t(1) << 30);
    setenv("VELLICOR_HEAP_LIMIT", "50000000", 1);
    // Changing the variable has no effect by itself; this call reads it again.
    heapSetBudget(0);
    EXPECT_EQ(heapBudget(), 50000000u);
    // A bad value gives the default of 1,073,741,824 bytes; "12kB" is not read as 12.
    for (const char* bad : {"", "12kB", "-5", "lots"}) {
        SCOPED_TRACE(bad);
        setenv("VELLICOR_HEAP_LIMIT", bad, 1);
        heapSetBudget(0);
        EXPECT_EQ(heapBudget(), std::size_t(1) << 30);
    }
}

TEST_F(HeapBudgetTest, FreeIsBudgetMinusHeldAndDeterministic) {
    const uint32_t first = checkFreeHeap();
    const uint32_t second = checkFreeHeap();
    EXPECT_EQ(first, second);
    EXPECT_EQ(heapBytesFree(), heapBudget() - heapBytesHeld());

    char* block = new char[1000];
    sink = block;
    const uint32_t afterBlock = checkFreeHeap();
    Wide* wide = new Wide;
    sink = wide;
    const uint32_t afterWide = checkFreeHeap();
    // Kept as a number, since the pointer may not be used after the delete.
    const std::uintptr_t wideAddress = reinterpret_cast<std::uintptr_t>(wide);
    delete wide;
    delete[] block;
    const uint32_t afterDelete = checkFreeHeap();
    EXPECT_EQ(afterBlock, first - 1000);
    EXPECT_EQ(wideAddress % 64, 0u);
    // Only the requested sizes count: 1000 + 128 = 1128 bytes less than at first.
    EXPECT_EQ(afterWide, first - 1000 - sizeof(Wide));
    EXPECT_EQ(afterDelete, first);
}

TEST_F(HeapBudgetTest, AllocationPastTheBudgetFails) {
    // Set relative to what is already held, so exactly 10,000 bytes are free.
    heapSetBudget(heapBytesHeld() + 10000);
    EXPECT_EQ(heapBytesFree(), 10000u);
    char* fits = new (std::nothrow) char[6000];
    sink = fits;
    ASSERT_NE(fits, nullptr);
    char* tooMuch = new (std::nothrow) char[6000];
    sink = tooMuch;
    // 100 * 128 = 12,800 bytes, more than the 4,000 left.
    Wide* tooWide = new (std::nothrow) Wide[100];
    sink = tooWide;
    EXPECT_EQ(tooMuch, nullptr);
    EXPECT_EQ(tooWide, nullptr);
    EXPECT_THROW(sink = ::operator new(6000), std::bad_alloc);
    EXPECT_THROW(sink = ::operator new[](6000, std::align_val_t(64)), std::bad_alloc);
    // The failures took nothing from the budget.
    EXPECT_EQ(heapBytesFree(), 4000u);
    delete[] fits;
    char* now = new (std::nothrow) char[6000];
    sink = now;
    EXPECT_NE(now, nullptr);
    delete[] now;
}

TEST_F(HeapBudgetTest, InjectedFailureOnceOrForever) {
    heapFailAllocation(2);
    std::unique_ptr<char[]> a(new (std::nothrow) char[8]);
    sink = a.get();
    std::unique_ptr<char[]> b(new (std::nothrow) char[8]);
    sink = b.get();
    std::unique_ptr<char[]> c(new (std::nothrow) char[8]);
    sink = c.get();
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(heapInjectedFailures(), 1u);

    // With true, every allocation from the first one on fails until heapClearFailure().
    heapFailAllocation(1, true);
    char* d = new (std::nothrow) char[8];
    sink = d;
    char* e = new (std::nothrow) char[8];
    sink = e;
    bool threw = false;
    // Caught by hand, because a test macro might allocate while all allocations fail.
    try {
        sink = ::operator new(8);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    heapClearFailure();
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(e, nullptr);
    EXPECT_TRUE(threw);
    // Counts d, e and the throw but not the earlier failure of b: arming starts the count anew,
    // and clearing keeps it.
    EXPECT_EQ(heapInjectedFailures(), 3u);
    std::unique_ptr<char[]> f(new (std::nothrow) char[8]);
    sink = f.get();
    EXPECT_NE(f, nullptr);
}

TEST_F(HeapBudgetTest, ReportGoesToBothStreams) {
    StreamCapture capture;
    const uint32_t reported = reportFreeHeap("After sheets");
    // Built from the returned number, since this string itself may change what is free.
    const std::string expected =
        "---- After sheets --------------------------------------------\n"
        "Free far heap is: " +
        std::to_string(reported) + " bytes\n";
    EXPECT_EQ(capture.errors(), expected);
    EXPECT_EQ(capture.logged(), expected);
    EXPECT_GT(reported, 0u);
    EXPECT_LE(reported, heapBudget());
}

}  // namespace
