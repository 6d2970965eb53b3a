// Lighting is worked out per vertex: on flat faces under a directional light that is exact,
// and camera-plane depth interpolates exactly too, which keeps the fragment stage to the shadow
// lookup and the fog. The vertex stage hands over the sunlight, which a shadow can take away,
// apart from the sky's light, which stays.
#include "render/mesh_pass.h"

#include "render/fetched_instances.h"
#include "render/mesh_geometry.h"
#include "render/shadow_projection.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace regolith::render {

namespace {

// Texels along a side of both shadow maps. They share one size because the standing map is copied
// into the other, and setUniforms takes the texel size from shadowMap_ whichever of them is
// sampled.
constexpr int kShadowMapSize = 2048;

constexpr const char* kShadowedDefine = "#define SHADOWED 1\n";

// material.w packs two bytes as alpha * 256 + emissive: 65331 gives alpha 255 and a remainder of
// 51, so emissive 0.2. The product's w carries material, not position, so world gets its own w of
// 1. A scale of 2 along x divides that normal component by 4 and multiplies it by 2, leaving the
// half that an inverse transpose would give. At emissive 1 the base is the plain colour and the
// direct part is zero.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world units
out vec4 vBase;    // sky and emissive light, and alpha
out vec3 vDirect;  // the sun's light where nothing shades it
out vec3 vShadow;  // the shadow map's coordinates and depth, 0..1
out float vDepth;
void main() {
    mat4 modelAndMaterial = instanceModelAndMaterial();
    // Row 3 is the material (see InstanceData); rows 0 to 2 are the affine transform.
    vec4 material = vec4(modelAndMaterial[0][3], modelAndMaterial[1][3],
                         modelAndMaterial[2][3], modelAndMaterial[3][3]);
    float alpha = floor(material.w / 256.0);
    float emissive = (material.w - alpha * 256.0) / 255.0;
    vec3 color = material.rgb;
    vec4 world = vec4((modelAndMaterial * vec4(aPosition, 1.0)).xyz, 1.0);
    mat3 linear = mat3(modelAndMaterial);
    // The inverse transpose of rotation * scale, without inverting: divide by scale squared.
    vec3 inverseScaleSquared = 1.0 / vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                                          dot(linear[2], linear[2]));
    vec3 normal = normalize(linear * (aNormal * inverseScaleSquared));
    float direct = max(dot(normal, uToLight), 0.0);
    // Sky above, dust-coloured bounce from the ground below.
    vec3 ambient = uAmbient * mix(0.72, 1.25, normal.y * 0.5 + 0.5);
    vBase = vec4(color * mix(ambient, vec3(1.0), emissive), alpha / 255.0);
    vDirect = color * uLightColor * direct * (1.0 - emissive);
    // Looked up a little off the surface, along its normal, so that no face shades itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
    vDepth = cameraDepth(world.xyz);
    gl_Position = uViewProjection * world;
}
)";

// Points beyond the map's sides or depth range count as sunlit. Only the direct part is scaled by
// the lookup, and alpha goes out unmultiplied, which drawBlended's blend factors expect.
constexpr const char* kFragmentShader = R"(
in vec4 vBase;
in vec3 vDirect;
in vec3 vShadow;
in float vDepth;
layout(location = 0) out vec4 fragColor;
#ifdef SHADOWED
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
// One lookup, filtered by the sampler between the four nearest texels: a soft edge a texel wide.
float sunlight() {
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    return texture(uShadowMap, vShadow);
}
#else
float sunlight() { return 1.0; }
#endif
void main() {
    vec3 lit = vBase.rgb + vDirect * sunlight();
    fragColor = vec4(mix(lit, uFogColor, fogAmount(vDepth)), vBase.a);
}
)";

// Only depth is kept: the casters' back faces, so that a lit face lies clear in front of them.
constexpr const char* kCasterVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() {
    mat4 modelAndMaterial = instanceModelAndMaterial();
    gl_Position = uLightViewProjection * vec4((modelAndMaterial * vec4(aPosition, 1.0)).xyz, 1.0);
}
)";

// Depth comes from gl_Position alone, so there is no colour to write.
constexpr const char* kCasterFragmentShader = R"(
void main() {}
)";

// Both parts carry the same exposure, so the balance between them stays as the scene set it.
struct SunAndSky {
    Vec3 sun;
    Vec3 sky;
};

