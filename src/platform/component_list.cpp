/*
 * Moves a component list's pointers into larger heap arrays and frees those arrays.
 */
#include "platform/component_list.h"

#include <algorithm>

namespace regolith {

static_assert(sizeof(ComponentList) == 3 * sizeof(Component*) + 2 * sizeof(std::uint32_t),
              "three in place, the heap's pointer sharing their room");

ComponentList::~ComponentList() {
    if (onHeap()) delete[] heap_;
}

void ComponentList::grow(std::size_t count) {
    // Adding a fourth component asks for 4 and gets max(4, 2 * 3) = 6.
    const std::size_t room = std::max<std::size_t>(count, 2 * std::size_t{capacity_});
    auto* grown = new Component*[room];
    std::copy_n(data(), size_, grown);
    if (onHeap()) delete[] heap_;
    // Overwrites the storage of inPlace_, so the copy must come first.
    heap_ = grown;
    capacity_ = static_cast<std::uint32_t>(room);
}

}  // namespace regolith
