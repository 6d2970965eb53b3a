// A trigger volume on a scene object: a box (centre offset and edge lengths) or a sphere (centre
// offset and radius) in the object's local space, scaled and turned with it. While its object is
// active it takes part in the frame's contact step, which reports begin and end to every
// component of both objects.
#pragma once

#include "platform/component.h"
#include "platform/contact_shape.h"
#include "platform/field_codec.h"
#include "platform/math.h"

namespace regolith {

class ContactSystem;
class Registry;

class ContactVolume final : public Component {
  public:
    ~ContactVolume() override;
    void onEnable() override;
    void onDisable() override;

    ContactShape worldShape() const;
    ContactShapeKind shape() const { return shape_; }
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    float radius() const { return radius_; }

  private:
    friend class ContactSystem;
    friend void registerContacts(Registry&);

    ContactShapeKind shape_ = ContactShapeKind::Box;
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
    float radius_ = 0.5f;
    // Filed once with the contact system, then enabled and disabled with the object, so that a
    // pooled object that comes and goes reuses its broadphase entry.
    ContactSystem* system_ = nullptr;
    std::uint32_t volumeId_ = 0;
    bool filed_ = false;
    bool enabled_ = false;
    std::uint32_t seenTransform_ = 0;
    // Where the contact system keeps the world matrix its shape was last made from, once the
    // object has moved (most volumes, a quarry's bricks, never do).
    std::uint32_t worldSlot_ = kNoWorldSlot;
    static constexpr std::uint32_t kNoWorldSlot = ~std::uint32_t{0};
};

template <>
struct EnumNames<ContactShapeKind> {
    static constexpr std::array<std::pair<ContactShapeKind, const char*>, 2> names{
        {{ContactShapeKind::Box, "Box"}, {ContactShapeKind::Sphere, "Sphere"}}};
};

void registerContacts(Registry& registry);

}  // namespace regolith
