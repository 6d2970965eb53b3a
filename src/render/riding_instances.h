// The standing slots that ride an anchor (StandingMeshes::anchorOf), kept by slot so that a
// frame's changes patch them. Each frame places them at their anchors: the anchor's world
// matrix times the slot's own, the product the scene works their world matrices out with, so
// they are drawn exactly where a walk of every drawable would put them, while the frame builder
// sends no more than the anchors.
#pragma once

#include "render/render_frame.h"

#include <cstdint>
#include <vector>

namespace regolith::render {

class RidingInstances {
  public:
    // Brings the kept slots up to the frame's standing meshes: every one anew when `all` (a new
    // generation, or a build not seen), else the changed ones.
    void update(const StandingMeshes& standing, bool all);
    // Appends each kept one where its anchor is this frame.
    void place(const std::vector<Mat4>& anchors, std::vector<MeshInstance>& out) const;
    std::size_t size() const { return riders_.size(); }

  private:
    struct Rider {
        std::uint32_t slot = 0;
        std::uint32_t anchor = 0;
        MeshInstance instance;  // in the anchor's frame
    };
    static constexpr std::int32_t kNone = -1;
    void remove(std::uint32_t slot);
    void insert(const StandingMeshes& standing, std::uint32_t slot);

    std::vector<Rider> riders_;
    std::vector<std::int32_t> placeOf_;  // by slot: its place in riders_, or kNone
};

}  // namespace regolith::render