// The weights add up to 1, so a grey keeps its own value and white gives 1.
float luminance(Vec3 color) {
    return glm::dot(color, Vec3(0.30f, 0.59f, 0.11f));
}

// Part of the sun's light comes back from the sky and the dust as fill, which keeps shade
// readable. An exposure brings sunlit ground back to its own colour when sun and sky together
// would push it past white: a scene's colours then read as they were picked, and bricks of two
// shades stay two shades. A dim scene is left as dim as it was made.
SunAndSky exposedLight(const RenderFrame& frame, Vec3 toLight) {
    constexpr float kSkyFill = 0.22f;
    constexpr float kSkyOnTop = 1.25f;  // what the shader gives a face looking straight up
    const Color& color = frame.light.color;
    // With a white sun of intensity 1, ambient 0.3 and toLight.y 0.8, sky is 0.3 + 0.22 = 0.52 and
    // sunlit ground 0.52 * 1.25 + 0.8 = 1.45. Exposure is then about 0.69, giving sun 0.69 and sky
    // 0.36.
    const Vec3 sun = Vec3(color.r, color.g, color.b) * frame.light.intensity;
    const Color& ambient = frame.ambientColor;
    const Vec3 sky = Vec3(ambient.r, ambient.g, ambient.b) + sun * kSkyFill;
    // Must use the same upward factor as the 1.25 in kVertexShader, or ground would miss the white
    // point. A sun below the horizon adds nothing direct here, hence the max.
    const float sunlitGround =
        luminance(sky) * kSkyOnTop + luminance(sun) * std::max(toLight.y, 0.0f);
    const float exposure = sunlitGround > 1.0f ? 1.0f / sunlitGround : 1.0f;
    return {sun * exposure, sky * exposure};
}

const char* fetchedDefine(bool fetched) {
    return fetched ? FetchedInstances::kDefine : "";
}

}  // namespace

// Defines lead, since the preprocessor reads from the top, and the shared pieces precede the main
// shader that calls their functions. The member program is declared first so that camera and the
// uniform locations can be read from it.
MeshPass::LitProgram::LitProgram(const GlApi& gl, bool shadowed, bool fetched)
    : program(gl, shadowed ? "mesh (shadowed)" : "mesh",
              {shadowed ? kShadowedDefine : "", fetchedDefine(fetched),
               FetchedInstances::kVertexGlsl, kCameraVertexGlsl, kVertexShader},
              {shadowed ? kShadowedDefine : "", kFogFragmentGlsl, kFragmentShader}),
      camera(program),
      toLight(program.uniform("uToLight")),
      lightColor(program.uniform("uLightColor")),
      ambient(program.uniform("uAmbient")),
      shadowMatrix(program.uniform("uShadowMatrix")),
      shadowMap(program.uniform("uShadowMap")),
      shadowTexel(program.uniform("uShadowTexel")),
      shadowNormalOffset(program.uniform("uShadowNormalOffset")),
      instances(program.uniform("uInstances")),
      firstInstance(program.uniform("uFirstInstance")) {}

// Packs all unit meshes into one vertex and one index buffer and records each one's range in
// meshes_. Instance attributes are only enabled here; drawInstances points them at data.
MeshPass::MeshPass(const GlApi& gl, bool fetchInstances)
    : gl_(gl),
      shadowed_(gl, true, fetchInstances),
      unshadowed_(gl, false, fetchInstances),
      caster_(gl, "shadow caster",
              {fetchedDefine(fetchInstances), FetchedInstances::kVertexGlsl, kCasterVertexShader},
              {kCasterFragmentShader}),
      casterViewProjection_(caster_.uniform("uLightViewProjection")),
      casterInstances_(caster_.uniform("uInstances")),
      casterFirstInstance_(caster_.uniform("uFirstInstance")),
      shadowMap_(gl, kShadowMapSize),
      standingShadow_(gl, kShadowMapSize),
      standing_(gl) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (std::size_t kind = 0; kind < meshes_.size(); ++kind) {
        const MeshGeometry geometry = buildMeshGeometry(static_cast<MeshKind>(kind));
        // Indices are shifted by the vertices already stored. After a first mesh of 24 vertices
        // and 36 indices, the second starts at index 36 and its index 5 becomes 29. Indices are 16
        // bits wide, so the vertices of all kinds together must fit that range.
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
    // The element buffer binding is stored in the vertex array, so this has to happen while
    // vertexArray_ is bound; draws then need not bind it again.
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
    // Locations 2 to 5 take the four columns of an instance's matrix. The divisor of 1 moves them
    // on once per instance, not once per vertex.
    for (GLuint location = 2; location <= 5; ++location) {
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribDivisor(location, 1);
    }
    gl_.BindVertexArray(0);
    if (fetchInstances) fetched_ = std::make_unique<FetchedInstances>(gl);
}

