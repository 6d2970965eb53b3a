// The contact broadphase's spatial index (private to it): a uniform grid of cubic cells, found
// through an open-addressing hash of their coordinates, each holding the ids of the volumes
// whose bounds reach into it. A cell, once made, is kept even when empty, so that volumes moving
// among cells that exist already cost no allocation.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/contact_bounds.h"

namespace regolith {

class ContactGrid {
  public:
    struct CellRange {  // inclusive cell coordinates
        glm::ivec3 min{0};
        glm::ivec3 max{-1};

        std::uint64_t count() const;
        bool operator==(const CellRange&) const = default;
    };

    // Throws std::invalid_argument unless cellSize is positive and finite.
    explicit ContactGrid(float cellSize);

    // Coordinates beyond about a million cells from the origin are clamped to the border cells,
    // which keeps far-off (but finite) volumes correct, if slow.
    CellRange cellsOf(const ContactBounds& bounds) const;
    void insert(std::uint32_t id, const CellRange& range);
    void erase(std::uint32_t id, const CellRange& range);

    // Calls visit(id) for every id in every existing cell of range; an id that spans several of
    // those cells is visited once per cell.
    template <typename Visit>
    void forEachIn(const CellRange& range, Visit&& visit) const {
        for (int z = range.min.z; z <= range.max.z; ++z)
            for (int y = range.min.y; y <= range.max.y; ++y)
                for (int x = range.min.x; x <= range.max.x; ++x) {
                    const std::int64_t cell = find(keyOf(x, y, z));
                    if (cell < 0) continue;
                    for (std::uint32_t id : cells_[static_cast<std::size_t>(cell)]) visit(id);
                }
    }

  private:
    static std::uint64_t keyOf(int x, int y, int z);
    std::size_t slotOf(std::uint64_t key) const;
    std::int64_t find(std::uint64_t key) const;               // -1 when the cell does not exist
    std::vector<std::uint32_t>& cellAt(int x, int y, int z);  // made when missing
    void growTable();
    int coordinateOf(float position) const;

    float inverseCellSize_;
    int tableShift_;                        // 64 minus log2 of the table size
    std::vector<std::uint64_t> slotKeys_;   // a cell key, or kEmptySlot
    std::vector<std::uint32_t> slotCells_;  // index into cells_
    std::vector<std::vector<std::uint32_t>> cells_;
};

}  // namespace regolith
