#include "platform/component_pool.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace regolith {

std::size_t nextComponentPoolId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

namespace {
// A block holds up to 16 KiB of components, and at least one: few blocks for the bricks of a
// city, little memory for a type with one component in the scene.
constexpr std::size_t kBlockBytes = 16 * 1024;
// Blocks are cut from room of up to this size: the pools of a city's bricks grow by hundreds of
// blocks in a load.
constexpr std::size_t kRoomBytes = 256 * 1024;

std::uint32_t slotsPerChunkShift(std::size_t slotSize) {
    const std::size_t slots = std::bit_floor(std::max<std::size_t>(1, kBlockBytes / slotSize));
    return static_cast<std::uint32_t>(std::countr_zero(slots));
}
}  // namespace

ComponentPool::ComponentPool(Engine& owner, const ComponentStorage& storage)
    : ComponentPoolShared{&owner, storage.steps},
      componentIn_(storage.componentIn),
      slotSize_((storage.size + storage.alignment - 1) / storage.alignment * storage.alignment),
      alignment_(std::max(storage.alignment, alignof(std::max_align_t))),
      chunkShift_(slotsPerChunkShift(slotSize_)),
      chunkMask_((std::uint32_t{1} << chunkShift_) - 1),
      room_(std::size_t{chunkMask_ + 1} * slotSize_, alignment_, kRoomBytes) {}

ComponentPool::~ComponentPool() = default;

// In an order that leaves the pool as it was if an allocation fails.
void ComponentPool::addChunk() {
    const std::uint32_t slots = chunkMask_ + 1;
    live_.resize(capacity_ + slots, 0);
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(room_.take());
    capacity_ += slots;
}

void ComponentPool::destroy(Component& component) {
    const std::uint32_t slot = component.ownerSlot_;
    live_[slot] = 0;
    LifeId* const life = &component.life_;
    const bool hadId = life->generation != 0;
    component.~Component();
    // Never referred to while alive: a Ref made late, through a pointer kept too long, must read
    // it as gone, not take a fresh id. Written after the destructor, into the freed slot: the
    // compiler may drop a destructor's stores to the object's own members as dead.
    if (!hadId) ::new (life) LifeId(kGoneLifeId);
    free_.push_back(slot);
}

}  // namespace regolith
