#include "platform/component_pool.h"

#include <algorithm>
#include <atomic>

namespace regolith {

std::size_t nextComponentPoolId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

namespace {
// A block holds about 16 KiB of components, and at least one: few blocks for the bricks of a
// city, little memory for a type with one component in the scene.
constexpr std::size_t kBlockBytes = 16 * 1024;
}  // namespace

ComponentPool::ComponentPool(Engine& owner, const ComponentStorage& storage)
    : ComponentPoolShared{&owner, storage.steps},
      slotSize_((storage.size + storage.alignment - 1) / storage.alignment * storage.alignment),
      alignment_(std::max(storage.alignment, alignof(std::max_align_t))),
      slotsPerChunk_(
          static_cast<std::uint32_t>(std::max<std::size_t>(1, kBlockBytes / slotSize_))) {}

ComponentPool::~ComponentPool() = default;

std::uint32_t ComponentPool::takeSlot() {
    if (!free_.empty()) {
        const std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (used_ % slotsPerChunk_ == 0) {
        auto* bytes = static_cast<std::byte*>(
            ::operator new[](slotsPerChunk_* slotSize_, std::align_val_t(alignment_)));
        chunks_.emplace_back(bytes, FreeBytes{alignment_});
        live_.resize(live_.size() + slotsPerChunk_, 0);
    }
    return used_++;
}

void ComponentPool::destroy(Component& component) {
    const std::uint32_t slot = component.ownerSlot_;
    live_[slot] = 0;
    component.~Component();
    free_.push_back(slot);
}

}  // namespace regolith
