// Box, plane, cylinder, wedge and sphere, each unit-sized and centred so that scale sets size.
// Faces are emitted with their normal and wound to face along it.
#include "render/mesh_geometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <stdexcept>

namespace regolith::render {

namespace {

// Builds vertex and index lists for the unit meshes. Each shape function fills its own
// MeshBuilder, either face by face or with vertices first and triangles by index after, and take()
// moves the result out, so it is the last call on a builder. triangle() reads positions and
// normals back from the stored vertices, so corners must be added before the triangles that use
// them. Indices are 16 bits wide, which limits a mesh to 65536 vertices.
class MeshBuilder {
  public:
    // Normals may come in at any length except zero, which has no direction to normalise.
    std::uint16_t vertex(Vec3 position, Vec3 normal) {
        geometry_.vertices.push_back({position, glm::normalize(normal)});
        return static_cast<std::uint16_t>(geometry_.vertices.size() - 1);
    }

    // Winds the triangle so that it faces along its vertices' normals.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = geometry_.vertices;
        const Vec3 facing =
            glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The cross product points to the side from which a, b, c run anticlockwise; if that
        // opposes the summed normals, swapping two corners flips it. The first three corners of
        // plane() give (0, -1, 0) against a normal of (0, 1, 0), so they are swapped.
        if (glm::dot(facing, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
        geometry_.indices.insert(geometry_.indices.end(), {a, b, c});
    }

    // A flat polygon (3 or 4 corners in order around its edge) facing along normal.
    void face(std::initializer_list<Vec3> corners, Vec3 normal) {
        std::uint16_t first = 0;
        int count = 0;
        for (Vec3 corner : corners) {
            // Faces never share vertices, since each needs its own flat normal for a sharp edge:
            // box() ends with 6 * 4 = 24.
            const std::uint16_t index = vertex(corner, normal);
            if (count == 0) first = index;
            // A fan from the first corner: four corners give triangles 0, 1, 2 and 0, 2, 3. This
            // needs a convex outline and consecutive indices.
            if (count >= 2) triangle(first, static_cast<std::uint16_t>(index - 1), index);
            ++count;
        }
    }

    MeshGeometry take() { return std::move(geometry_); }

  private:
    MeshGeometry geometry_;
};

MeshGeometry box() {
    MeshBuilder builder;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 normal{0}, u{0}, v{0};
            normal[axis] = side;
            // u and v are half edges along the other two axes: for axis 1 the normal is along y, u
            // along z and v along x.
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 centre = normal * 0.5f;
            builder.face({centre - u - v, centre + u - v, centre + u + v, centre - u + v}, normal);
        }
    }
    return builder.take();
}

MeshGeometry plane() {
    MeshBuilder builder;
    builder.face({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                 {0, 1, 0});
    return builder.take();
}

MeshGeometry wedge() {
    const float h = 0.5f;
    MeshBuilder builder;
    builder.face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    builder.face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
    // The slope rises along (0, 1, 1), and (0, 1, -1) is perpendicular to it, pointing up and out.
    builder.face({{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, -1});
    builder.face({{h, -h, -h}, {h, -h, h}, {h, h, h}}, {1, 0, 0});
    builder.face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, {-1, 0, 0});
    return builder.take();
}

Vec3 aroundY(int segment, float radius, float y) {
    const float angle = glm::two_pi<float>() * static_cast<float>(segment) / kRoundSegments;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

MeshGeometry cylinder() {
    MeshBuilder builder;
    // Side: one column of two vertices per segment edge, the seam column doubled.
    for (int segment = 0; segment <= kRoundSegments; ++segment) {
        const Vec3 bottom = aroundY(segment, 0.5f, -0.5f);
        const Vec3 outward{bottom.x, 0, bottom.z};
        builder.vertex(bottom, outward);
        builder.vertex({bottom.x, 0.5f, bottom.z}, outward);
    }
    for (int segment = 0; segment < kRoundSegments; ++segment) {
        // Vertices alternate bottom and top, so segment 3 uses 6 and 7 with 8 and 9 from the next
        // column. The extra column spares the last segment a wrap to index 0.
        const auto base = static_cast<std::uint16_t>(segment * 2);
        builder.triangle(base, base + 1, base + 2);
        builder.triangle(base + 1, base + 3, base + 2);
    }
    // The caps need rim vertices of their own, because the side's vertices have normals pointing
    // outwards.
    for (float y : {-0.5f, 0.5f}) {
        const Vec3 normal{0, y, 0};
        const std::uint16_t centre = builder.vertex({0, y, 0}, normal);
        for (int segment = 0; segment < kRoundSegments; ++segment)
            builder.vertex(aroundY(segment, 0.5f, y), normal);
        for (int segment = 0; segment < kRoundSegments; ++segment) {
            // The cap's rim has no doubled vertex, so the last segment wraps back to the first.
            const auto next = (segment + 1) % kRoundSegments;
            builder.triangle(centre, static_cast<std::uint16_t>(centre + 1 + segment),
                             static_cast<std::uint16_t>(centre + 1 + next));
        }
    }
    return builder.take();
}

MeshGeometry sphere() {
    const int rings = kRoundSegments / 2 + 4;
    MeshBuilder builder;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / rings;
        for (int segment = 0; segment <= kRoundSegments; ++segment) {
            // Sine and cosine of the same angle make this a unit vector: it serves as the normal,
            // and half of it as the position on a sphere of diameter 1.
            const Vec3 around = aroundY(segment, std::sin(polar), std::cos(polar));
            builder.vertex(around * 0.5f, around);
        }
    }
    // Each ring holds one vertex more than it has segments, so b is the vertex directly below a on
    // the next ring.
    const int columns = kRoundSegments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < kRoundSegments; ++segment) {
            const auto a = static_cast<std::uint16_t>(ring * columns + segment);
            const auto b = static_cast<std::uint16_t>(a + columns);
            // At the poles a whole ring falls on one point, so one triangle of each quad there
            // would have no area and is left out.
            if (ring > 0) builder.triangle(a, b, a + 1);
            if (ring < rings - 1) builder.triangle(a + 1, b, b + 1);
        }
    }
    return builder.take();
}

}  // namespace

MeshGeometry buildMeshGeometry(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return box();
        case MeshKind::Plane:
            return plane();
        case MeshKind::Cylinder:
            return cylinder();
        case MeshKind::Wedge:
            return wedge();
        case MeshKind::Sphere:
            return sphere();
        case MeshKind::Count:
            break;
    }
    // Reached for Count, and for any value outside the enum that was cast to MeshKind.
    throw std::invalid_argument("buildMeshGeometry: MeshKind::Count names no mesh");
}

}  // namespace regolith::render
