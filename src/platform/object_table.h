// The objects of a scene, in blocks that never move: components, references and the schedule
// hold plain pointers to them. The objects themselves are small and packed, so that a step over
// many objects that move touches little memory; their details (names, lists, the cached world
// matrix) sit in a table beside them. A freed slot is taken by the next object added, with its
// details' strings and lists cleared but their room kept: in steady state, objects made and
// destroyed again and again (floating numbers, effects) cost no heap allocation.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/aligned_pieces.h"
#include "platform/scene_object.h"

namespace regolith {

class ObjectTable {
  public:
    ObjectTable() = default;
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // A fresh object of `scene` named `name`: identity transform, no parent, no components,
    // alive.
    SceneObject& add(Scene& scene, std::string&& name) {
        if (!free_.empty()) return reuse(scene, std::move(name));
        if (used_ % kBlockObjects == 0) addBlock();
        const std::size_t index = used_ % kBlockObjects;
        const Block& block = blocks_.back();
        // Made in place on first use: a load touches each slot once, not once to make the
        // block and again to set the object up.
        auto* object = ::new (&block.objects[index]) SceneObject;
        object->more_ = ::new (&block.details[index]) SceneObjectDetails(std::move(name));
        ++used_;
        object->more_->scene = &scene;
        return *object;
    }
    // Destroys its components and frees its slot; references to it read as empty from now on.
    void remove(SceneObject& object);

    std::size_t size() const { return used_ - free_.size(); }

  private:
    static constexpr std::size_t kBlockObjects = 256;
    // The block's details follow its objects, on a cache line of their own.
    static constexpr std::size_t kDetailsOffset =
        (sizeof(SceneObject) * kBlockObjects + alignof(SceneObjectDetails) - 1) /
        alignof(SceneObjectDetails) * alignof(SceneObjectDetails);

    static constexpr std::size_t kBlockBytes =
        kDetailsOffset + sizeof(SceneObjectDetails) * kBlockObjects;

    // Room for kBlockObjects objects and their details, one piece of room_; slots are made as
    // they are first handed out.
    struct Block {
        SceneObject* objects;
        SceneObjectDetails* details;
    };

    void addBlock();
    SceneObject& reuse(Scene& scene, std::string&& name);

    AlignedPieces room_{kBlockBytes, alignof(SceneObjectDetails), 4 * kBlockBytes};
    std::vector<Block> blocks_;
    std::vector<SceneObject*> free_;
    std::size_t used_ = 0;  // slots handed out at least once
};

}  // namespace regolith
