// Each expression below is the one SceneObject's accessor evaluates, in the same order, so that
// the results match to the bit (tests/vehicles/moving_body_test.cpp holds them to it).
#include "vehicles/moving_body.h"

#include <cstring>

namespace regolith {
namespace {

// Bit for bit, not ==: a -0 set over a 0 is a change (the world matrix would differ), and a NaN
// set over the same NaN is none.
template <class Value>
bool sameBits(const Value& a, const Value& b) {
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

}  // namespace

void MovingBody::ParentCache::refresh(const SceneObject& parent, std::uint32_t version) {
    parent_ = &parent;
    version_ = version;
    world_ = parent.worldMatrix();
    inverseWorld_ = glm::inverse(world_);
    rotation_ = parent.rotation();
    inverseRotation_ = glm::inverse(rotation_);
    positionKnown_ = false;
}

// Column 3 of parent world * trs(local position, ...), as SceneObject::worldMatrix multiplies it
// (the local matrix's column 3 is the position and 1).
Vec3 MovingBody::position() const {
    const Vec3 local = object_.localPosition();
    if (!frame_) return local;
    if (frame_->positionKnown_ && sameBits(local, frame_->local_)) return frame_->position_;
    const Mat4& world = frame_->world_;
    frame_->local_ = local;
    frame_->position_ =
        Vec3(world[0] * local.x + world[1] * local.y + world[2] * local.z + world[3] * 1.0f);
    frame_->positionKnown_ = true;
    return frame_->position_;
}

Quat MovingBody::rotation() const {
    return frame_ ? frame_->rotation_ * object_.localRotation() : object_.localRotation();
}

void MovingBody::setPosition(Vec3 position) {
    const Vec3 local = frame_ ? Vec3(frame_->inverseWorld_ * glm::vec4(position, 1.0f)) : position;
    if (!sameBits(local, object_.localPosition())) object_.setLocalPosition(local);
}

void MovingBody::setRotation(Quat rotation) {
    const Quat local = frame_ ? frame_->inverseRotation_ * rotation : rotation;
    if (!sameBits(local, object_.localRotation())) object_.setLocalRotation(local);
}

}  // namespace regolith
