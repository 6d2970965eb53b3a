// Sorts a frame's mesh instances into one group per (mesh, opaque or blended), packed into a
// single array of per-instance data, so that each group is one instanced draw call. Each run of
// up to kBatchInstances instances of a group keeps its world bounds, so that a view can skip the
// runs it cannot see (instances of one building were made together and lie together).
// Colour and emissive travel per instance: bricks of every colour share one group. They ride
// in the model matrix's last row, which an affine transform leaves at (0 0 0 1), so that an
// instance costs the GPU no more than its matrix.
#pragma once

#include "render/render_frame.h"

#include <array>
#include <vector>

namespace regolith::render {

// The model matrix with row 3 holding (red, green, blue, alpha * 256 + emissive), alpha and
// emissive in 255ths; the vertex shader reads them and puts back (0 0 0 1).
struct InstanceData {
    Mat4 modelAndMaterial;

    static InstanceData pack(const Mat4& model, const Material& material);
    Material material() const;
};

struct InstanceGroup {
    MeshKind mesh = MeshKind::Box;
    bool blended = false;
    int first = 0;  // into InstanceBatches::instances()
    int count = 0;
    int firstBatch = 0;  // into InstanceBatches::batchBounds(), one per kBatchInstances
};

// World-space box around every unit mesh of a run of instances.
struct InstanceBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
};

// Every unit mesh fits in the cube of side 1 around its origin: its world box reaches half the
// absolute sum of each row of the model's rotation and scale.
InstanceBounds boundsOf(const Mat4& model);

class InstanceBatches {
  public:
    static constexpr int kBatchInstances = 256;

    // Keeps submission order within a group; opaque groups come before blended ones.
    void build(const std::vector<MeshInstance>& meshes);

    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<InstanceGroup>& groups() const { return groups_; }
    const std::vector<InstanceBounds>& batchBounds() const { return bounds_; }

  private:
    static constexpr int kMeshCount = static_cast<int>(MeshKind::Count);
    std::vector<InstanceData> instances_;
    std::vector<InstanceGroup> groups_;
    std::vector<InstanceBounds> bounds_;
    std::array<int, kMeshCount * 2> next_{};
    std::array<int, kMeshCount * 2> groupStart_{};
    std::array<int, kMeshCount * 2> groupBatch_{};
};

}  // namespace regolith::render