// Needs the GL context current and gl_ still alive. It is defined here because FetchedInstances is
// only forward-declared in the header, and the unique_ptr needs the full type to delete it.
MeshPass::~MeshPass() {
    gl_.DeleteVertexArrays(1, &vertexArray_);
    gl_.DeleteBuffers(2, meshBuffers_);
    gl_.DeleteBuffers(1, &instanceBuffer_);
}

// Runs once a frame, before any camera's castShadows or draws. The standing chunks are updated
// first because riding_ takes their tookAll result, and riding instances are placed in sent_
// before batching so that they are grouped, culled and cast like the frame's own.
void MeshPass::prepare(const RenderFrame& frame) {
    standing_.update(frame.standing);
    riding_.update(frame.standing, standing_.tookAll());
    sent_.assign(frame.meshes.begin(), frame.meshes.end());
    riding_.place(frame.standing.anchors, sent_);
    batches_.build(sent_);
    const std::vector<InstanceData>& instances = batches_.instances();
    if (fetched_) {
        fetched_->uploadFrame(instances);
        // The standing instances' texture follows their buffer whenever the buffer changed.
        if (standing_.tookAll() || !standing_.changedBoxes().empty() || !standingFetched_) {
            // The copy must reach the end of the furthest chunk, counting its spare capacity:
            // chunks at 0 with capacity 64 and at 64 with capacity 32 give 96.
            int count = 0;
            for (const StandingChunks::Chunk& chunk : standing_.chunks())
                count = std::max(count, chunk.first + chunk.capacity);
            fetched_->copyStanding(standing_.buffer(), count);
            // Stays false while there are no chunks, so the copy is tried again on the next frame.
            standingFetched_ = !standing_.chunks().empty();
        }
    } else {
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Replaces the whole store each frame, so data that earlier draws may still be reading
        // need not be waited for.
        gl_.BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                       instances.data(), GL_STREAM_DRAW);
    }
    // When the whole standing set was taken anew, a list of changed boxes cannot describe the
    // difference, so the map is marked for a full redraw.
    if (standing_.tookAll()) {
        standingShadowDrawn_ = false;
        standingShadowChanges_.clear();
    } else {
        const auto& boxes = standing_.changedBoxes();
        // Appended, not replaced: castStanding empties the list, and it may not run every frame.
        standingShadowChanges_.insert(standingShadowChanges_.end(), boxes.begin(), boxes.end());
        // Frames without the sun's shadow (an eye-level view) draw nothing into it: past a
        // point, drawing it all again is cheaper than keeping the list.
        if (standingShadowChanges_.size() > 4096) {
            standingShadowDrawn_ = false;
            standingShadowChanges_.clear();
        }
    }
}

