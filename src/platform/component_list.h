// An object's components, in the order they were added (their pools own them). Up to three are
// kept in place: nearly every object of a scene has one to three, and a list of its own on the
// heap for each was most of a scene load's allocations. The list keeps its room when cleared, so
// the next object in a freed slot adds its components without allocating.
#pragma once

#include <cstddef>
#include <cstdint>

namespace regolith {

class Component;

class ComponentList {
  public:
    ComponentList() = default;
    ~ComponentList();
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    Component* const* data() const { return onHeap() ? heap_ : inPlace_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Component* operator[](std::size_t index) const { return data()[index]; }
    Component* const* begin() const { return data(); }
    Component* const* end() const { return data() + size_; }

    // Room for at least `count`; growing at least doubles it, so adding one at a time is linear.
    void reserve(std::size_t count) {
        if (count > capacity_) grow(count);
    }
    void push_back(Component* component) {
        if (size_ == capacity_) reserve(size_ + std::size_t{1});
        (onHeap() ? heap_ : inPlace_)[size_++] = component;
    }
    void clear() { size_ = 0; }

  private:
    static constexpr std::uint32_t kInPlace = 3;

    bool onHeap() const { return capacity_ > kInPlace; }
    void grow(std::size_t count);

    union {
        Component* inPlace_[kInPlace] = {};
        Component** heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInPlace;
};

}  // namespace regolith
