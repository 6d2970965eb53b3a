// A counting sort: one pass counts each group, a second writes every instance into its place.
#include "render/instance_batches.h"

#include "render/color_bytes.h"

#include <cmath>
#include <limits>

namespace regolith::render {

namespace {

// Numbers the groups with opaque meshes first and blended ones MeshKind::Count higher, and build()
// sorts by that number. The first pass counts, running sums turn counts into start places, and the
// second pass packs each instance into its place and widens its batch's bounds. Both passes must
// skip the same instances and group them alike, or places would overlap.
int groupOf(const MeshInstance& instance) {
    const bool blended = instance.material.color.a < 1.0f;
    return static_cast<int>(instance.mesh) + (blended ? static_cast<int>(MeshKind::Count) : 0);
}

}  // namespace

InstanceData InstanceData::pack(const Mat4& model, const Material& material) {
    InstanceData data{model};
    const Color& color = material.color;
    data.modelAndMaterial[0][3] = std::clamp(color.r, 0.0f, 1.0f);
    data.modelAndMaterial[1][3] = std::clamp(color.g, 0.0f, 1.0f);
    data.modelAndMaterial[2][3] = std::clamp(color.b, 0.0f, 1.0f);
    // Bytes 128 and 64 give 32832, and material() gets them back by dividing by 256 and taking the
    // remainder. The largest sum, 65535, is exact in a float.
    data.modelAndMaterial[3][3] =
        static_cast<float>(channelByte(color.a) * 256 + channelByte(material.emissive));
    return data;
}

Material InstanceData::material() const {
    const auto packed = static_cast<int>(modelAndMaterial[3][3]);
    return {{modelAndMaterial[0][3], modelAndMaterial[1][3], modelAndMaterial[2][3],
             static_cast<float>(packed / 256) / 255.0f},
            static_cast<float>(packed % 256) / 255.0f};
}

InstanceBounds boundsOf(const Mat4& model) {
    const Vec3 centre(model[3]);
    const Vec3 reach =
        0.5f * (glm::abs(Vec3(model[0])) + glm::abs(Vec3(model[1])) + glm::abs(Vec3(model[2])));
    return {centre - reach, centre + reach};
}

void InstanceBatches::build(const std::vector<MeshInstance>& meshes) {
    next_.fill(0);
    for (const MeshInstance& instance : meshes) {
        if (instance.mesh < MeshKind::Count) ++next_[static_cast<std::size_t>(groupOf(instance))];
    }
    groups_.clear();
    int first = 0;
    int batches = 0;
    for (std::size_t group = 0; group < next_.size(); ++group) {
        const int count = next_[group];
        if (count > 0) {
            const auto mesh = static_cast<MeshKind>(group % kMeshCount);
            groups_.push_back(
                {mesh, group >= static_cast<std::size_t>(kMeshCount), first, count, batches});
        }
        // The count is used up by now, so the slot becomes the group's write position, while
        // groupStart_ keeps the start for finding batches.
        next_[group] = first;
        groupStart_[group] = first;
        groupBatch_[group] = batches;
        first += count;
        // Rounds up: 600 instances take 3 batches, and an empty group takes none.
        batches += (count + kBatchInstances - 1) / kBatchInstances;
    }
    instances_.resize(static_cast<std::size_t>(first));
    const float far = std::numeric_limits<float>::max();
    // Inside-out boxes, so the first instance's bounds replace both corners.
    bounds_.assign(static_cast<std::size_t>(batches), {Vec3(far), Vec3(-far)});
    for (const MeshInstance& instance : meshes) {
        if (instance.mesh >= MeshKind::Count) continue;
        const int group = groupOf(instance);
        const int place = next_[group]++;
        instances_[static_cast<std::size_t>(place)] =
            InstanceData::pack(instance.model, instance.material);
        const InstanceBounds reach = boundsOf(instance.model);
        InstanceBounds& box = bounds_[static_cast<std::size_t>(
            groupBatch_[group] + (place - groupStart_[group]) / kBatchInstances)];
        box.min = glm::min(box.min, reach.min);
        box.max = glm::max(box.max, reach.max);
    }
}

}  // namespace regolith::render
