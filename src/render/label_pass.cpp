// Labels are laid out at the distance-field size in pixels and scaled to their world size;
// the quads are expanded along the camera's axes in the vertex shader, so the same vertices
// serve every camera.
#include "render/label_pass.h"

#include "render/color_bytes.h"

#include <algorithm>
#include <cstddef>

namespace regolith::render {

namespace {

// Rows arrive as LabelVertex: the anchor is one world point shared by a label's vertices, and only
// aOffset tells the corners apart. Depth for the fog is taken at the expanded corner.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aAnchor;
layout(location = 1) in vec2 aOffset;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vDepth;
void main() {
    vec3 world = aAnchor + uRight * aOffset.x + uUp * aOffset.y;
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vDepth = cameraDepth(world);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The field reads 0.5 on the glyph's edge and falls outward, so the lower threshold 0.24 puts the
// rim outside the fill. The rim shows only where the fill leaves room: fill 0.5 and rim 1 give
// alpha 0.5 + 1 * 0.5 = 1, half of each colour. The discard also keeps the division by alpha away
// from zero. Fog is mixed in before the colour is multiplied by alpha, which the blend in draw
// relies on.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vDepth;
uniform sampler2D uAtlas;
uniform vec2 uAtlasTexel;  // 1 / atlas size: uv comes in texels
layout(location = 0) out vec4 fragColor;
void main() {
    float distance = texture(uAtlas, vUv * uAtlasTexel).r;
    float blur = max(fwidth(distance) * 0.75, 0.01);
    float fill = smoothstep(0.5 - blur, 0.5 + blur, distance) * vColor.a;
    // The outline reaches about a tenth of an em outside the glyph.
    float rim = smoothstep(0.24 - blur, 0.24 + blur, distance) * vOutline.a;
    float alpha = fill + rim * (1.0 - fill);
    if (alpha < 0.004) discard;
    vec3 color = (vColor.rgb * fill + vOutline.rgb * rim * (1.0 - fill)) / alpha;
    fragColor = vec4(mix(color, uFogColor, fogAmount(vDepth)) * alpha, alpha);
}
)";

}  // namespace

// Members are built in their declared order, so program_ exists before camera_ reads it. The
// attribute locations and sizes must match both kVertexShader and LabelVertex.
LabelPass::LabelPass(const GlApi& gl, const FontSet& fonts, GlyphAtlas& atlas, QuadIndices& quads)
    : gl_(gl),
      fonts_(fonts),
      atlas_(atlas),
      quads_(quads),
      stream_(gl),
      program_(gl, "world label", {kCameraVertexGlsl, kVertexShader},
               {kFogFragmentGlsl, kFragmentShader}),
      camera_(program_) {
    atlasSampler_ = program_.uniform("uAtlas");
    atlasTexel_ = program_.uniform("uAtlasTexel");
    auto attribute = [&](GLuint location, int size, GLenum type, std::size_t offset) {
        stream_.attribute(location, size, type, sizeof(LabelVertex), offset);
    };
    attribute(0, 3, GL_FLOAT, offsetof(LabelVertex, anchor));
    attribute(1, 2, GL_FLOAT, offsetof(LabelVertex, offset));
    attribute(2, 2, GL_FLOAT, offsetof(LabelVertex, uv));
    attribute(3, 4, GL_UNSIGNED_BYTE, offsetof(LabelVertex, color));
    attribute(4, 4, GL_UNSIGNED_BYTE, offsetof(LabelVertex, outline));
}

// Rebuilds every quad each frame but keeps layouts by place in the list. Dropping the first of A,
// B, C leaves B and C at new places, so both are laid out again.
void LabelPass::prepare(const std::vector<WorldLabel>& labels) {
    vertices_.clear();
    TextBox box;
    box.pixelSize = GlyphAtlas::kDistanceFieldSize;
    box.align = HorizontalAlign::Center;
    box.verticalAlign = VerticalAlign::Middle;
    laidOut_.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const WorldLabel& label = labels[i];
        const Font& font = fonts_.face(label.bold);
        // The same label as last frame at this place, moved or faded: its layout stands.
        LaidOut& laidOut = laidOut_[i];
        // Colour and size are not compared, because both are applied below from the label itself.
        // An entry fresh from resize has no glyphs, which forces its first layout even if the
        // other fields happen to match.
        if (laidOut.text != label.text || laidOut.bold != label.bold || laidOut.glyphs.empty()) {
            laidOut.text = label.text;
            laidOut.bold = label.bold;
            laidOut.glyphs.clear();
            layout_.layout(font, label.text, label.color, box, laidOut.glyphs);
        }
        const std::vector<PlacedGlyph>& glyphs = laidOut.glyphs;
        // World units per layout pixel: were the field size 32, a label of size 0.5 would get
        // 1/64.
        const float worldPerPixel = label.size / GlyphAtlas::kDistanceFieldSize;
        const auto color = colorBytes(label.color);
        const auto outline = colorBytes(label.outlineColor);
        for (const PlacedGlyph& glyph : glyphs) {
            // Asked for again each frame, even under a kept layout, so atlas positions are not
            // carried over from an earlier frame.
            const AtlasGlyph* image =
                atlas_.distanceField(font, FontSet::faceId(label.bold), glyph.glyph);
            if (image == nullptr || image->width == 0) continue;
            const float left = (glyph.pen.x + image->left) * worldPerPixel;
            // The pen's y counts up and the image's top counts down, hence the minus. Pen 0, top
            // -20 and height 26 put the quad from 20 down to -6 pixels.
            const float top = (glyph.pen.y - image->top) * worldPerPixel;
            const float right = left + image->width * worldPerPixel;
            const float bottom = top - image->height * worldPerPixel;
            const auto u0 = static_cast<float>(image->x);
            const auto u1 = static_cast<float>(image->x + image->width);
            const auto v0 = static_cast<float>(image->y);
            const auto v1 = static_cast<float>(image->y + image->height);
            // Four corners in a fixed order around the quad, as draw counts four vertices for
            // each. The smaller v goes with the upper edge.
            vertices_.push_back({label.position, {left, bottom}, {u0, v1}, color, outline});
            vertices_.push_back({label.position, {right, bottom}, {u1, v1}, color, outline});
            vertices_.push_back({label.position, {right, top}, {u1, v0}, color, outline});
            vertices_.push_back({label.position, {left, top}, {u0, v0}, color, outline});
        }
    }
}

// Must follow prepare and come before draw, which counts its quads from vertices_ and not from the
// buffer.
void LabelPass::upload() {
    stream_.upload(vertices_);
}

void LabelPass::draw(const CameraState& camera, const RenderFrame& frame, DrawStats& stats) {
    if (vertices_.empty()) return;
    program_.use();
    camera_.set(gl_, camera, frame);
    atlas_.bind(gl_, atlasSampler_, atlasTexel_);
    gl_.Enable(GL_BLEND);
    // The shader has already multiplied colour by alpha, so the source factor is one; GL_SRC_ALPHA
    // would darken soft edges by applying alpha twice.
    gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads of neighbouring glyphs can overlap, and depth written by one quad's soft edge could
    // hide the next.
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    stream_.bind();
    const int quadCount = static_cast<int>(vertices_.size() / 4);
    quads_.draw(quadCount);
    stream_.unbind();
    // Put back because clearing the depth buffer obeys this mask as well.
    gl_.DepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += quadCount * 2;
}

}  // namespace regolith::render
