// Raw room on the heap at a given alignment, freed with it: the blocks that component pools and
// the object table make their slots in.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace regolith {

struct FreeAlignedBytes {
    std::size_t alignment;
    void operator()(std::byte* bytes) const {
        ::operator delete[](bytes, std::align_val_t(alignment));
    }
};

using AlignedBytes = std::unique_ptr<std::byte[], FreeAlignedBytes>;

inline AlignedBytes makeAlignedBytes(std::size_t size, std::size_t alignment) {
    return AlignedBytes(
        static_cast<std::byte*>(::operator new[](size, std::align_val_t(alignment))),
        FreeAlignedBytes{alignment});
}

}  // namespace regolith
