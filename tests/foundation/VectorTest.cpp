/*
 * Exercises two containers of untyped pointers: Vector, an array that grows and shrinks, and
 * ObjLinkList, a queue. Both are given addresses from one shared array, and order, capacity,
 * return values and messages are compared. Vector reports elements it still holds when it is
 * destroyed, so most tests that fill one empty it before it goes out of scope. Allocation failures
 * are armed for single calls to show that a refused growth or node changes nothing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/ObjLinkList.h"
#include "foundation/Vector.h"
#include "services/HeapBudget.h"
#include "support/StreamCapture.h"

namespace {

// Only the addresses serve as elements; the values are not read.
int items[8];

std::vector<void*> contents(const Vector& v) {
    std::vector<void*> out;
    for (int16_t i = 0; i < v.size(); ++i) out.push_back(v.elementAt(i));
    return out;
}

// Pointers are printed differently from platform to platform, so the expected text is made by a
// stream here and not written out.
std::string address(const void* p) {
    std::ostringstream out;
    out << p;
    return out.str();
}

}  // namespace

TEST(VectorConstruction, AdjustsBadArguments) {
    StreamCapture capture;
    Vector zero(3, 0);
    EXPECT_EQ(capture.errors(), "Vector::Vector() : capacityIncrement < 1, changed to 10!\n");
    EXPECT_EQ(zero.getCapacityIncrement(), 10);
    EXPECT_EQ(zero.capacity(), 3);
    // The fourth element finds 3 slots taken, so the capacity becomes 3+1 for the elements plus
    // the corrected increment of 10.
    for (int i = 0; i < 4; ++i) zero.addElement(&items[i]);
    EXPECT_EQ(zero.capacity(), 14);  // 4 slots asked for + 10
    while (zero.size() > 0) zero.removeElementAt(0);

    capture.clear();
    // A negative capacity is replaced by 3 without any message, unlike a bad increment.
    Vector negative(-5, 2);
    EXPECT_EQ(negative.capacity(), 3);
    EXPECT_EQ(negative.getCapacityIncrement(), 2);
    EXPECT_EQ(capture.errors(), "");
}

TEST(VectorGrowth, AddGrowsToCountPlusOnePlusIncrement) {
    Vector v(3, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.addElement(&items[i]), 0);
    EXPECT_EQ(v.capacity(), 3);
    EXPECT_EQ(v.addElement(&items[3]), 0);
    EXPECT_EQ(v.capacity(), 5);
    EXPECT_EQ(contents(v), (std::vector<void*>{&items[0], &items[1], &items[2], &items[3]}));
    while (v.size() > 0) v.removeElementAt(0);

    Vector empty(0, 4);
    EXPECT_EQ(empty.capacity(), 0);
    // A null pointer is an ordinary element: it takes a slot and can be searched for.
    EXPECT_EQ(empty.addElement(nullptr), 0);
    EXPECT_EQ(empty.capacity(), 5);
    EXPECT_EQ(empty.indexOf(nullptr), 0);
    empty.removeElementAt(0);
}

// The result is 1 only when the array grew. The new capacity is the requested one plus the
// increment, 7+3 = 10.
TEST(VectorGrowth, EnsureCapacity) {
    Vector v(2, 3);
    EXPECT_EQ(v.ensureCapacity(2), 0);
    EXPECT_EQ(v.capacity(), 2);
    EXPECT_EQ(v.ensureCapacity(7), 1);
    EXPECT_EQ(v.capacity(), 10);
}

TEST(VectorGrowth, FailedGrowthChangesNothing) {
    Vector v(1, 1);
    v.addElement(&items[0]);
    heapFailAllocation(1);
    EXPECT_EQ(v.addElement(&items[1]), -1);
    heapClearFailure();
    EXPECT_EQ(v.size(), 1);
    EXPECT_EQ(v.capacity(), 1);
    EXPECT_EQ(v.elementAt(0), &items[0]);
    // This failure stays armed, so both calls below meet it. ensureCapacity returns 0 here too,
    // the same as when there was room enough, so callers must look at capacity() to know.
    heapFailAllocation(1, true);
    EXPECT_EQ(v.insertElementAt(&items[1], 0), -1);
    EXPECT_EQ(v.ensureCapacity(20), 0);
    heapClearFailure();
    EXPECT_EQ(contents(v), (std::vector<void*>{&items[0]}));
    v.removeElementAt(0);
}

TEST(VectorInsert, PositionsAndFixup) {
    StreamCapture capture;
    Vector v(2, 1);
    v.addElement(&items[0]);
    v.addElement(&items[1]);
    // Index 7 is past the two elements, so the new one goes to the end and the result is the
    // position really used.
    EXPECT_EQ(v.insertElementAt(&items[2], 7), 2);
    EXPECT_EQ(capture.errors(),
              "Vector::insertElementAt(): Warning! Index beyond last element. Fixup will be "
              "made.\n");
    // The array grows even though it has a free slot, 3 elements in 4, because insertion does not
    // look for room first: the capacity goes 2, 4, 6, 8.
    EXPECT_EQ(v.insertElementAt(&items[3], 0), 0);
    EXPECT_EQ(v.insertElementAt(&items[4], 2), 2);
    EXPECT_EQ(contents(v),
              (std::vector<void*>{&items[3], &items[0], &items[4], &items[1], &items[2]}));
    // Every insertion enlarges the capacity by the increment + 1.
    EXPECT_EQ(v.capacity(), 2 + 3 * 2);
    while (v.size() > 0) v.removeElementAt(0);
}

TEST(VectorRemove, BoundsOrderAndReuse) {
    StreamCapture capture;
    Vector v(3, 1);
    for (int i = 0; i < 3; ++i) v.addElement(&items[i]);
    // The two nearest wrong positions: one below the first and one equal to the size.
    for (int16_t bad : {int16_t(-1), int16_t(3)}) {
        capture.clear();
        EXPECT_EQ(v.removeElementAt(bad), -1);
        EXPECT_EQ(capture.errors(), "Vector::removeElementAt(): Error, index out of boundary!\n");
    }
    EXPECT_EQ(v.removeElementAt(1), 0);
    EXPECT_EQ(contents(v), (std::vector<void*>{&items[0], &items[2]}));
    // Removal gives back the slot as well, so the capacity drops from 3 to 2 and the next addition
    // must grow again.
    EXPECT_EQ(v.capacity(), 2);
    EXPECT_EQ(v.addElement(&items[1]), 0);
    EXPECT_EQ(contents(v), (std::vector<void*>{&items[0], &items[2], &items[1]}));
    EXPECT_EQ(v.removeElement(&items[5]), 0);
    EXPECT_EQ(v.removeElement(&items[2]), 1);
    EXPECT_EQ(v.indexOf(&items[1]), 1);
    // The search starts at position 1 and so misses the element at 0.
    EXPECT_EQ(v.indexOf(&items[0], 1), -1);
    EXPECT_EQ(v.removeElement(&items[0]), 1);
    EXPECT_EQ(v.removeElement(&items[1]), 1);
    EXPECT_EQ(v.size(), 0);
    // Emptied down to no slots, it still takes elements again.
    EXPECT_EQ(v.addElement(&items[4]), 0);
    EXPECT_EQ(v.elementAt(0), &items[4]);
    v.removeElementAt(0);
}

TEST(VectorDestruction, ReportsRemainingElementsWithoutOwningThem) {
    StreamCapture capture;
    {
        // The inner block ends the Vector before the messages are compared.
        Vector v(2, 2);
        v.addElement(&items[6]);
        v.addElement(&items[7]);
    }
    EXPECT_EQ(capture.errors(),
              "Vector::~Vector(): Error! Destroying Vector class with 2 active "
              "elements.\n\t\telement[0] = " +
                  address(&items[6]) + "\n\t\telement[1] = " + address(&items[7]) + "\n");
}

TEST(ObjLinkListQueue, ServesInOrderOfArrival) {
    ObjLinkList list;
    EXPECT_EQ(list.hasNodes(), 0);
    for (int i = 0; i < 3; ++i) list.addNode(&items[i]);
    EXPECT_EQ(list.hasNodes(), 1);
    for (int i = 0; i < 3; ++i) {
        // getNode leaves the object at the head; it is removeNode that takes it out, so each turn
        // needs both calls.
        void* served = list.getNode();
        EXPECT_EQ(served, &items[i]);
        list.removeNode(served);
    }
    EXPECT_EQ(list.hasNodes(), 0);
    // The tail was reset with the last node: a new node becomes head again.
    list.addNode(&items[5]);
    EXPECT_EQ(list.getNode(), &items[5]);
    list.clear();
    EXPECT_EQ(list.hasNodes(), 0);
}

TEST(ObjLinkListQueue, OnlyTheHeadLeaves) {
    StreamCapture capture;
    ObjLinkList list;
    // Removing from an empty list is silent, while asking it for an object is reported and gives
    // null.
    list.removeNode(&items[0]);
    EXPECT_EQ(capture.errors(), "");
    EXPECT_EQ(list.getNode(), nullptr);
    EXPECT_EQ(capture.errors(), "ObjLinkList::getNode(): No available object to return!\n");
    capture.clear();
    list.addNode(&items[0]);
    list.addNode(&items[1]);
    // Only the head is compared, so the second object counts as not found and stays in line.
    list.removeNode(&items[1]);
    EXPECT_EQ(capture.errors(), "ObjLinkList::removeNode(): Requested object was not found!\n");
    EXPECT_EQ(list.getNode(), &items[0]);
    list.removeNode(&items[0]);
    EXPECT_EQ(list.getNode(), &items[1]);
}

TEST(ObjLinkListQueue, FailedNodeLeavesTheList) {
    ObjLinkList list;
    list.addNode(&items[0]);
    heapFailAllocation(1);
    EXPECT_EQ(list.addNode(&items[1]), -1);
    heapClearFailure();
    // One removal must empty the list, which shows that the failed node was not linked in.
    list.removeNode(&items[0]);
    EXPECT_EQ(list.hasNodes(), 0);
}
