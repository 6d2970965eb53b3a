// The contact broadphase's uniform grid: cell coordinates packed into one 63-bit key, linear
// probing in a power-of-two table kept at most half full (an emptied cell's slot is closed by
// shifting back the entries probed past it), swap-removal inside a cell: the cell's last id, in its
// newest chunk, fills the gap.
#include "platform/contact_grid.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace regolith {
namespace {

// Turns world-space bounds into inclusive cell ranges and keeps a chain of id chunks for each
// occupied cell. A lookup goes from coordinates to a packed key, from the key to a slot, from the
// slot to an index into cells_, and from the cell to its newest chunk and the older ones behind
// it. insert makes cells and chunks on demand; erase hands emptied ones to spareCells_ and the
// free chunk chain, which later inserts draw on first. An id must be erased with the range it was
// inserted with, since the grid does not remember where it filed it.
constexpr int kCoordinateBits = 21;
constexpr int kCoordinateLimit = (1 << (kCoordinateBits - 1)) - 1;
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};  // keys use 63 bits, never all ones
constexpr int kInitialSlotBits = 10;

}  // namespace

std::uint64_t ContactGrid::CellRange::count() const {
    // Widened before the arithmetic, as the product of three clamped sizes (up to 2097151 each)
    // needs 63 bits. The default range, 0 to -1, has size 0 and counts no cells.
    const glm::i64vec3 size = glm::i64vec3{max} - glm::i64vec3{min} + std::int64_t{1};
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return 0;
    return static_cast<std::uint64_t>(size.x * size.y * size.z);
}

ContactGrid::ContactGrid(float cellSize) : inverseCellSize_(1.0f / cellSize) {
    // The last test catches a positive size too small to invert: 1e-39 passes the first two, but
    // its inverse overflows to infinity.
    if (!(cellSize > 0) || !std::isfinite(cellSize) || !std::isfinite(inverseCellSize_))
        throw std::invalid_argument("contact cell size " + std::to_string(cellSize) +
                                    " is not a positive finite number: pass about the size of "
                                    "a typical volume in world units, e.g. 2");
    slotKeys_.assign(std::size_t{1} << kInitialSlotBits, kEmptySlot);
    slotCells_.assign(slotKeys_.size(), 0);
    tableShift_ = 64 - kInitialSlotBits;
}

int ContactGrid::coordinateOf(float position) const {
    // Rounds down, not toward zero: with cells of 2, position -0.5 falls in cell -1 and 0.5 in
    // cell 0. Clamping comes before the cast, which is undefined for a float outside int's range.
    const float cell = std::floor(position * inverseCellSize_);
    if (!(cell >= -kCoordinateLimit)) return -kCoordinateLimit;  // NaN lands here too
    if (cell > kCoordinateLimit) return kCoordinateLimit;
    return static_cast<int>(cell);
}

ContactGrid::CellRange ContactGrid::cellsOf(const ContactBounds& bounds) const {
    return {{coordinateOf(bounds.min.x), coordinateOf(bounds.min.y), coordinateOf(bounds.min.z)},
            {coordinateOf(bounds.max.x), coordinateOf(bounds.max.y), coordinateOf(bounds.max.z)}};
}

// coordinateOf(x) is floor(x * inverseCellSize_) unless clamped, and a range's ends lie within
// the clamps: p >= min and p < max + 1 put floor(p) in [min, max], exactly; NaN fails both.
bool ContactGrid::holds(const CellRange& range, const ContactBounds& bounds) const {
    const Vec3 low = bounds.min * inverseCellSize_, high = bounds.max * inverseCellSize_;
    // One past the last cell, because max is inclusive: with cells of 2 and a range ending at cell
    // 1, a high end of 3.9 scales to 1.95 and fits, while 4.0 scales to 2 and does not.
    const glm::vec3 first{range.min}, pastLast{range.max + 1};
    return low.x >= first.x && low.y >= first.y && low.z >= first.z && high.x < pastLast.x &&
           high.y < pastLast.y && high.z < pastLast.z;
}

std::uint64_t ContactGrid::keyOf(int x, int y, int z) {
    // Shifts -1048575..1048575 to 1..2097151, so a clamped coordinate is never negative and fits
    // its 21 bits without spilling into the next field.
    auto field = [](int c) { return static_cast<std::uint64_t>(c + kCoordinateLimit + 1); };
    return field(x) | field(y) << kCoordinateBits | field(z) << (2 * kCoordinateBits);
}

std::size_t ContactGrid::slotOf(std::uint64_t key) const {
    // The product's top bits pick the slot, 10 of them for 1024 slots, so tableShift_ must always
    // match the table size.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
}

std::int64_t ContactGrid::find(std::uint64_t key) const {
    const std::size_t mask = slotKeys_.size() - 1;
    // Ends even for a missing key, because a table at most half full always has an empty slot to
    // stop at.
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
        if (slotKeys_[slot] == key) return slotCells_[slot];
        if (slotKeys_[slot] == kEmptySlot) return -1;
    }
}

