/*
 * Draws many instances of a mesh without per-instance vertex attributes. The constructor stores
 * numbered copies of each mesh in one vertex buffer; the instance matrices go into float textures,
 * from which the vertex shader fetches the one for its copy. Data for a frame and standing data
 * have separate textures, filled by uploadFrame() and copyStanding(). To draw, bind() one of the
 * textures, call draw() for each run of instances, then unbind().
 */
#include "render/fetched_instances.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace regolith::render {

namespace {

// Four texels (one matrix) per instance, 512 instances to a row of 2048: the widest texture
// every WebGL2 device has.
constexpr int kTextureWidth = 2048;
// 2048 / 4 = 512. The shader below repeats both 512 and 4 as literals, so they must change
// together with the width.
constexpr int kInstancesPerRow = kTextureWidth / 4;
// Copies of each mesh: enough that a chunk of bricks takes a few draws, few enough that the
// roundest mesh's copies stay small.
constexpr int kMaxCopies = 512;
// Divided by a mesh's vertex count to get its copies: 24 vertices would give 682, cut to 512; 1000
// vertices give 16; more than 16384 still give one copy.
constexpr int kVerticesPerMesh = 16384;

struct CopyVertex {
    Vec3 position;
    Vec3 normal;
    // The copy's number within its mesh, from 0. It stays below 512, so a float holds it exactly
    // and the shader's int() gets it back.
    float copy;
};

}  // namespace

// Gives a vertex shader one function for the instance matrix, fetched or read from attributes.
// Instance 1000 lies in row 1000 / 512 = 1 and starts at texel 1000 % 512 * 4 = 1952; its four
// texels become the matrix columns. The attribute matrix takes locations 2 to 5, which is why the
// copy number sits at 6.
const char* const FetchedInstances::kVertexGlsl = R"(
#ifdef FETCHED_INSTANCES
layout(location = 6) in float aCopy;
uniform highp sampler2D uInstances;
uniform int uFirstInstance;
mat4 instanceModelAndMaterial() {
    int instance = uFirstInstance + int(aCopy);
    ivec2 texel = ivec2(instance % 512 * 4, instance / 512);
    return mat4(texelFetch(uInstances, texel, 0), texelFetch(uInstances, texel + ivec2(1, 0), 0),
                texelFetch(uInstances, texel + ivec2(2, 0), 0),
                texelFetch(uInstances, texel + ivec2(3, 0), 0));
}
#else
layout(location = 2) in mat4 aModelAndMaterial;
mat4 instanceModelAndMaterial() { return aModelAndMaterial; }
#endif
)";

FetchedInstances::FetchedInstances(const GlApi& gl) : gl_(gl) {
    std::vector<CopyVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t kind = 0; kind < meshes_.size(); ++kind) {
        const MeshGeometry geometry = buildMeshGeometry(static_cast<MeshKind>(kind));
        const int vertexCount = static_cast<int>(geometry.vertices.size());
        // The inner max keeps an empty mesh from dividing by zero.
        const int copies = std::clamp(kVerticesPerMesh / std::max(vertexCount, 1), 1, kMaxCopies);
        meshes_[kind] = {static_cast<int>(indices.size()),
                         static_cast<int>(geometry.indices.size()), copies};
        // Copies are stored one after another, indices included, so the first n copies of a mesh
        // are one unbroken run of indices. draw() depends on this.
        for (int copy = 0; copy < copies; ++copy) {
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (const MeshVertex& vertex : geometry.vertices)
                vertices.push_back({vertex.position, vertex.normal, static_cast<float>(copy)});
            // Mesh indices count from the mesh's own first vertex; adding base points them at this
            // copy. They are widened to 32 bits because base counts the vertices of all meshes and
            // copies so far.
            for (std::uint16_t index : geometry.indices) indices.push_back(base + index);
        }
    }
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.GenBuffers(2, buffers_);
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)),
                   vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the array is bound and not
    // undone before the array is released.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                                reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(CopyVertex, position));
    attribute(1, 3, offsetof(CopyVertex, normal));
    attribute(6, 1, offsetof(CopyVertex, copy));
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// The GL context must still be current. The textures are created on first use, so one that was
// never filled is still 0 and is skipped.
FetchedInstances::~FetchedInstances() {
    gl_.DeleteVertexArrays(1, &vertexArray_);
    gl_.DeleteBuffers(2, buffers_);
    for (const Texture* texture : {&frame_, &standing_})
        if (texture->texture != 0) gl_.DeleteTextures(1, &texture->texture);
}

