// A counting sort: one pass counts each group, a second writes every instance into its place.
#include "render/instance_batches.h"

#include "render/color_bytes.h"

namespace regolith::render {

namespace {

int groupOf(const MeshInstance& instance) {
    const bool blended = instance.material.color.a < 1.0f;
    return static_cast<int>(instance.mesh) + (blended ? static_cast<int>(MeshKind::Count) : 0);
}

}  // namespace

void InstanceBatches::build(const std::vector<MeshInstance>& meshes) {
    next_.fill(0);
    for (const MeshInstance& instance : meshes) {
        if (instance.mesh < MeshKind::Count) ++next_[static_cast<std::size_t>(groupOf(instance))];
    }
    groups_.clear();
    int first = 0;
    for (std::size_t group = 0; group < next_.size(); ++group) {
        const int count = next_[group];
        if (count > 0) {
            const auto mesh = static_cast<MeshKind>(group % kMeshCount);
            groups_.push_back({mesh, group >= static_cast<std::size_t>(kMeshCount), first, count});
        }
        next_[group] = first;
        first += count;
    }
    instances_.resize(static_cast<std::size_t>(first));
    for (const MeshInstance& instance : meshes) {
        if (instance.mesh >= MeshKind::Count) continue;
        InstanceData& data = instances_[static_cast<std::size_t>(next_[groupOf(instance)]++)];
        data.model = instance.model;
        data.color = colorBytes(instance.material.color);
        data.emissive = instance.material.emissive;
    }
}

}  // namespace regolith::render
