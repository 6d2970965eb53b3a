// Oriented boxes and spheres in world space and their exact overlap tests: the separating axis
// test for two boxes, the closest point of the box for a sphere and a box.
#include "platform/contact_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace regolith {
namespace {

// Added to every |cos| between the two boxes' axes. When edges are (nearly) parallel their cross
// product is (nearly) zero and the test on that axis compares rounding noise with zero; the
// slack keeps such an axis from separating boxes that overlap.
constexpr float kParallelSlack = 1e-5f;
// Relative margin of bounds(); well above kParallelSlack so that the bounds always admit what
// the exact tests admit.
constexpr float kBoundsMargin = 1e-3f;
constexpr float kDegenerateAxisSquared = 1e-24f;

float largest(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

// glm::dot's order of operations, on plain arrays: glm reaches a vector's components by index
// through a switch, which cost this test more than its arithmetic.
float dot3(const float* p, const float* q) {
    return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
}

// axesOf() gives the identity, exactly, for this rotation; four comparisons tell it, where the
// matrix takes nine.
bool unturned(const ContactShape& box) {
    const Quat& r = box.rotation;
    return r.w == 1.0f && r.x == 0.0f && r.y == 0.0f && r.z == 0.0f;
}

// Half extents for which B's centre inside A proves the overlap below: zero, or far from both
// the subnormal numbers and overflow.
bool sureExtent(float halfExtent) {
    return halfExtent == 0 || (halfExtent >= 1e-30f && halfExtent <= 1e30f);
}

// The separating axis test's quantities: the half extents, the centre offset in A's frame and
// the cosines between the two boxes' axes. Each axis is a member template, so that the indices are
// constants and the arrays can live in registers.
struct BoxPair {
    const float *ea, *eb;  // the half extents
    float t[3];
    float cosines[3][3];  // cosines[i][j]: A's axis i against B's axis j
    float slackCosines[3][3];

    template <int I>
    bool faceOfASeparates() const {
        const float reachB =
            eb[0] * slackCosines[I][0] + eb[1] * slackCosines[I][1] + eb[2] * slackCosines[I][2];
        return std::abs(t[I]) > ea[I] + reachB;
    }
    template <int J>
    bool faceOfBSeparates() const {
        const float reachA =
            ea[0] * slackCosines[0][J] + ea[1] * slackCosines[1][J] + ea[2] * slackCosines[2][J];
        const float distance = t[0] * cosines[0][J] + t[1] * cosines[1][J] + t[2] * cosines[2][J];
        return std::abs(distance) > reachA + eb[J];
    }
    template <int I, int J>  // A's edge I crossed with B's edge J
    bool edgesSeparate() const {
        constexpr int i1 = (I + 1) % 3, i2 = (I + 2) % 3, j1 = (J + 1) % 3, j2 = (J + 2) % 3;
        const float reachA = ea[i1] * slackCosines[i2][J] + ea[i2] * slackCosines[i1][J];
        const float reachB = eb[j1] * slackCosines[I][j2] + eb[j2] * slackCosines[I][j1];
        const float distance = t[i2] * cosines[i1][J] - t[i1] * cosines[i2][J];
        return std::abs(distance) > reachA + reachB;
    }
};

// Which test tells a pair apart does not matter, only whether one does, so the order is free.
// With an unturned box the cosines are the other box's axis components, and the offset in its
// frame the offset itself: a dot product with 1, 0, 0 gives exactly that, but for the sign of a
// zero, which no comparison below can see (every sum it could change is zero, and taken |x|).
bool boxesOverlap(const ContactShape& a, const glm::mat3& axesA, const ContactShape& b,
                  const glm::mat3& axesB) {
    BoxPair pair;
    pair.ea = glm::value_ptr(a.halfExtents);
    pair.eb = glm::value_ptr(b.halfExtents);
    const Vec3 centreOffset = b.centre - a.centre;
    const float* offset = glm::value_ptr(centreOffset);
    // The columns, one after the other: a box's axis i is unitA + 3 * i.
    const float* unitA = glm::value_ptr(axesA);
    const float* unitB = glm::value_ptr(axesB);
    const bool unturnedA = unturned(a), unturnedB = unturned(b);

    // B's centre inside A: no axis below can separate them. |t[i]| <= ea[i] bounds every
    // distance by the same terms as the reach it is compared with, but for the slack, which is
    // 1e-5 of A's extents against a rounding error under 1e-6 of them. The offset is worked out
    // along A's axes only as far as it stays inside: a pair far apart pays one dot product.
    int offsetsKnown = 0;
    auto workOutOffset = [&](int i) {
        pair.t[i] = unturnedA ? offset[i] : dot3(offset, unitA + 3 * i);
        offsetsKnown = i + 1;
        return std::abs(pair.t[i]) <= pair.ea[i] && sureExtent(pair.ea[i]);
    };
    if (workOutOffset(0) && workOutOffset(1) && workOutOffset(2)) return true;

    // A's face normals, each after the row of cosines it needs: most pairs whose bounds meet are
    // told apart by one of them, before the rest is computed.
    auto rowOfCosines = [&](int i) {
        if (i >= offsetsKnown) workOutOffset(i);
        if (unturnedB) {
            for (int j = 0; j < 3; ++j) pair.cosines[i][j] = unitA[3 * i + j];
        } else if (unturnedA) {
            for (int j = 0; j < 3; ++j) pair.cosines[i][j] = unitB[3 * j + i];
        } else {
            for (int j = 0; j < 3; ++j) pair.cosines[i][j] = dot3(unitA + 3 * i, unitB + 3 * j);
        }
        for (int j = 0; j < 3; ++j)
            pair.slackCosines[i][j] = std::abs(pair.cosines[i][j]) + kParallelSlack;
    };
    rowOfCosines(0);
    if (pair.faceOfASeparates<0>()) return false;
    rowOfCosines(1);
    if (pair.faceOfASeparates<1>()) return false;
    rowOfCosines(2);
    if (pair.faceOfASeparates<2>()) return false;
    if (pair.faceOfBSeparates<0>() || pair.faceOfBSeparates<1>() || pair.faceOfBSeparates<2>())
        return false;
    return !(
        pair.edgesSeparate<0, 0>() || pair.edgesSeparate<0, 1>() || pair.edgesSeparate<0, 2>() ||
        pair.edgesSeparate<1, 0>() || pair.edgesSeparate<1, 1>() || pair.edgesSeparate<1, 2>() ||
        pair.edgesSeparate<2, 0>() || pair.edgesSeparate<2, 1>() || pair.edgesSeparate<2, 2>());
}

bool sphereOverlapsBox(const ContactShape& sphere, const ContactShape& box) {
    Vec3 local = glm::inverse(box.rotation) * (sphere.centre - box.centre);
    Vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    Vec3 gap = local - closest;
    return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

bool spheresOverlap(const ContactShape& a, const ContactShape& b) {
    Vec3 offset = b.centre - a.centre;
    float reach = a.radius + b.radius;
    return glm::dot(offset, offset) <= reach * reach;
}

// The rotation part of a world matrix whose columns may be scaled, mirrored or one of them
// collapsed to zero; a mirror is dropped, which a box, being symmetric, does not notice.
Quat rotationOf(const Mat4& world) {
    Vec3 x{world[0]}, y{world[1]};
    const Vec3 z{world[2]};
    if (glm::dot(x, x) < kDegenerateAxisSquared) x = glm::cross(y, z);
    if (glm::dot(y, y) < kDegenerateAxisSquared) y = glm::cross(z, x);
    x = glm::normalize(x);
    y = glm::normalize(y - glm::dot(y, x) * x);
    Quat rotation = glm::quat_cast(glm::mat3{x, y, glm::cross(x, y)});
    bool finite =
        std::isfinite(rotation.w) && regolith::isFinite(Vec3{rotation.x, rotation.y, rotation.z});
    return finite ? rotation : Quat{1, 0, 0, 0};  // two axes collapsed: no orientation left
}

}  // namespace

ContactShape ContactShape::box(Vec3 worldCentre, Quat worldRotation, Vec3 halfExtents) {
    ContactShape shape;
    shape.kind = ContactShapeKind::Box;
    shape.centre = worldCentre;
    shape.rotation = glm::normalize(worldRotation);
    shape.halfExtents = glm::abs(halfExtents);
    return shape;
}

ContactShape ContactShape::sphere(Vec3 worldCentre, float radius) {
    ContactShape shape;
    shape.kind = ContactShapeKind::Sphere;
    shape.centre = worldCentre;
    shape.radius = std::abs(radius);
    return shape;
}

ContactShape ContactShape::fromLocal(ContactShapeKind kind, Vec3 localCentre, Vec3 localSize,
                                     const Mat4& objectWorld) {
    const Vec3 centre{objectWorld * glm::vec4{localCentre, 1}};
    const Vec3 scale{glm::length(Vec3{objectWorld[0]}), glm::length(Vec3{objectWorld[1]}),
                     glm::length(Vec3{objectWorld[2]})};
    if (kind == ContactShapeKind::Sphere) return sphere(centre, localSize.x * largest(scale));
    return box(centre, rotationOf(objectWorld), 0.5f * localSize * scale);
}

bool ContactShape::isFinite() const {
    return regolith::isFinite(centre) && regolith::isFinite(halfExtents) && std::isfinite(radius) &&
           std::isfinite(rotation.w) &&
           regolith::isFinite(Vec3{rotation.x, rotation.y, rotation.z});
}

ContactBounds ContactShape::bounds() const {
    return bounds(kind == ContactShapeKind::Box ? axesOf(*this) : glm::mat3(1.0f));
}

ContactBounds ContactShape::bounds(const glm::mat3& axes) const {
    Vec3 reach{radius};
    if (kind == ContactShapeKind::Box) {
        reach = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                glm::abs(axes[2]) * halfExtents.z;
    }
    reach += kBoundsMargin * (largest(reach) + largest(glm::abs(centre)));
    return {centre - reach, centre + reach};
}

// Most boxes (a quarry's bricks, a building's) stand unturned, and a search works out the axes of
// every candidate it tests: the identity is what the cast gives for them, exactly.
glm::mat3 axesOf(const ContactShape& shape) {
    const Quat& r = shape.rotation;
    if (r.w == 1.0f && r.x == 0.0f && r.y == 0.0f && r.z == 0.0f) return glm::mat3(1.0f);
    return glm::mat3_cast(shape.rotation);
}

bool finiteShapesOverlap(const ContactShape& a, const glm::mat3& axesA, const ContactShape& b,
                         const glm::mat3& axesB) {
    const bool aBox = a.kind == ContactShapeKind::Box;
    const bool bBox = b.kind == ContactShapeKind::Box;
    if (aBox && bBox) return boxesOverlap(a, axesA, b, axesB);
    if (aBox) return sphereOverlapsBox(b, a);
    if (bBox) return sphereOverlapsBox(a, b);
    return spheresOverlap(a, b);
}

bool overlaps(const ContactShape& a, const ContactShape& b) {
    if (!a.isFinite() || !b.isFinite()) return false;
    return finiteShapesOverlap(a, axesOf(a), b, axesOf(b));
}

}  // namespace regolith
