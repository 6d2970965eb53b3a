// No colour attachment: draw and read buffers are set to none, which desktop GL 3.3 needs for
// the framebuffer to be complete and ES 3.0 accepts as well.
#include "render/shadow_map.h"

#include <stdexcept>
#include <string>

namespace regolith::render {

ShadowMap::ShadowMap(const GlApi& gl, int size) : gl_(gl), size_(size) {
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    // The null pointer only reserves storage: the depths are undefined until a clearing
    // beginCasting or a copyFrom fills them.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, which would leave
    // the texture incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup compares its reference depth with the stored one and gives 1 where reference <=
    // stored, so a surface at 0.4 passes against a stored 0.5 and fails against 0.3.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.BindTexture(GL_TEXTURE_2D, 0);

    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    // Asked while the framebuffer is still bound, since the check is on the binding.
    const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // A constructor that throws never reaches the destructor, so both objects are deleted here.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        gl_.DeleteFramebuffers(1, &framebuffer_);
        gl_.DeleteTextures(1, &texture_);
        throw std::runtime_error("the driver refused the shadow map's depth framebuffer (status " +
                                 std::to_string(status) + ")");
    }
}

ShadowMap::~ShadowMap() {
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteTextures(1, &texture_);
}

void ShadowMap::beginCasting() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, size_, size_);
    // A clear obeys the scissor and the depth mask, so both are set before it.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::beginCasting(const PixelRect& region) const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport stays the whole map, so the same projection lands on the same texels; the
    // scissor alone confines the clear and the casters.
    gl_.Viewport(0, 0, size_, size_);
    gl_.Scissor(region.x, region.y, region.width, region.height);
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::continueCasting() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, size_, size_);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
}

void ShadowMap::copyFrom(const ShadowMap& other) const {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // The scissor would clip the blit too.
    gl_.Disable(GL_SCISSOR_TEST);
    // GL accepts only GL_NEAREST for depth, and needs equal depth formats, which the shared
    // constructor gives.
    gl_.BlitFramebuffer(0, 0, other.size_, other.size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
    // Only the read binding is reset: this map stays bound for drawing.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Takes the enum, such as GL_TEXTURE0, not a bare index, and leaves that unit active.
void ShadowMap::bindTexture(GLenum unit) const {
    gl_.ActiveTexture(unit);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace regolith::render
