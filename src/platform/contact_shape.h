// A trigger volume in world space, an oriented box or a sphere, and the exact overlap tests
// between two of them. Touching counts as overlapping (boxes within about 1e-5 of their size
// count as touching); a shape holding any non-finite number overlaps nothing, so a volume whose
// object flew off to infinity simply stops making contacts.
#pragma once

#include <cstdint>

#include <glm/mat3x3.hpp>

#include "platform/contact_bounds.h"
#include "platform/math.h"

namespace regolith {

enum class ContactShapeKind : std::uint8_t { Box, Sphere };

struct ContactShape {
    ContactShapeKind kind = ContactShapeKind::Sphere;
    Vec3 centre{0, 0, 0};
    Quat rotation{1, 0, 0, 0};  // boxes only; spheres keep identity
    Vec3 halfExtents{0, 0, 0};  // boxes only, along the box's own axes
    float radius = 0;           // spheres only

    // Negative sizes are taken by their magnitude; the rotation is normalised.
    static ContactShape box(Vec3 worldCentre, Quat worldRotation, Vec3 halfExtents);
    static ContactShape sphere(Vec3 worldCentre, float radius);

    // The engine's view of an object's local volume: localCentre is an offset in the object's
    // local space; for a box localSize holds the full edge lengths, for a sphere localSize.x is
    // the radius. The volume is scaled and turned with objectWorld. A box under non-uniform
    // scale stays a box with scaled half extents (a sheared parent is not followed exactly);
    // a sphere grows with the largest absolute axis scale.
    static ContactShape fromLocal(ContactShapeKind kind, Vec3 localCentre, Vec3 localSize,
                                  const Mat4& objectWorld);

    bool isFinite() const;
    // An axis-aligned box that contains the shape with a small margin, so that every pair
    // overlaps() accepts also has overlapping bounds despite rounding.
    ContactBounds bounds() const;
    ContactBounds bounds(const glm::mat3& axes) const;  // with its axesOf() at hand
};

bool overlaps(const ContactShape& a, const ContactShape& b);

// A box's axes (the columns of its rotation), for testing one shape against many.
glm::mat3 axesOf(const ContactShape& shape);
// overlaps() for two finite shapes, with their axesOf() at hand.
bool finiteShapesOverlap(const ContactShape& a, const glm::mat3& axesA, const ContactShape& b,
                         const glm::mat3& axesB);

}  // namespace regolith
