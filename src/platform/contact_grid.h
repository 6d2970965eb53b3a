// The contact broadphase's spatial index (private to it): a uniform grid of cubic cells, found
// through an open-addressing hash of their coordinates, each holding the ids of the volumes
// whose bounds reach into it. A cell's ids live in fixed-size chunks drawn from one pool, and a
// cell that empties leaves the table with its chunks back in the pool: volumes that keep moving
// into new places (bricks flying to ever new spots of the buildings) cost no allocation once the
// pool has held as many ids at once.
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
    // Whether cellsOf(bounds) lies within range: cheaper than working the cells out.
    bool holds(const CellRange& range, const ContactBounds& bounds) const;
    // Moves on at every insert and erase, from 1.
    std::uint64_t version() const { return version_; }
    void insert(std::uint32_t id, const CellRange& range);
    void erase(std::uint32_t id, const CellRange& range);

    // Calls visit(id) for every id in every existing cell of range, in no particular order; an
    // id that spans several of those cells is visited once per cell.
    template <typename Visit>
    void forEachIn(const CellRange& range, Visit&& visit) const {
        for (int z = range.min.z; z <= range.max.z; ++z)
            for (int y = range.min.y; y <= range.max.y; ++y)
                for (int x = range.min.x; x <= range.max.x; ++x) {
                    const std::int64_t found = find(keyOf(x, y, z));
                    if (found < 0) continue;
                    const Cell& cell = cells_[static_cast<std::size_t>(found)];
                    std::uint32_t inChunk = (cell.count - 1) % kChunkIds + 1;
                    for (std::uint32_t chunk = cell.newest; chunk != kNoChunk;
                         chunk = chunks_[chunk].older, inChunk = kChunkIds)
                        for (std::uint32_t i = 0; i < inChunk; ++i) visit(chunks_[chunk].ids[i]);
                }
    }

  private:
    static constexpr std::uint32_t kChunkIds = 7;  // a chunk is 32 bytes
    static constexpr std::uint32_t kNoChunk = ~std::uint32_t{0};

    // Only the newest chunk of a cell is partly filled; a cell in the table has an id.
    struct Cell {
        std::uint32_t newest = kNoChunk;
        std::uint32_t count = 0;
    };
    struct Chunk {
        std::uint32_t ids[kChunkIds];
        std::uint32_t older;  // the next chunk of its cell, or the next free one
    };

    static std::uint64_t keyOf(int x, int y, int z);
    std::size_t slotOf(std::uint64_t key) const;
    std::int64_t find(std::uint64_t key) const;  // -1 when the cell does not exist
    Cell& cellAt(int x, int y, int z);           // made when missing
    void removeCell(std::uint64_t key);          // an emptied one
    void growTable();
    int coordinateOf(float position) const;

    float inverseCellSize_;
    int tableShift_;                        // 64 minus log2 of the table size
    std::vector<std::uint64_t> slotKeys_;   // a cell key, or kEmptySlot
    std::vector<std::uint32_t> slotCells_;  // index into cells_
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> spareCells_;  // indices into cells_ of emptied cells
    std::vector<Chunk> chunks_;
    std::uint32_t freeChunks_ = kNoChunk;
    std::uint64_t version_ = 1;
};

}  // namespace regolith
