#pragma once

#include <cstddef>

// The program's global operator new/delete count the bytes they hand out against a budget:
// 1 GiB, or the byte count in $VELLICOR_HEAP_LIMIT. An allocation that would pass the budget
// fails (the nothrow forms give null, the others throw std::bad_alloc). Everything here is
// deterministic: no allocation between two queries means equal answers.

// The budget in bytes.
std::size_t heapBudget();
// Bytes currently held by live allocations (requested sizes).
std::size_t heapBytesHeld();
// heapBudget() - heapBytesHeld(), or 0 when more is held than the budget allows.
std::size_t heapBytesFree();
// Number of allocation requests made so far (failed ones included).
std::size_t heapAllocationCount();

// Replaces the budget (0 reads $VELLICOR_HEAP_LIMIT again, or takes 1 GiB when it is unset).
void heapSetBudget(std::size_t bytes);

// Test seam: makes the k-th allocation request from now fail (k = 1 is the very next one),
// either once or, with `forever`, that one and every later one, until heapClearFailure().
void heapFailAllocation(std::size_t k, bool forever = false);
void heapClearFailure();
// Number of requests that failed because of heapFailAllocation since the last arming.
std::size_t heapInjectedFailures();