// Makes room for count instances and leaves the texture bound on its unit for fill(). Rows are
// rounded up: 512 instances need one row, 513 need two.
void FetchedInstances::reserve(Texture& texture, int count) {
    const int rows = (count + kInstancesPerRow - 1) / kInstancesPerRow;
    if (texture.texture == 0) gl_.GenTextures(1, &texture.texture);
    gl_.ActiveTexture(GL_TEXTURE0 + kTextureUnit);
    gl_.BindTexture(GL_TEXTURE_2D, texture.texture);
    if (rows > texture.rows) {
        // At least doubling keeps a slowly growing count from reallocating each time: 3 rows asked
        // for 4 become 6. The old contents are lost, so a fill must follow.
        texture.rows = std::max({rows, texture.rows * 2, 1});
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTextureWidth, texture.rows, 0, GL_RGBA,
                       GL_FLOAT, nullptr);
        // Float textures are fetched, never filtered.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

// Writes from the first row into the texture reserve() left bound. The source is a memory address,
// or a byte offset while a pixel unpack buffer is bound. A partial last row needs its own upload:
// 1300 instances are 2 full rows, then 276 instances as 1104 texels in row 2.
void FetchedInstances::fill(std::uintptr_t source, int count) {
    const int fullRows = count / kInstancesPerRow;
    const int rest = count % kInstancesPerRow;
    const std::uintptr_t restAt =
        source + static_cast<std::uintptr_t>(fullRows) * kInstancesPerRow * sizeof(InstanceData);
    if (fullRows > 0)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTextureWidth, fullRows, GL_RGBA, GL_FLOAT,
                          reinterpret_cast<const void*>(source));
    if (rest > 0)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest * 4, 1, GL_RGBA, GL_FLOAT,
                          reinterpret_cast<const void*>(restAt));
    // Ends what reserve() began: the texture is released and unit 0 is active again.
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
}

void FetchedInstances::uploadFrame(const std::vector<InstanceData>& instances) {
    if (instances.empty()) return;
    const int count = static_cast<int>(instances.size());
    reserve(frame_, count);
    fill(reinterpret_cast<std::uintptr_t>(instances.data()), count);
}

void FetchedInstances::copyStanding(GLuint buffer, int count) {
    if (count <= 0) return;
    // Must come before the unpack buffer is bound: with one bound, the null pointer given to
    // TexImage2D would mean offset 0 in that buffer instead of no data.
    reserve(standing_, count);
    gl_.BindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
    fill(0, count);  // from the buffer's start
    // Left bound, it would make later texture uploads read their pointers as offsets into this
    // buffer.
    gl_.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void FetchedInstances::bind(GLuint texture) const {
    gl_.BindVertexArray(vertexArray_);
    gl_.ActiveTexture(GL_TEXTURE0 + kTextureUnit);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.ActiveTexture(GL_TEXTURE0);
}

void FetchedInstances::unbind() const {
    gl_.BindVertexArray(0);
}

// Needs bind() first and the program in use, since it sets a uniform. With 16 copies and 40
// instances it draws 16, 16 and 8, starting at first, first + 16 and first + 32.
void FetchedInstances::draw(MeshKind mesh, int first, int count, GLint firstInstance,
                            DrawStats& stats) const {
    const Copies& copies = meshes_[static_cast<std::size_t>(mesh)];
    for (int done = 0; done < count; done += copies.copies) {
        const int drawn = std::min(copies.copies, count - done);
        gl_.Uniform1i(firstInstance, first + done);
        // Cutting the index count to the copies needed leaves out the unused ones at the end of
        // the run.
        gl_.DrawElements(GL_TRIANGLES, copies.indexCount * drawn, GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<std::size_t>(copies.firstIndex) *
                                                 sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    // Counted once for the whole request, however many draws it was split into.
    stats.instances += count;
    stats.triangles += copies.indexCount / 3 * count;
}

}  // namespace regolith::render
