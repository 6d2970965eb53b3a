// The standing meshes on the GPU: kept in one instance buffer, grouped by mesh kind in square
// chunks of the ground, so that a chunk outside the view is skipped whole and a brick dug or
// placed rewrites a few instances, not the buffer. Each chunk has room to grow; one that
// outgrows it has the buffer laid out anew, with room again.
// Slots that ride an anchor (StandingMeshes::anchorOf) are not kept here: they move with it.
#pragma once

#include "render/gl_api.h"
#include "render/instance_batches.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace regolith::render {

class StandingChunks {
  public:
    static constexpr float kChunkSize = 32;  // world units along x and z

    struct Chunk {
        MeshKind mesh = MeshKind::Box;
        int first = 0;  // into the instance buffer, in instances
        int capacity = 0;
        InstanceBounds bounds;  // grows as instances come; one that leaves keeps it
        std::vector<InstanceData> instances;
        std::vector<std::uint32_t> slots;  // the standing slot of each instance
        int dirtyBegin = 0, dirtyEnd = 0;  // the instances to upload
    };

    explicit StandingChunks(const GlApi& gl);
    ~StandingChunks();
    StandingChunks(const StandingChunks&) = delete;
    StandingChunks& operator=(const StandingChunks&) = delete;

    // Brings the kept instances up to the frame's standing meshes and uploads what changed.
    void update(const StandingMeshes& standing);

    const std::vector<Chunk>& chunks() const { return chunks_; }
    GLuint buffer() const { return buffer_; }
    // Whether the last update took every instance anew (a new layout of the slots, or a build
    // it did not see), and otherwise the world boxes of what it changed, where it was and where
    // it is now.
    bool tookAll() const { return tookAll_; }
    const std::vector<InstanceBounds>& changedBoxes() const { return changedBoxes_; }

  private:
    struct Place {
        std::int32_t chunk = -1;
        std::int32_t index = 0;
    };
    void clear();
    void insert(std::uint32_t slot, const MeshInstance& instance);
    void remove(std::uint32_t slot);
    static void markDirty(Chunk& chunk, int index);
    void upload();

    const GlApi& gl_;
    GLuint buffer_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t build_ = 0;
    std::vector<Chunk> chunks_;
    std::unordered_map<std::uint64_t, std::int32_t> chunkOf_;  // by chunk cell and mesh
    std::vector<Place> places_;                                // by standing slot
    std::vector<std::int32_t> dirtyChunks_;
    std::vector<InstanceBounds> changedBoxes_;
    std::vector<InstanceData> laidOut_;  // the whole buffer, when laid out anew
    bool relayout_ = false;
    bool tookAll_ = false;
};

}  // namespace regolith::render
