/*
 * Mirrors shown, world-anchored standing meshes into per-chunk instance arrays and one GL array
 * buffer. update() either refills everything or takes out and puts back just the changed slots,
 * then ends in upload(). insert() and remove() keep chunkOf_, places_ and each chunk's parallel
 * instances and slots in step, and leave their traces in dirtyChunks_ and relayout_, which
 * upload() reads and resets. Construction, destruction and update() make GL calls, so a context
 * must be current for them.
 */
#include "render/standing_chunks.h"

#include <cmath>
#include <limits>

namespace regolith::render {

namespace {

// The mesh kind takes the low 4 bits, the z cell bits 4 to 35 and the x cell the bits from 36 up,
// so kinds must stay below 16 to keep clear of z. floor keeps cells even across zero: x = -1 falls
// in cell -1 and x = 70 in cell 2. The cast through uint32 stops a negative z from spreading its
// sign over the x bits.
std::uint64_t chunkKey(const MeshInstance& instance) {
    const Mat4& model = instance.model;
    const auto x = static_cast<std::int32_t>(std::floor(model[3].x / StandingChunks::kChunkSize));
    const auto z = static_cast<std::int32_t>(std::floor(model[3].z / StandingChunks::kChunkSize));
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 36) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) << 4) ^
           static_cast<std::uint64_t>(instance.mesh);
}

// An inside-out box: the first min and max against it yield exactly the first instance's box.
InstanceBounds empty() {
    const float far = std::numeric_limits<float>::max();
    return {Vec3(far), Vec3(-far)};
}

}  // namespace

StandingChunks::StandingChunks(const GlApi& gl) : gl_(gl) {
    gl_.GenBuffers(1, &buffer_);
}

StandingChunks::~StandingChunks() {
    gl_.DeleteBuffers(1, &buffer_);
}

void StandingChunks::clear() {
    chunks_.clear();
    chunkOf_.clear();
    places_.clear();
    dirtyChunks_.clear();
}

void StandingChunks::update(const StandingMeshes& standing) {
    changedBoxes_.clear();
    // The changed list covers a single step, so it serves only when the build is the one right
    // after the last seen: after 7, build 8 is followed slot by slot, while 9, or 7 again,
    // refills.
    tookAll_ = standing.generation != generation_ || standing.build != build_ + 1;
    generation_ = standing.generation;
    build_ = standing.build;
    if (tookAll_) {
        clear();
        places_.resize(standing.slots.size());
        for (std::uint32_t slot = 0; slot < standing.slots.size(); ++slot)
            if (standing.shown[slot] && standing.anchorOf[slot] == StandingMeshes::kWorld)
                insert(slot, standing.slots[slot]);
        // Set here as well as in insert(), since a refill may insert nothing.
        relayout_ = true;
    } else {
        // New places start with chunk -1, which remove() reads as not kept.
        if (places_.size() < standing.slots.size()) places_.resize(standing.slots.size());
        for (std::uint32_t slot : standing.changed) {
            // Removed first even if it is shown again, as its new position may belong to another
            // chunk. This also makes a slot listed twice harmless: the second round takes out what
            // the first put in.
            remove(slot);
            if (standing.shown[slot] && standing.anchorOf[slot] == StandingMeshes::kWorld)
                insert(slot, standing.slots[slot]);
        }
    }
    upload();
}

void StandingChunks::insert(std::uint32_t slot, const MeshInstance& instance) {
    if (instance.mesh >= MeshKind::Count) return;
    // The new chunk's index is the size before it is appended. Chunks that run empty stay in place
    // until clear(), so the indices held in chunkOf_ and places_ remain valid.
    const auto [found, isNew] =
        chunkOf_.try_emplace(chunkKey(instance), static_cast<std::int32_t>(chunks_.size()));
    if (isNew) {
        chunks_.emplace_back();
        chunks_.back().mesh = instance.mesh;
        chunks_.back().bounds = empty();
    }
    Chunk& chunk = chunks_[static_cast<std::size_t>(found->second)];
    const int index = static_cast<int>(chunk.instances.size());
    chunk.instances.push_back(InstanceData::pack(instance.model, instance.material));
    chunk.slots.push_back(slot);
    const InstanceBounds box = boundsOf(instance.model);
    chunk.bounds.min = glm::min(chunk.bounds.min, box.min);
    chunk.bounds.max = glm::max(chunk.bounds.max, box.max);
    if (!tookAll_) changedBoxes_.push_back(box);
    // A new chunk has capacity 0, so its first instance asks for a new layout too.
    if (index >= chunk.capacity) relayout_ = true;
    places_[slot] = {found->second, index};
    // An empty dirty range means the chunk is not in dirtyChunks_ yet, so this test has to come
    // before markDirty().
    if (chunk.dirtyBegin == chunk.dirtyEnd) dirtyChunks_.push_back(found->second);
    markDirty(chunk, index);
}