ContactGrid::Cell& ContactGrid::cellAt(int x, int y, int z) {
    const std::uint64_t key = keyOf(x, y, z);
    const std::int64_t existing = find(key);
    if (existing >= 0) return cells_[static_cast<std::size_t>(existing)];
    const std::size_t inUse = cells_.size() - spareCells_.size();
    // Grows before the slot is chosen, since growing changes every home slot. With 1024 slots the
    // 512th cell still fits and the 513th doubles the table.
    if (2 * (inUse + 1) > slotKeys_.size()) growTable();
    const std::size_t mask = slotKeys_.size() - 1;
    std::size_t slot = slotOf(key);
    while (slotKeys_[slot] != kEmptySlot) slot = (slot + 1) & mask;
    slotKeys_[slot] = key;
    if (spareCells_.empty()) {
        if (cells_.size() >= kNoChunk) throw std::length_error("the contact grid is full");
        slotCells_[slot] = static_cast<std::uint32_t>(cells_.size());
        return cells_.emplace_back();
    }
    // A spare cell needs no reset: erase left it with count 0 and newest at kNoChunk, like a new
    // one.
    slotCells_[slot] = spareCells_.back();
    spareCells_.pop_back();
    return cells_[slotCells_[slot]];
}

void ContactGrid::removeCell(std::uint64_t key) {
    const std::size_t mask = slotKeys_.size() - 1;
    // The key must be in the table: this walk does not stop at an empty slot.
    std::size_t hole = slotOf(key);
    while (slotKeys_[hole] != key) hole = (hole + 1) & mask;
    spareCells_.push_back(slotCells_[hole]);
    // Linear probing finds a key by walking from its home slot to the first empty one, so every
    // entry after the hole whose home is not strictly between the hole and it moves into the hole.
    for (std::size_t next = (hole + 1) & mask; slotKeys_[next] != kEmptySlot;
         next = (next + 1) & mask) {
        const std::size_t home = slotOf(slotKeys_[next]);
        // The second form handles a walk that wraps past the table's end. With the hole at 5 and
        // an entry at 7, home 6 or 7 stays put, while home 5 moves, as its walk would stop at the
        // hole.
        const bool homeBetween =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (homeBetween) continue;
        slotKeys_[hole] = slotKeys_[next];
        slotCells_[hole] = slotCells_[next];
        hole = next;
    }
    slotKeys_[hole] = kEmptySlot;
}

void ContactGrid::growTable() {
    const std::vector<std::uint64_t> oldKeys = std::move(slotKeys_);
    const std::vector<std::uint32_t> oldCells = std::move(slotCells_);
    slotKeys_.assign(oldKeys.size() * 2, kEmptySlot);
    slotCells_.assign(oldKeys.size() * 2, 0);
    // Must precede the slotOf calls below, so that they use one more bit for the doubled table.
    // Cells stay where they are; only their slots change.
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
    // Makes a search's remembered empty cells stale, as they hold only for the version they were
    // seen at.
    ++version_;
    for (int z = range.min.z; z <= range.max.z; ++z)
        for (int y = range.min.y; y <= range.max.y; ++y)
            for (int x = range.min.x; x <= range.max.x; ++x) {
                Cell& cell = cellAt(x, y, z);
                // True for a new cell and for one whose newest chunk is full: the 8th id finds
                // count 7 and opens a second chunk.
                if (cell.count % kChunkIds == 0) {
                    std::uint32_t chunk = freeChunks_;
                    if (chunk == kNoChunk) {
                        if (chunks_.size() >= kNoChunk)
                            throw std::length_error("the contact grid is full");
                        chunk = static_cast<std::uint32_t>(chunks_.size());
                        chunks_.emplace_back();
                    } else {
                        // Taken off the free chain before older is overwritten below to link the
                        // chunk into the cell.
                        freeChunks_ = chunks_[chunk].older;
                    }
                    chunks_[chunk].older = cell.newest;
                    cell.newest = chunk;
                }
                chunks_[cell.newest].ids[cell.count % kChunkIds] = id;
                ++cell.count;
            }
}

void ContactGrid::erase(std::uint32_t id, const CellRange& range) {
    ++version_;
    for (int z = range.min.z; z <= range.max.z; ++z)
        for (int y = range.min.y; y <= range.max.y; ++y)
            for (int x = range.min.x; x <= range.max.x; ++x) {
                const std::uint64_t key = keyOf(x, y, z);
                const std::int64_t found = find(key);
                if (found < 0) continue;
                Cell& cell = cells_[static_cast<std::size_t>(found)];
                std::uint32_t* place = nullptr;
                // Ids in the newest chunk, 1 to 7: a count of 7 gives 7 and 8 gives 1, where a
                // plain remainder would give 0 for a full chunk. Older chunks are full.
                std::uint32_t inChunk = (cell.count - 1) % kChunkIds + 1;
                for (std::uint32_t chunk = cell.newest; chunk != kNoChunk && !place;
                     chunk = chunks_[chunk].older, inChunk = kChunkIds)
                    for (std::uint32_t i = 0; i < inChunk; ++i)
                        if (chunks_[chunk].ids[i] == id) {
                            place = &chunks_[chunk].ids[i];
                            break;
                        }
                if (!place) continue;
                // Lowered first, so that count % kChunkIds is the index of the last id: with 8 ids
                // it becomes 7, index 0 of the newest chunk. If the erased id is itself the last,
                // it is copied onto itself.
                --cell.count;
                *place = chunks_[cell.newest].ids[cell.count % kChunkIds];
                // The newest chunk has just lost its only id. For a cell's last chunk, older is
                // kNoChunk, which leaves the cell ready for reuse.
                if (cell.count % kChunkIds == 0) {
                    const std::uint32_t emptied = cell.newest;
                    cell.newest = chunks_[emptied].older;
                    chunks_[emptied].older = freeChunks_;
                    freeChunks_ = emptied;
                }
                if (cell.count == 0) removeCell(key);
            }
}

}  // namespace regolith
