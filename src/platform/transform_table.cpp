/*
 * Hands out row slots, freed ones first, and computes world matrices only when they are asked for.
 */
#include "platform/transform_table.h"

namespace regolith {

std::uint32_t TransformTable::add() {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // True when all blocks are full: at used_ 1024 a second block is added, and slot 1024 is
        // its row 0.
        if (used_ % kChunkRows == 0)
            chunks_.push_back(std::make_unique<TransformRow[]>(kChunkRows));
        slot = used_++;
    }
    // A reused slot still holds its former object's transform and parent.
    row(slot) = TransformRow{};
    return slot;
}

void TransformTable::remove(std::uint32_t slot) {
    free_.push_back(slot);
}

const Mat4& TransformTable::world(std::uint32_t slot) {
    TransformRow& entry = row(slot);
    if (entry.worldDirty) {
        Mat4 local = trs(entry.position, entry.rotation, entry.scale);
        // The recursion refreshes outdated ancestors first. Only this row's own flag is tested, so
        // a change to a parent must also mark its descendants dirty.
        entry.world = entry.parent == TransformRow::kNoParent ? local : world(entry.parent) * local;
        entry.worldDirty = false;
    }
    return entry.world;
}

}  // namespace regolith
