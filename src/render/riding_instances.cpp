/*
 * Keeps a dense list of the shown standing meshes that ride on an anchor, so that placing them
 * each frame need not walk every slot. update() brings the list in line with the standing meshes,
 * and place() then multiplies each rider by its anchor's current matrix and appends the result. A
 * table from slot to list position lets a rider be found and removed without a search.
 */
#include "render/riding_instances.h"

namespace regolith::render {

void RidingInstances::update(const StandingMeshes& standing, bool all) {
    if (all) {
        riders_.clear();
        placeOf_.assign(standing.slots.size(), kNone);
        for (std::uint32_t slot = 0; slot < standing.slots.size(); ++slot) insert(standing, slot);
        return;
    }
    if (placeOf_.size() < standing.slots.size()) placeOf_.resize(standing.slots.size(), kNone);
    for (std::uint32_t slot : standing.changed) {
        // Removing first makes a slot listed twice harmless, and a hidden slot simply is not
        // inserted again.
        remove(slot);
        insert(standing, slot);
    }
}

void RidingInstances::place(const std::vector<Mat4>& anchors,
                            std::vector<MeshInstance>& out) const {
    for (const Rider& rider : riders_)
        out.push_back({rider.instance.mesh, rider.instance.material,
                       anchors[rider.anchor] * rider.instance.model});
}

// The last one takes the place of the one that leaves.
void RidingInstances::remove(std::uint32_t slot) {
    const std::int32_t at = placeOf_[slot];
    if (at == kNone) return;
    // With riders for slots 4, 7 and 9, removing 4 moves 9 to position 0. When the leaving rider
    // is itself the last, the line after this records its old position, so the slot's own entry
    // must be cleared at the end.
    riders_[static_cast<std::size_t>(at)] = riders_.back();
    placeOf_[riders_.back().slot] = at;
    riders_.pop_back();
    placeOf_[slot] = kNone;
}

void RidingInstances::insert(const StandingMeshes& standing, std::uint32_t slot) {
    const std::uint32_t anchor = standing.anchorOf[slot];
    if (!standing.shown[slot] || anchor == StandingMeshes::kWorld) return;
    placeOf_[slot] = static_cast<std::int32_t>(riders_.size());
    riders_.push_back({slot, anchor, standing.slots[slot]});
}

}  // namespace regolith::render