// Call for each camera after prepare and before its draws. It leaves shadowsOn_, shadowMatrix_ and
// sampledShadow_ for setUniforms, so a later call for another camera replaces them.
void MeshPass::castShadows(const CameraView& camera, const RenderFrame& frame, DrawStats& stats) {
    shadowsOn_ = frame.shadows && viewTakesSunShadow(camera);
    if (!shadowsOn_) return;
    const Mat4 lightViewProjection = fitSunShadow(camera, frame.light.direction, shadowMap_.size());
    // Clip space -1..1 to texture coordinates and depth 0..1.
    shadowMatrix_ =
        glm::scale(glm::translate(Mat4(1), Vec3(0.5f)), Vec3(0.5f)) * lightViewProjection;
    caster_.use();
    gl_.UniformMatrix4fv(casterViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    gl_.Uniform1i(casterInstances_, FetchedInstances::kTextureUnit);
    // Has to name the location in the program in use, because drawInstances hands it to the
    // fetched draw.
    firstInstance_ = casterFirstInstance_;
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    // A light view that keeps handedness, with a positive determinant, reverses the winding seen
    // in the map compared with an ordinary GL projection. The front-face rule is swapped to match;
    // otherwise the culling below would keep the wrong side.
    const bool mirrored = glm::determinant(glm::mat3(lightViewProjection)) > 0;
    gl_.FrontFace(mirrored ? GL_CW : GL_CCW);
    gl_.CullFace(GL_FRONT);
    // Counted apart so that shadow draws reach only shadowDrawCalls and do not inflate the scene's
    // own figures.
    DrawStats casting;
    // Blended groups cast nothing, so a frame holding only those needs no second map.
    const bool moving = std::any_of(batches_.groups().begin(), batches_.groups().end(),
                                    [](const InstanceGroup& group) { return !group.blended; });
    if (standing_.chunks().empty()) {
        shadowMap_.beginCasting();
        sampledShadow_ = &shadowMap_;
    } else {
        // The standing map is brought up to date first and sampled as it is when nothing else
        // casts, which saves the copy.
        castStanding(lightViewProjection, casting);
        sampledShadow_ = &standingShadow_;
        if (moving) {
            // Moving casters go into a copy, so the standing map never holds them and can be kept
            // for the next frame.
            shadowMap_.copyFrom(standingShadow_);
            shadowMap_.continueCasting();
            sampledShadow_ = &shadowMap_;
        }
    }
    if (moving) drawGroups(false, lightViewProjection, casting);
    stats.shadowDrawCalls += casting.drawCalls;
    gl_.CullFace(GL_BACK);
}

namespace {

// The shadow map's texels that the boxes cover, a texel more all round; empty when none.
PixelRect texelsCovering(const std::vector<InstanceBounds>& boxes, const Mat4& lightViewProjection,
                         int size) {
    // Starts inside out, so the first corner sets both ends. castStanding calls this only with at
    // least one box.
    Vec2 low(1e30f), high(-1e30f);
    for (const InstanceBounds& box : boxes)
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of corner choose the sides: 5 is binary 101, so max x, min y, max z.
            const glm::vec4 clip =
                lightViewProjection * glm::vec4(corner & 1 ? box.max.x : box.min.x,
                                                corner & 2 ? box.max.y : box.min.y,
                                                corner & 4 ? box.max.z : box.min.z, 1.0f);
            // Takes clip coordinates without dividing by w, which holds for a parallel projection,
            // where w stays 1.
            low = glm::min(low, Vec2(clip));
            high = glm::max(high, Vec2(clip));
        }
    const float texels = static_cast<float>(size);
    // With 2048 texels, a low x of 0.1 lands at 1126.4 and gives 1125, and a high x of 0.2 lands
    // at 1228.8 and gives 1230: 105 texels wide. Clamping to the map can leave nothing, as for
    // boxes wholly beside it.
    const int x0 = std::max(0, static_cast<int>(std::floor((low.x * 0.5f + 0.5f) * texels)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((low.y * 0.5f + 0.5f) * texels)) - 1);
    const int x1 = std::min(size, static_cast<int>(std::ceil((high.x * 0.5f + 0.5f) * texels)) + 1);
    const int y1 = std::min(size, static_cast<int>(std::ceil((high.y * 0.5f + 0.5f) * texels)) + 1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The light's view narrowed to a region of its map, for finding the chunks that reach it.
Mat4 narrowedTo(const PixelRect& region, int size, const Mat4& lightViewProjection) {
    const float texels = static_cast<float>(size);
    const float left = 2.0f * static_cast<float>(region.x) / texels - 1.0f;
    const float right = 2.0f * static_cast<float>(region.x + region.width) / texels - 1.0f;
    const float bottom = 2.0f * static_cast<float>(region.y) / texels - 1.0f;
    const float top = 2.0f * static_cast<float>(region.y + region.height) / texels - 1.0f;
    // Moves the region's centre to zero and stretches it to fill -1..1. Texels 512 to 1024 of 2048
    // span -0.5 to 0, so x is shifted by 0.25 and scaled by 4. Depth is left alone.
    const Mat4 crop = glm::scale(Mat4(1), Vec3(2.0f / (right - left), 2.0f / (top - bottom), 1)) *
                      glm::translate(Mat4(1), Vec3(-(left + right) / 2, -(bottom + top) / 2, 0));
    return crop * lightViewProjection;
}

}  // namespace

// Depth is order-free, so drawing again the standing casters that reach a changed region gives
// the region exactly what drawing every caster would.
void MeshPass::castStanding(const Mat4& lightViewProjection, DrawStats& casting) {
    // Any change to the sun's view shifts what each texel covers, so nothing can be reused. Only
    // one view is remembered: cameras that alternate between different fits redraw the whole map
    // each time.
    if (!standingShadowDrawn_ || lightViewProjection != standingShadowFor_) {
        standingShadow_.beginCasting();
        drawStanding(lightViewProjection, casting);
        standingShadowFor_ = lightViewProjection;
        standingShadowDrawn_ = true;
    } else if (!standingShadowChanges_.empty()) {
        const PixelRect region =
            texelsCovering(standingShadowChanges_, lightViewProjection, standingShadow_.size());
        if (region.width > 0) {
            standingShadow_.beginCasting(region);
            // The narrowed matrix only chooses chunks. Vertices still go through the full light
            // view set in castShadows, so the new depths line up with those kept around the
            // region.
            drawStanding(narrowedTo(region, standingShadow_.size(), lightViewProjection), casting);
            // Left on, the scissor test would also cut the draws and clears that follow.
            gl_.Disable(GL_SCISSOR_TEST);
        }
    }
    // Changes that fell outside the map can be dropped too: should the sun's view move to include
    // them, everything is drawn again anyway.
    standingShadowChanges_.clear();
}

void MeshPass::setUniforms(const CameraState& camera, const RenderFrame& frame) {
    const LitProgram& lit = shadowsOn_ ? shadowed_ : unshadowed_;
    // Uniform calls act on the program in use, so this comes before the ones below.
    lit.program.use();
    lit.camera.set(gl_, camera, frame);
    gl_.Uniform1i(lit.instances, FetchedInstances::kTextureUnit);
    firstInstance_ = lit.firstInstance;
    // The light's direction points away from the sun, while the shader wants the way towards it.
    // It must not have zero length, as it is normalized.
    const Vec3 toLight = -glm::normalize(frame.light.direction);
    gl_.Uniform3f(lit.toLight, toLight.x, toLight.y, toLight.z);
    const SunAndSky light = exposedLight(frame, toLight);
    gl_.Uniform3f(lit.lightColor, light.sun.r, light.sun.g, light.sun.b);
    gl_.Uniform3f(lit.ambient, light.sky.r, light.sky.g, light.sky.b);
    if (!shadowsOn_) return;
    gl_.UniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    const float texel = 1.0f / static_cast<float>(shadowMap_.size());
    gl_.Uniform1f(lit.shadowTexel, texel);
    // Row 0 of the matrix is a unit axis over the map's extent: a texel is texel * extent across.
    const float extent =
        1.0f / glm::length(Vec3(shadowMatrix_[0][0], shadowMatrix_[1][0], shadowMatrix_[2][0]));
    // Lifts the lookup by one and a half texels in world units: a map 40 units across with 2048
    // texels gives about 0.029. A wider view has coarser texels and so gets a larger offset.
    gl_.Uniform1f(lit.shadowNormalOffset, 1.5f * texel * extent);
    sampledShadow_->bindTexture(GL_TEXTURE1);
    gl_.Uniform1i(lit.shadowMap, 1);
    // Unit 0 is made active again so that later texture binds do not replace the shadow map on
    // unit 1.
    gl_.ActiveTexture(GL_TEXTURE0);
}

// Expects castShadows to have run for this same camera. Depth writes are switched on because the
// blended pass and later tests depend on the depth left here.
void MeshPass::drawOpaque(const CameraState& camera, const RenderFrame& frame, DrawStats& stats) {
    setUniforms(camera, frame);
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
    drawStanding(camera.viewProjection, stats);
    drawGroups(false, camera.viewProjection, stats);
}

// Draw after the opaque meshes, whose depth hides what lies behind them. Standing chunks take no
// part here. The alpha factors add up coverage: 0.5 over 0.5 gives 0.75.
void MeshPass::drawBlended(const CameraState& camera, const RenderFrame& frame, DrawStats& stats) {
    setUniforms(camera, frame);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    drawGroups(true, camera.viewProjection, stats);
    gl_.DepthMask(GL_TRUE);
}

namespace {

// Whether a world box lies wholly outside one of the clip volume's six planes. The plane tests
// are linear in world space, so corners behind the eye are judged correctly too.
bool outsideView(const InstanceBounds& box, const Mat4& viewProjection) {
    // Counts, for each plane, the corners beyond it; only all eight beyond the same plane rule the
    // box out. A box near a corner of the view may pass although unseen, which costs a draw but
    // never loses a visible one.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = viewProjection * glm::vec4(corner & 1 ? box.max.x : box.min.x,
                                                          corner & 2 ? box.max.y : box.min.y,
                                                          corner & 4 ? box.max.z : box.min.z, 1.0f);
        outside[0] += clip.x < -clip.w;
        outside[1] += clip.x > clip.w;
        outside[2] += clip.y < -clip.w;
        outside[3] += clip.y > clip.w;
        outside[4] += clip.z < -clip.w;
        outside[5] += clip.z > clip.w;
    }
    for (int plane : outside)
        if (plane == 8) return true;
    return false;
}

}  // namespace

