// Draws one procedural unit mesh with its object's world matrix (scale sets the size). Models are
// composites: child objects each with a MeshRenderer. Listens to nothing; raises nothing.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/math.h"

namespace regolith {

// The renderer's unit meshes, in the renderer's order: Box 1x1x1 centred; Plane 1x1 in XZ facing
// +Y; Cylinder diameter 1, height 1 along Y; Wedge a box footprint ramping up toward +Z; Sphere
// diameter 1.
enum class MeshKind : std::uint8_t { Box, Plane, Cylinder, Wedge, Sphere };

template <>
struct EnumNames<MeshKind> {
    static constexpr std::array<std::pair<MeshKind, const char*>, 5> names{{
        {MeshKind::Box, "Box"},
        {MeshKind::Plane, "Plane"},
        {MeshKind::Cylinder, "Cylinder"},
        {MeshKind::Wedge, "Wedge"},
        {MeshKind::Sphere, "Sphere"},
    }};
};

class MeshRenderer : public Component {
  public:
    MeshKind mesh = MeshKind::Box;
    Color color{1, 1, 1, 1};  // alpha below 1 draws blended
    float emissive = 0;       // 0 lit by the scene .. 1 shows its colour whatever the light
};

}  // namespace regolith
