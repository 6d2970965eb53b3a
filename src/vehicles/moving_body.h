// A scene object that its own step moves every frame (a truck's body, a flying brick), read and
// set in world space. Its results are SceneObject's own, bit for bit (the game plays the same),
// but what they take from the parent (its world matrix and rotation, and their inverses) is worked
// out once for as long as the parent stays where it is, not in every call: SceneObject::setPosition
// inverts the parent's matrix each time, and a truck sets its position every frame. The position
// is read from the parent's matrix and the local position, so that reading it between two sets
// does not bring the object's own world matrix up to date for nothing. A set to the value the
// object already has leaves it untouched: it is not listed as moved for the contacts or redrawn.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/scene_object.h"

namespace regolith {

class MovingBody {
  public:
    // What a body takes from its parent, kept by whoever moves the body from one frame to the
    // next (one per body). The parent's transform version tells when it is out of date.
    class ParentCache {
      private:
        friend class MovingBody;

        void refresh(const SceneObject& parent, std::uint32_t version);

        const SceneObject* parent_ = nullptr;  // compared only, never followed
        std::uint32_t version_ = 0;
        Mat4 world_{1.0f};
        Mat4 inverseWorld_{1.0f};
        Quat rotation_{1, 0, 0, 0};
        Quat inverseRotation_{1, 0, 0, 0};
        // The last position worked out, and the local position it came from: a truck reads its
        // position again after the drive, for the turn.
        Vec3 local_{0, 0, 0};
        Vec3 position_{0, 0, 0};
        bool positionKnown_ = false;
    };

    // A view for one step of the body's mover: the parent is looked at once, here, so nothing
    // may move the parent while the view is in use. Inline: made in every step of every truck.
    MovingBody(SceneObject& object, ParentCache& cache) : object_(object), frame_(nullptr) {
        const SceneObject* parent = object.parent();
        if (!parent) return;
        // A slot's version only grows, even when a new object takes the slot: a parent and
        // version seen before mean the same matrix.
        const std::uint32_t version = parent->transformVersion();
        if (parent != cache.parent_ || version != cache.version_) cache.refresh(*parent, version);
        frame_ = &cache;
    }

    SceneObject& object() const { return object_; }
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);

  private:
    SceneObject& object_;
    ParentCache* frame_;  // null for an object without a parent
};

}  // namespace regolith