// The matrix given here only culls; positions come from the uniforms of the program in use, which
// the caller must have set.
void MeshPass::drawStanding(const Mat4& cullViewProjection, DrawStats& stats) {
    if (fetched_) {
        fetched_->bindStanding();
    } else {
        gl_.BindVertexArray(vertexArray_);
        // drawInstances sets attribute pointers, and those capture whichever array buffer is bound
        // at that moment.
        gl_.BindBuffer(GL_ARRAY_BUFFER, standing_.buffer());
    }
    // Planes last: the ground lies under everything else, whose depth then spares the shading
    // of the ground it covers.
    for (const bool planes : {false, true})
        for (const StandingChunks::Chunk& chunk : standing_.chunks()) {
            if ((chunk.mesh == MeshKind::Plane) != planes || chunk.instances.empty() ||
                outsideView(chunk.bounds, cullViewProjection))
                continue;
            // Draws the filled slots only, not the chunk's spare capacity.
            drawInstances(chunk.mesh, static_cast<std::size_t>(chunk.first),
                          static_cast<int>(chunk.instances.size()), stats);
        }
    gl_.BindVertexArray(0);
}

void MeshPass::drawGroups(bool blended, const Mat4& viewProjection, DrawStats& stats) {
    if (fetched_) {
        fetched_->bindFrame();
    } else {
        gl_.BindVertexArray(vertexArray_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    }
    const std::vector<InstanceBounds>& bounds = batches_.batchBounds();
    constexpr int kBatch = InstanceBatches::kBatchInstances;
    for (const InstanceGroup& group : batches_.groups()) {
        if (group.blended != blended) continue;
        // Consecutive runs in view are drawn together.
        int runStart = -1;
        // Were kBatch 100 and the group 250 long with batch 1 out of view, batch 0 would open a
        // run, batch 1 would draw it as 0 to 99, and batch 2 would open another at 200.
        for (int batch = 0; batch * kBatch < group.count; ++batch) {
            const bool seen = !outsideView(
                bounds[static_cast<std::size_t>(group.firstBatch + batch)], viewProjection);
            if (seen && runStart < 0) runStart = batch * kBatch;
            if (!seen && runStart >= 0) {
                drawInstances(group.mesh, static_cast<std::size_t>(group.first + runStart),
                              batch * kBatch - runStart, stats);
                runStart = -1;
            }
        }
        // A run that reaches the group's end is closed here. Its length comes from group.count
        // because the last batch may be partly filled, so the example's second run is 50 long.
        if (runStart >= 0)
            drawInstances(group.mesh, static_cast<std::size_t>(group.first + runStart),
                          group.count - runStart, stats);
    }
    gl_.BindVertexArray(0);
}

// Needs the vertex array and the instance buffer bound by the caller, or the matching fetched_
// bind call.
void MeshPass::drawInstances(MeshKind kind, std::size_t first, int count, DrawStats& stats) {
    if (fetched_) {
        fetched_->draw(kind, static_cast<int>(first), count, firstInstance_, stats);
        return;
    }
    // The start is given by moving the attribute pointers, as the draw call has no parameter for a
    // first instance. With 64-byte instances, first 10 starts at byte 640.
    const std::size_t base = first * sizeof(InstanceData);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column)
        gl_.VertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                at(column * sizeof(glm::vec4)));
    const MeshRange& mesh = meshes_[static_cast<std::size_t>(kind)];
    // The index offset is in bytes, two per index: firstIndex 36 becomes 72.
    gl_.DrawElementsInstanced(
        GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT,
        reinterpret_cast<void*>(static_cast<std::size_t>(mesh.firstIndex) * 2), count);
    ++stats.drawCalls;
    stats.instances += count;
    // Three indices make a triangle, so 36 indices drawn for 10 instances count as 120.
    stats.triangles += mesh.indexCount / 3 * count;
}

}  // namespace regolith::render
