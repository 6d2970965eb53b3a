// The contact broadphase's uniform grid: cell coordinates packed into one 63-bit key, linear
// probing in a power-of-two table kept at most half full, swap-removal inside a cell.
#include "platform/contact_grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace regolith {
namespace {

constexpr int kCoordinateBits = 21;
constexpr int kCoordinateLimit = (1 << (kCoordinateBits - 1)) - 1;
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};  // keys use 63 bits, never all ones
constexpr int kInitialSlotBits = 10;

}  // namespace

std::uint64_t ContactGrid::CellRange::count() const {
    const glm::i64vec3 size = glm::i64vec3{max} - glm::i64vec3{min} + std::int64_t{1};
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return 0;
    return static_cast<std::uint64_t>(size.x * size.y * size.z);
}

ContactGrid::ContactGrid(float cellSize) : inverseCellSize_(1.0f / cellSize) {
    if (!(cellSize > 0) || !std::isfinite(cellSize) || !std::isfinite(inverseCellSize_))
        throw std::invalid_argument("contact cell size " + std::to_string(cellSize) +
                                    " is not a positive finite number: pass about the size of "
                                    "a typical volume in world units, e.g. 2");
    slotKeys_.assign(std::size_t{1} << kInitialSlotBits, kEmptySlot);
    slotCells_.assign(slotKeys_.size(), 0);
    tableShift_ = 64 - kInitialSlotBits;
}

int ContactGrid::coordinateOf(float position) const {
    const float cell = std::floor(position * inverseCellSize_);
    if (!(cell >= -kCoordinateLimit)) return -kCoordinateLimit;  // NaN lands here too
    if (cell > kCoordinateLimit) return kCoordinateLimit;
    return static_cast<int>(cell);
}

ContactGrid::CellRange ContactGrid::cellsOf(const ContactBounds& bounds) const {
    return {{coordinateOf(bounds.min.x), coordinateOf(bounds.min.y), coordinateOf(bounds.min.z)},
            {coordinateOf(bounds.max.x), coordinateOf(bounds.max.y), coordinateOf(bounds.max.z)}};
}

std::uint64_t ContactGrid::keyOf(int x, int y, int z) {
    auto field = [](int c) { return static_cast<std::uint64_t>(c + kCoordinateLimit + 1); };
    return field(x) | field(y) << kCoordinateBits | field(z) << (2 * kCoordinateBits);
}

std::size_t ContactGrid::slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
}

std::int64_t ContactGrid::find(std::uint64_t key) const {
    const std::size_t mask = slotKeys_.size() - 1;
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
        if (slotKeys_[slot] == key) return slotCells_[slot];
        if (slotKeys_[slot] == kEmptySlot) return -1;
    }
}

std::vector<std::uint32_t>& ContactGrid::cellAt(int x, int y, int z) {
    const std::uint64_t key = keyOf(x, y, z);
    const std::int64_t existing = find(key);
    if (existing >= 0) return cells_[static_cast<std::size_t>(existing)];
    if (2 * (cells_.size() + 1) > slotKeys_.size()) growTable();
    const std::size_t mask = slotKeys_.size() - 1;
    std::size_t slot = slotOf(key);
    while (slotKeys_[slot] != kEmptySlot) slot = (slot + 1) & mask;
    slotKeys_[slot] = key;
    slotCells_[slot] = static_cast<std::uint32_t>(cells_.size());
    return cells_.emplace_back();
}

void ContactGrid::growTable() {
    const std::vector<std::uint64_t> oldKeys = std::move(slotKeys_);
    const std::vector<std::uint32_t> oldCells = std::move(slotCells_);
    slotKeys_.assign(oldKeys.size() * 2, kEmptySlot);
    slotCells_.assign(oldKeys.size() * 2, 0);
    --tableShift_;
    const std::size_t mask = slotKeys_.size() - 1;
    for (std::size_t old = 0; old < oldKeys.size(); ++old) {
        if (oldKeys[old] == kEmptySlot) continue;
        std::size_t slot = slotOf(oldKeys[old]);
        while (slotKeys_[slot] != kEmptySlot) slot = (slot + 1) & mask;
        slotKeys_[slot] = oldKeys[old];
        slotCells_[slot] = oldCells[old];
    }
}

void ContactGrid::insert(std::uint32_t id, const CellRange& range) {
    for (int z = range.min.z; z <= range.max.z; ++z)
        for (int y = range.min.y; y <= range.max.y; ++y)
            for (int x = range.min.x; x <= range.max.x; ++x) cellAt(x, y, z).push_back(id);
}

void ContactGrid::erase(std::uint32_t id, const CellRange& range) {
    for (int z = range.min.z; z <= range.max.z; ++z)
        for (int y = range.min.y; y <= range.max.y; ++y)
            for (int x = range.min.x; x <= range.max.x; ++x) {
                std::vector<std::uint32_t>& members = cellAt(x, y, z);
                auto found = std::find(members.begin(), members.end(), id);
                if (found == members.end()) continue;
                *found = members.back();
                members.pop_back();
            }
}

}  // namespace regolith
