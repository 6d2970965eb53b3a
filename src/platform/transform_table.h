// The transforms of a scene's objects, one row per object slot, in blocks that never move: an
// object keeps a pointer to its row, and the steps that read many transforms (drawing, contacts)
// walk dense rows instead of objects. A freed slot is reused by the next object created.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace regolith {

struct TransformRow {
    static constexpr std::uint32_t kNoParent = ~std::uint32_t{0};

    // What a moving object writes every frame comes first, in one cache line.
    Vec3 position{0, 0, 0};
    std::uint32_t version = 0;  // grows whenever the world transform may have changed
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::uint32_t parent = kNoParent;  // the parent's slot
    bool worldDirty = true;            // the cached world matrix is out of date
    Mat4 world{1};
};

class TransformTable {
  public:
    TransformTable() = default;
    TransformTable(const TransformTable&) = delete;
    TransformTable& operator=(const TransformTable&) = delete;

    std::uint32_t add();  // a fresh row: identity, no parent
    void remove(std::uint32_t slot);
    TransformRow& row(std::uint32_t slot) { return chunks_[slot / kChunkRows][slot % kChunkRows]; }
    const TransformRow& row(std::uint32_t slot) const {
        return chunks_[slot / kChunkRows][slot % kChunkRows];
    }
    // Object to world, from the parent chain; cached until the row or a parent changes.
    const Mat4& world(std::uint32_t slot);

    std::size_t rowCount() const { return used_ - free_.size(); }

  private:
    static constexpr std::uint32_t kChunkRows = 1024;

    std::vector<std::unique_ptr<TransformRow[]>> chunks_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;  // slots handed out at least once
};

}  // namespace regolith
