// Instances drawn without instanced draws, for rasterisers on the CPU: SwiftShader runs an
// instanced draw as one draw per instance, each with its own setup across its threads, so that
// the complete city's two thousand visible instances cost it more than all its pixels. Here each
// unit mesh is kept in many numbered copies, and a draw of n instances draws n copies in one
// plain draw; the vertex stage fetches copy k's matrix (the same InstanceData) from a float
// texture at the draw's first instance plus k. The arithmetic is the instanced draw's own, so the
// picture is the same.
#pragma once

#include "render/gl_api.h"
#include "render/instance_batches.h"
#include "render/mesh_geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace regolith::render {

class FetchedInstances {
  public:
    // The vertex stage's instanceModelAndMaterial(): from the texture where FETCHED_INSTANCES
    // is defined, from the instanced attribute at location 2 where it is not.
    static const char* const kVertexGlsl;
    static constexpr const char* kDefine = "#define FETCHED_INSTANCES 1\n";
    static constexpr int kTextureUnit = 2;

    explicit FetchedInstances(const GlApi& gl);
    ~FetchedInstances();
    FetchedInstances(const FetchedInstances&) = delete;
    FetchedInstances& operator=(const FetchedInstances&) = delete;

    // The frame's own instances, uploaded once for all cameras.
    void uploadFrame(const std::vector<InstanceData>& instances);
    // The first `count` instances of a GL buffer (the standing chunks'), copied on the GPU.
    void copyStanding(GLuint buffer, int count);

    // Binds the copies' vertex array and the frame's or the standing instances' texture.
    void bindFrame() const { bind(frame_.texture); }
    void bindStanding() const { bind(standing_.texture); }
    void unbind() const;

    // Draws instances first .. first + count - 1 of the bound texture, in as few plain draws as
    // the mesh's copies allow; `firstInstance` is the program's uFirstInstance.
    void draw(MeshKind mesh, int first, int count, GLint firstInstance, DrawStats& stats) const;

  private:
    struct Copies {
        int firstIndex = 0;  // into the index buffer, of copy 0
        int indexCount = 0;  // of one copy
        int copies = 0;
    };
    struct Texture {
        GLuint texture = 0;
        int rows = 0;
    };
    void bind(GLuint texture) const;
    // Room for `count` instances, the texture grown (its content lost) when it has too little.
    void reserve(Texture& texture, int count);
    // Fills rows of the bound texture from `source` (an address in client memory, or an offset
    // into the bound pixel-unpack buffer) with `count` instances laid end to end.
    void fill(std::uintptr_t source, int count);

    const GlApi& gl_;
    GLuint vertexArray_ = 0;
    GLuint buffers_[2] = {0, 0};  // vertices with their copy number, indices
    std::array<Copies, static_cast<std::size_t>(MeshKind::Count)> meshes_{};
    Texture frame_;
    Texture standing_;
};

}  // namespace regolith::render
