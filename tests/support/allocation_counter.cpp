/*
 * Replaces the global operator new and delete for the whole binary, and counts allocations while
 * at least one AllocationCounter is alive. The new operators pass through allocate() or
 * allocateAligned(), which bump a shared total; the delete operators end in release(). Counters
 * share that total and each reports its growth since construction, so they may overlap or nest.
 * Direct calls to malloc() are not counted.
 */
#include "support/allocation_counter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both atomics are constant-initialised, so they are valid even for allocations made by other
// files' static initialisers.
std::atomic<int> activeCounters{0};
// Never reset. If one counter starts at 0 and a second at 3, two more allocations make them report
// 5 and 2.
std::atomic<long> allocationCount{0};

// Out of line: once inlined, GCC pairs the malloc() or free() inside with the other side and
// warns of a mismatch that is not one.
[[gnu::noinline]] void* allocate(std::size_t size) {
    if (activeCounters.load(std::memory_order_relaxed) > 0)
        allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which callers would take for a failure; operator new must give a
    // non-null pointer even for size 0.
    return std::malloc(size == 0 ? 1 : size);
}

// posix_memalign rejects alignments below the size of a pointer, so a request for 4 is raised to 8
// on a 64-bit platform, which still satisfies it.
[[gnu::noinline]] void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (activeCounters.load(std::memory_order_relaxed) > 0)
        allocationCount.fetch_add(1, std::memory_order_relaxed);
    // posix_memalign, not aligned_alloc: the size need not be a multiple of the alignment.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    void* memory = nullptr;
    if (posix_memalign(&memory, align, size == 0 ? 1 : size) != 0) return nullptr;
    return memory;
}

void* allocateOrThrow(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* memory = allocateAligned(size, alignment)) return memory;
    throw std::bad_alloc();
}

// free() takes memory from both malloc() and posix_memalign(), and accepts null, so one function
// serves plain and aligned deletes.
[[gnu::noinline]] void release(void* memory) noexcept {
    std::free(memory);
}

}  // namespace

namespace regolith {

// The baseline is read before counting is switched on, so no allocation counted because of this
// object can fall before it.
AllocationCounter::AllocationCounter() : start_(allocationCount.load()) {
    ++activeCounters;
}

AllocationCounter::~AllocationCounter() {
    --activeCounters;
}

long AllocationCounter::allocations() const {
    return allocationCount.load() - start_;
}

}  // namespace regolith

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
// The nothrow forms hand a null straight back, as an exception leaving a noexcept function would
// terminate the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
// The size is ignored here, as the alignment is below: free() needs only the pointer.
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    release(memory);
}
