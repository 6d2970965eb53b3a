// Heap allocations made by this benchmark binary so far, on any thread: allocation_count.cpp
// replaces the global operator new (and its delete) to count them.
#pragma once

#include <cstddef>

namespace regolith {

std::size_t allocationsSoFar();

}  // namespace regolith
