// Components of one C++ type in one scene, in blocks that never move: references, event
// subscriptions and the step schedule keep plain pointers to them. A destroyed component's slot
// is taken by the next one made (its liveness generation is bumped, so old handles read empty).
// Walking a pool visits its live components in slot order, densely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/aligned_pieces.h"
#include "platform/component.h"
#include "platform/component_steps.h"

namespace regolith {

class ComponentPool;

// How to store components of one C++ type: its pool, the slot size and, for a default-
// constructible type, how to make one in a slot.
struct ComponentStorage {
    std::size_t poolId;
    std::size_t size;
    std::size_t alignment;
    Component* (*makeDefault)(ComponentPool&);
    const ComponentSteps* steps;
    // The component in a live slot: its Component part need not start the slot.
    Component* (*componentIn)(void* slot);
};

std::size_t nextComponentPoolId();

template <class T>
std::size_t componentPoolId() {
    static const std::size_t id = nextComponentPoolId();
    return id;
}

class ComponentPool : public ComponentPoolShared {
  public:
    ComponentPool(Engine& owner, const ComponentStorage& storage);
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    template <class T, class... Args>
    T& make(Args&&... args) {
        const std::uint32_t slot = takeSlot();
        T* made;
        try {
            made = ::new (address(slot)) T(std::forward<Args>(args)...);
        } catch (...) {
            free_.push_back(slot);
            throw;
        }
        Component& base = *made;
        base.pool_ = this;
        base.ownerSlot_ = slot;
        live_[slot] = 1;
        return *made;
    }
    void destroy(Component& component);

    std::uint32_t slotCount() const { return used_; }
    bool live(std::uint32_t slot) const { return live_[slot] != 0; }
    void* address(std::uint32_t slot) const {
        return chunks_[slot >> chunkShift_] + (slot & chunkMask_) * slotSize_;
    }
    Component& component(std::uint32_t slot) const { return *componentIn_(address(slot)); }

  private:
    std::uint32_t takeSlot() {
        if (!free_.empty()) {
            const std::uint32_t slot = free_.back();
            free_.pop_back();
            return slot;
        }
        if (used_ == capacity_) addChunk();
        return used_++;
    }
    void addChunk();

    Component* (*componentIn_)(void* slot);
    std::size_t slotSize_;
    std::size_t alignment_;
    // Slots per chunk are a power of two, so that finding a slot's address takes no division.
    std::uint32_t chunkShift_;
    std::uint32_t chunkMask_;
    std::uint32_t capacity_ = 0;  // slots in the chunks so far
    AlignedPieces room_;          // where chunks are cut from
    std::vector<std::byte*> chunks_;
    std::vector<std::uint8_t> live_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;  // slots handed out at least once
};

template <class T>
const ComponentStorage& storageOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentStorage storage{
        componentPoolId<T>(),
        sizeof(T),
        alignof(T),
        [] {
            if constexpr (std::is_default_constructible_v<T>) {
                return +[](ComponentPool& pool) -> Component* { return &pool.make<T>(); };
            } else {
                return static_cast<Component* (*)(ComponentPool&)>(nullptr);
            }
        }(),
        stepsOf<T>(),
        [](void* slot) -> Component* { return std::launder(static_cast<T*>(slot)); }};
    return storage;
}

// The live components of one pool, as T, in slot order.
template <class T>
class PoolView {
  public:
    class iterator {
      public:
        iterator(const ComponentPool* pool, std::uint32_t slot) : pool_(pool), slot_(slot) {
            skipFree();
        }
        T& operator*() const { return *std::launder(static_cast<T*>(pool_->address(slot_))); }
        T* operator->() const { return &**this; }
        iterator& operator++() {
            ++slot_;
            skipFree();
            return *this;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.slot_ == b.slot_; }

      private:
        void skipFree() {
            while (pool_ && slot_ < pool_->slotCount() && !pool_->live(slot_)) ++slot_;
        }
        const ComponentPool* pool_;
        std::uint32_t slot_;
    };

    explicit PoolView(const ComponentPool* pool) : pool_(pool) {}
    iterator begin() const { return iterator(pool_, 0); }
    iterator end() const { return iterator(pool_, pool_ ? pool_->slotCount() : 0); }
    bool empty() const { return begin() == end(); }

  private:
    const ComponentPool* pool_;
};

}  // namespace regolith
