// Counts the heap allocations this test binary makes while an AllocationCounter is alive, on any
// thread. allocation_counter.cpp replaces every form of the global operator new and delete for
// that: replacing only some would pair one allocator's new with another's delete, which
// AddressSanitizer rightly reports.
#pragma once

namespace regolith {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter was made.
    long allocations() const;

  private:
    long start_;
};

}  // namespace regolith
