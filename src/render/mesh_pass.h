// Draws the frame's mesh instances: the unit meshes live in one vertex and index buffer, the
// standing instances in chunks of a buffer kept from frame to frame (StandingChunks), the
// frame's own instances in one instance buffer uploaded once for all cameras; each chunk and
// each (mesh, opaque or blended) group of the frame's is one instanced draw with per-vertex
// lighting and fog. The opaque instances also cast the sun's shadow: drawn depth-only into the
// shadow map first, then every lit mesh looks its fragments up in it. The standing casters have
// a shadow map of their own, drawn again only where they change (or all of it when the sun's
// view moves); a frame with moving casters copies it and adds them. Standing slots that ride
// an anchor are kept here and placed at their anchors each frame, then drawn and cast with the
// frame's own instances. On a rasteriser on the CPU the instances are drawn in plain draws of
// numbered mesh copies instead (FetchedInstances).
#pragma once

#include "render/camera_uniforms.h"
#include "render/instance_batches.h"
#include "render/riding_instances.h"
#include "render/shader_program.h"
#include "render/shadow_map.h"
#include "render/standing_chunks.h"

#include <array>
#include <memory>

namespace regolith::render {

class FetchedInstances;

class MeshPass {
  public:
    // fetchInstances: no instanced draws (render/fetched_instances.h), for CPU rasterisers.
    explicit MeshPass(const GlApi& gl, bool fetchInstances = false);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void prepare(const RenderFrame& frame);
    // Fills the shadow map for this camera's view (or turns shadows off for its meshes when the
    // frame has them off or the view is an eye-level one). Leaves the shadow map's framebuffer
    // bound: rebind before drawing.
    void castShadows(const CameraView& camera, const RenderFrame& frame, DrawStats& stats);
    void drawOpaque(const CameraState& camera, const RenderFrame& frame, DrawStats& stats);
    // Blended instances test depth but do not write it, so that what is behind shows through.
    void drawBlended(const CameraState& camera, const RenderFrame& frame, DrawStats& stats);

  private:
    struct MeshRange {
        int firstIndex = 0;
        int indexCount = 0;
    };
    // The lit program, built with and without the shadow lookup.
    struct LitProgram {
        LitProgram(const GlApi& gl, bool shadowed, bool fetched);
        ShaderProgram program;
        CameraUniforms camera;
        GLint toLight, lightColor, ambient, shadowMatrix, shadowMap, shadowTexel,
            shadowNormalOffset, instances, firstInstance;
    };
    void setUniforms(const CameraState& camera, const RenderFrame& frame);
    // The standing casters' map, brought up to date for this sun's view.
    void castStanding(const Mat4& lightViewProjection, DrawStats& casting);
    // Chunks whose bounds lie outside `cullViewProjection`'s view are skipped.
    void drawStanding(const Mat4& cullViewProjection, DrawStats& stats);
    // Runs of a group whose bounds lie outside the view are skipped; a group in view is one draw.
    void drawGroups(bool blended, const Mat4& viewProjection, DrawStats& stats);
    void drawInstances(MeshKind mesh, std::size_t first, int count, DrawStats& stats);

    const GlApi& gl_;
    LitProgram shadowed_;
    LitProgram unshadowed_;
    ShaderProgram caster_;
    GLint casterViewProjection_;
    GLint casterInstances_, casterFirstInstance_;
    GLint firstInstance_ = -1;  // the program in use's, for fetched instances
    ShadowMap shadowMap_;
    ShadowMap standingShadow_;
    const ShadowMap* sampledShadow_ = &shadowMap_;
    Mat4 standingShadowFor_{0.0f};  // the light's view and projection it was drawn with
    bool standingShadowDrawn_ = false;
    std::vector<InstanceBounds> standingShadowChanges_;  // world boxes to draw again
    Mat4 shadowMatrix_{1.0f};  // world to shadow-map texture coordinates and depth, 0..1
    bool shadowsOn_ = false;
    GLuint vertexArray_ = 0;
    GLuint meshBuffers_[2] = {0, 0};  // vertices, indices
    GLuint instanceBuffer_ = 0;
    std::array<MeshRange, static_cast<std::size_t>(MeshKind::Count)> meshes_{};
    InstanceBatches batches_;
    StandingChunks standing_;
    RidingInstances riding_;
    std::vector<MeshInstance> sent_;  // the frame's own instances, the riding ones after them
    std::unique_ptr<FetchedInstances> fetched_;  // empty: instanced draws
    bool standingFetched_ = false;  // the standing instances' texture holds their buffer
};

}  // namespace regolith::render
