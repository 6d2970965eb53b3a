// The procedural unit meshes as plain vertex and index lists, built on the CPU once at start.
// Triangles wind counter-clockwise seen from outside (cross(b - a, c - a) points outward).
#pragma once

#include "render/render_frame.h"

#include <cstdint>
#include <vector>

namespace regolith::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
};

// Cylinders and spheres are smooth-shaded around, with this many segments.
inline constexpr int kRoundSegments = 24;

MeshGeometry buildMeshGeometry(MeshKind kind);

}  // namespace regolith::render
