// The unit meshes: inside the unit cube, closed where they should be, wound and lit outward.
#include "render/mesh_geometry.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace regolith::render {
namespace {

struct MeshCase {
    MeshKind kind;
    const char* name;
    Vec3 low, high;  // the bounds the mesh must fill exactly
    int triangles;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

// Every TEST_P below runs once for each case in the list further down, so a new mesh kind needs
// only a new entry there.
class MeshGeometryTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshGeometryTest, FillsItsUnitBoundsExactly) {
    const MeshGeometry mesh = buildMeshGeometry(GetParam().kind);
    // The bounds start inside out, so the first vertex replaces both of them.
    Vec3 low(1e9f), high(-1e9f);
    for (const MeshVertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Comparing both ends of each axis catches a mesh that is too small as well as one that
        // sticks out.
        EXPECT_NEAR(low[axis], GetParam().low[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(high[axis], GetParam().high[axis], 1e-3f) << "axis " << axis;
    }
    EXPECT_EQ(static_cast<int>(mesh.indices.size()) / 3, GetParam().triangles);
}

TEST_P(MeshGeometryTest, TrianglesFaceOutwardAlongTheirNormals) {
    const MeshGeometry mesh = buildMeshGeometry(GetParam().kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // The average of the vertices lies inside a convex shape, which gives a point that every outer
    // face must look away from.
    Vec3 inside(0);
    for (const MeshVertex& vertex : mesh.vertices) inside += vertex.position;
    inside /= static_cast<float>(mesh.vertices.size());
    inside.y -= 1e-3f;  // a point just under the plane, which has no inside
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        // The cross product follows the order of the indices, so its direction gives the winding.
        // Its length is twice the area, and near 0 the triangle has collapsed to a line or point.
        const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(facing), 1e-6f) << "degenerate triangle " << i / 3;
        const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
        // A positive product means that the face looks away from the inside. For the plane, with
        // the point just below it, that means facing up.
        EXPECT_GT(glm::dot(facing, centre - inside), 0) << "triangle " << i / 3 << " faces in";
        for (const MeshVertex* vertex : {&a, &b, &c}) {
            EXPECT_NEAR(glm::length(vertex->normal), 1, 1e-4f);
            // Normals need only lie on the facing side, not match the face exactly, since those on
            // a rounded mesh may follow the curve.
            EXPECT_GT(glm::dot(vertex->normal, facing), 0) << "triangle " << i / 3;
        }
    }
}

constexpr int kRound = kRoundSegments;

// Box has two triangles on each of 6 faces. Wedge has two on each of its three rectangles and one
// on each of its two ends, so 8. The sphere's count is two per segment in each of kRound / 2 + 4
// bands, less one per segment at either pole; 16 segments, for example, would give 2 * 16 * 12 -
// 32 = 352.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MeshGeometryTest,
    ::testing::Values(MeshCase{MeshKind::Box, "Box", Vec3(-0.5f), Vec3(0.5f), 12},
                      MeshCase{MeshKind::Plane, "Plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 2},
                      MeshCase{MeshKind::Cylinder, "Cylinder", Vec3(-0.5f), Vec3(0.5f), kRound * 4},
                      MeshCase{MeshKind::Wedge, "Wedge", Vec3(-0.5f), Vec3(0.5f), 8},
                      MeshCase{MeshKind::Sphere, "Sphere", Vec3(-0.5f), Vec3(0.5f),
                               2 * kRound*(kRound / 2 + 4) - 2 * kRound}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MeshGeometry, WedgeRisesTowardPlusZ) {
    const MeshGeometry wedge = buildMeshGeometry(MeshKind::Wedge);
    for (const MeshVertex& vertex : wedge.vertices) {
        // Everything above the middle must lie on the far edge at z 0.5, so the slope can only
        // climb that way. Code that places ramps by yaw relies on this direction.
        if (vertex.position.y > 0) {
            EXPECT_FLOAT_EQ(vertex.position.z, 0.5f);
        }
    }
}

}  // namespace
}  // namespace regolith::render
