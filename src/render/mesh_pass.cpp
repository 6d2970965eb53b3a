// Lighting is worked out per vertex: on flat faces under a directional light that is exact,
// and camera-plane depth interpolates exactly too, which keeps the fragment stage to the fog and
// the pass close to the cost of an unlit instanced draw.
#include "render/mesh_pass.h"

#include "render/mesh_geometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace regolith::render {

namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModelAndMaterial;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out float vDepth;
void main() {
    // Row 3 is the material (see InstanceData); rows 0 to 2 are the affine transform.
    vec4 material = vec4(aModelAndMaterial[0][3], aModelAndMaterial[1][3],
                         aModelAndMaterial[2][3], aModelAndMaterial[3][3]);
    float alpha = floor(material.w / 256.0);
    float emissive = (material.w - alpha * 256.0) / 255.0;
    vec3 color = material.rgb;
    vec4 world = vec4((aModelAndMaterial * vec4(aPosition, 1.0)).xyz, 1.0);
    mat3 linear = mat3(aModelAndMaterial);
    // The inverse transpose of rotation * scale, without inverting: divide by scale squared.
    vec3 inverseScaleSquared = 1.0 / vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                                          dot(linear[2], linear[2]));
    vec3 normal = normalize(linear * (aNormal * inverseScaleSquared));
    float direct = max(dot(normal, uToLight), 0.0);
    // Sky above, dim dust-coloured bounce from the ground below.
    vec3 ambient = uAmbient * mix(0.55, 1.15, normal.y * 0.5 + 0.5);
    vec3 lit = color * (ambient + uLightColor * direct);
    vColor = vec4(mix(lit, color, emissive), alpha / 255.0);
    vDepth = cameraDepth(world.xyz);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 vColor;
in float vDepth;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vColor.rgb, uFogColor, fogAmount(vDepth)), vColor.a);
}
)";

}  // namespace

MeshPass::MeshPass(const GlApi& gl)
    : gl_(gl),
      program_(gl, "mesh", {kCameraVertexGlsl, kVertexShader}, {kFogFragmentGlsl, kFragmentShader}),
      camera_(program_) {
    toLight_ = program_.uniform("uToLight");
    lightColor_ = program_.uniform("uLightColor");
    ambient_ = program_.uniform("uAmbient");

    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (std::size_t kind = 0; kind < meshes_.size(); ++kind) {
        const MeshGeometry geometry = buildMeshGeometry(static_cast<MeshKind>(kind));
        const auto base = static_cast<std::uint16_t>(vertices.size());
        meshes_[kind] = {static_cast<int>(indices.size()),
                         static_cast<int>(geometry.indices.size())};
        vertices.insert(vertices.end(), geometry.vertices.begin(), geometry.vertices.end());
        for (std::uint16_t index : geometry.indices) indices.push_back(base + index);
    }
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.GenBuffers(2, meshBuffers_);
    gl_.GenBuffers(1, &instanceBuffer_);
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, meshBuffers_[0]);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                   vertices.data(), GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshBuffers_[1]);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    for (GLuint location = 2; location <= 5; ++location) {
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribDivisor(location, 1);
    }
    gl_.BindVertexArray(0);
}

MeshPass::~MeshPass() {
    gl_.DeleteVertexArrays(1, &vertexArray_);
    gl_.DeleteBuffers(2, meshBuffers_);
    gl_.DeleteBuffers(1, &instanceBuffer_);
}

void MeshPass::prepare(const std::vector<MeshInstance>& meshes) {
    batches_.build(meshes);
    const std::vector<InstanceData>& instances = batches_.instances();
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                   instances.data(), GL_STREAM_DRAW);
}

void MeshPass::setUniforms(const CameraState& camera, const RenderFrame& frame) {
    program_.use();
    camera_.set(gl_, camera, frame);
    const Vec3 toLight = -glm::normalize(frame.light.direction);
    gl_.Uniform3f(toLight_, toLight.x, toLight.y, toLight.z);
    const Color& light = frame.light.color;
    const float intensity = frame.light.intensity;
    gl_.Uniform3f(lightColor_, light.r * intensity, light.g * intensity, light.b * intensity);
    gl_.Uniform3f(ambient_, frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b);
}

void MeshPass::drawOpaque(const CameraState& camera, const RenderFrame& frame, DrawStats& stats) {
    setUniforms(camera, frame);
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
    drawGroups(false, stats);
}

void MeshPass::drawBlended(const CameraState& camera, const RenderFrame& frame, DrawStats& stats) {
    setUniforms(camera, frame);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    drawGroups(true, stats);
    gl_.DepthMask(GL_TRUE);
}

void MeshPass::drawGroups(bool blended, DrawStats& stats) {
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (const InstanceGroup& group : batches_.groups()) {
        if (group.blended != blended) continue;
        const auto base = static_cast<std::size_t>(group.first) * sizeof(InstanceData);
        auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
        for (GLuint column = 0; column < 4; ++column)
            gl_.VertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                    at(column * sizeof(glm::vec4)));
        const MeshRange& mesh = meshes_[static_cast<std::size_t>(group.mesh)];
        gl_.DrawElementsInstanced(
            GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT,
            reinterpret_cast<void*>(static_cast<std::size_t>(mesh.firstIndex) * 2), group.count);
        ++stats.drawCalls;
        stats.instances += group.count;
        stats.triangles += mesh.indexCount / 3 * group.count;
    }
    gl_.BindVertexArray(0);
}

}  // namespace regolith::render