// The chunk's last instance takes the place of the one that leaves.
void StandingChunks::remove(std::uint32_t slot) {
    Place& place = places_[slot];
    if (place.chunk < 0) return;
    Chunk& chunk = chunks_[static_cast<std::size_t>(place.chunk)];
    const auto index = static_cast<std::size_t>(place.index);
    changedBoxes_.push_back(boundsOf(chunk.instances[index].modelAndMaterial));
    // With slots 4, 7, 9, removing 4 leaves 9, 7 and the place of 9 gets index 0. If the leaving
    // slot is itself the last, it is copied onto itself and its place is reset at the end.
    const std::uint32_t lastSlot = chunk.slots.back();
    chunk.instances[index] = chunk.instances.back();
    chunk.slots[index] = lastSlot;
    places_[lastSlot].index = place.index;
    chunk.instances.pop_back();
    chunk.slots.pop_back();
    if (chunk.dirtyBegin == chunk.dirtyEnd) dirtyChunks_.push_back(place.chunk);
    markDirty(chunk, place.index);
    place = {};
}

// Keeps one half-open range per chunk, so changes at 2 and 9 give [2, 10) and the instances
// between are sent along.
void StandingChunks::markDirty(Chunk& chunk, int index) {
    if (chunk.dirtyBegin == chunk.dirtyEnd) {
        chunk.dirtyBegin = index;
        chunk.dirtyEnd = index + 1;
        return;
    }
    chunk.dirtyBegin = std::min(chunk.dirtyBegin, index);
    chunk.dirtyEnd = std::max(chunk.dirtyEnd, index + 1);
}

void StandingChunks::upload() {
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (relayout_) {
        // A quarter more room in every chunk, so that a building going up brick by brick
        // lays the buffer out again only now and then.
        int first = 0;
        for (Chunk& chunk : chunks_) {
            const int count = static_cast<int>(chunk.instances.size());
            chunk.first = first;
            // A count of 40 gets room for 40 + 10 + 16 = 66; the fixed 16 gives small and empty
            // chunks room as well.
            chunk.capacity = count + count / 4 + 16;
            first += chunk.capacity;
        }
        laidOut_.assign(static_cast<std::size_t>(first), InstanceData{Mat4(0.0f)});
        for (const Chunk& chunk : chunks_)
            std::copy(chunk.instances.begin(), chunk.instances.end(),
                      laidOut_.begin() + chunk.first);
        gl_.BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(laidOut_.size() * sizeof(InstanceData)),
                       laidOut_.data(), GL_DYNAMIC_DRAW);
        relayout_ = false;
    } else {
        for (std::int32_t index : dirtyChunks_) {
            const Chunk& chunk = chunks_[static_cast<std::size_t>(index)];
            // A removal at the end leaves the range past the last instance: with 5 left and [5, 6)
            // dirty, end becomes 5 and nothing is sent.
            const int end = std::min(chunk.dirtyEnd, static_cast<int>(chunk.instances.size()));
            if (end <= chunk.dirtyBegin) continue;  // only the last ones left
            gl_.BufferSubData(
                GL_ARRAY_BUFFER,
                static_cast<GLintptr>(static_cast<std::size_t>(chunk.first + chunk.dirtyBegin) *
                                      sizeof(InstanceData)),
                static_cast<GLsizeiptr>(static_cast<std::size_t>(end - chunk.dirtyBegin) *
                                        sizeof(InstanceData)),
                chunk.instances.data() + chunk.dirtyBegin);
        }
    }
    // Needed after a full layout too: a range left non-empty would keep its chunk from being
    // listed again.
    for (std::int32_t index : dirtyChunks_) {
        Chunk& chunk = chunks_[static_cast<std::size_t>(index)];
        chunk.dirtyBegin = chunk.dirtyEnd = 0;
    }
    dirtyChunks_.clear();
}

}  // namespace regolith::render
