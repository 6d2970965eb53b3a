// A hint that memory about to be written for the first time be given in 2 MB pages: the kernel's
// work for each fresh 4 kB page (a fault, a zeroed page, its accounting) costs a scene load as
// much as a good part of the building itself, and in large pages it is done a five-hundredth as
// often. The price is the unwritten rest of the last large page, resident all the same.
#pragma once

#include <cstddef>

namespace regolith {

// Only the whole large pages inside [memory, memory + bytes) are marked; where the system has no
// such hint, nothing happens.
void preferLargePages(void* memory, std::size_t bytes);

}  // namespace regolith
