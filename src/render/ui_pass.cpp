// UI text is laid out at a whole pixel size with pens snapped to whole pixels, so each glyph
// image lands texel for pixel and stays crisp.
#include "render/ui_pass.h"

#include "render/color_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace regolith::render {

namespace {

// Takes positions in pixels, y up from the lower left corner, to clip space: on a screen 1920
// wide, x = 480 becomes 480 / 1920 * 2 - 1 = -0.5. aLocal is the offset from the centre for a rect
// and an atlas texel for a glyph.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aOutline;
uniform vec2 uInverseScreen;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
out vec4 vOutline;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    vOutline = aOutline;
    gl_Position = vec4(aPosition * uInverseScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One shader draws both kinds of quad, so they can share a draw call; aParams.z above 0.5 marks a
// glyph. For a rect the signed distance to the rounded edge is negative inside, and the outline
// lies within the edge: at width 2, a pixel 1 inside has shape 1 and inside 0, so it is all rim.
// The fill cuts the body but not the rim. Colours leave premultiplied by alpha, which the blend
// function in draw() expects.
constexpr const char* kFragmentShader = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
in vec4 vOutline;
uniform sampler2D uAtlas;
uniform vec2 uAtlasTexel;
layout(location = 0) out vec4 fragColor;

const float kTurn = 6.2831853;

float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// How much of this pixel lies in the filled part, with a one-pixel soft edge.
float filled(vec2 p, vec2 halfSize) {
    float fill = vParams.x;
    if (fill >= 1.0) return 1.0;
    if (fill <= 0.0) return 0.0;
    if (vParams.y < 0.5) return clamp(fill * 2.0 * halfSize.x - (p.x + halfSize.x) + 0.5, 0.0, 1.0);
    float turn = atan(p.x, p.y) / kTurn;  // 0 at twelve o'clock, growing clockwise
    if (turn < 0.0) turn += 1.0;
    return clamp(min(fill - turn, turn) * kTurn * length(p) + 0.5, 0.0, 1.0);
}

void main() {
    if (vParams.z > 0.5) {
        float coverage = texture(uAtlas, vLocal * uAtlasTexel).r * vColor.a;
        fragColor = vec4(vColor.rgb * coverage, coverage);
        return;
    }
    vec2 halfSize = vShape.xy;
    float radius = min(vShape.z, min(halfSize.x, halfSize.y));
    float distance = roundedBox(vLocal, halfSize, radius);
    float shape = clamp(0.5 - distance, 0.0, 1.0);
    float inside = clamp(0.5 - distance - vShape.w, 0.0, 1.0);
    float body = inside * filled(vLocal, halfSize) * vColor.a;
    float rim = (shape - inside) * vOutline.a;
    float alpha = body + rim * (1.0 - body);
    fragColor = vec4(vColor.rgb * body + vOutline.rgb * rim * (1.0 - body), alpha);
}
)";

}  // namespace

UiPass::UiPass(const GlApi& gl, const FontSet& fonts, GlyphAtlas& atlas, QuadIndices& quads)
    : gl_(gl),
      fonts_(fonts),
      atlas_(atlas),
      quads_(quads),
      stream_(gl),
      program_(gl, "ui", {kVertexShader}, {kFragmentShader}) {
    inverseScreen_ = program_.uniform("uInverseScreen");
    atlasSampler_ = program_.uniform("uAtlas");
    atlasTexel_ = program_.uniform("uAtlasTexel");
    auto attribute = [&](GLuint location, int size, GLenum type, std::size_t offset) {
        stream_.attribute(location, size, type, sizeof(UiVertex), offset);
    };
    // The locations must match those in kVertexShader. The two colours are stored as bytes and
    // reach the shader as 0..1.
    attribute(0, 2, GL_FLOAT, offsetof(UiVertex, position));
    attribute(1, 2, GL_FLOAT, offsetof(UiVertex, local));
    attribute(2, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color));
    attribute(3, 4, GL_FLOAT, offsetof(UiVertex, shape));
    attribute(4, 4, GL_FLOAT, offsetof(UiVertex, params));
    attribute(5, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, outline));
}

// Leaves vertices_ with the quads of the kept items in front and those of the remaining items,
// rebuilt on each call, behind them. Call it before upload() and draw().
void UiPass::prepare(const RenderFrame& frame) {
    const std::size_t kept = std::min(frame.uiKept, frame.ui.size());
    const bool sameAtlas = atlas_.clears() == keptAtlasClears_;
    // Revision 0 never counts as unchanged. Once the atlas has been cleared, the texel positions
    // in the old glyph quads no longer hold, so they cannot be reused even for equal items.
    if (frame.uiRevision == 0 || frame.uiRevision != keptRevision_ || !sameAtlas) {
        keep(frame.ui, kept, sameAtlas);
        keptRevision_ = frame.uiRevision;
        keptAtlasClears_ = atlas_.clears();
        sent_ = false;
    } else if (vertices_.size() != keptVertices_) {
        // Drops the quads that the last call put behind the kept ones.
        vertices_.resize(keptVertices_);
        sent_ = false;
    }
    for (std::size_t i = kept; i < frame.ui.size(); ++i) addItem(frame.ui[i], vertices_);
    if (vertices_.size() != keptVertices_) sent_ = false;
}

// An item equal to the one kept at its place keeps its quads, copied: laying text out again is
// what costs, and a new revision mostly brings one new label (the money).
void UiPass::keep(const std::vector<UiItem>& items, std::size_t kept, bool reuse) {
    // Built in a second vector because the old quads are copied out of vertices_ meanwhile. The
    // swaps at the end let both vectors keep their storage for the next time.
    fresh_.clear();
    freshRanges_.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const std::size_t first = fresh_.size();
        // Items are compared place by place, so one inserted at the front makes those after it be
        // built anew unless they happen to equal their predecessor at that place.
        if (reuse && i < keptItems_.size() && keptItems_[i] == items[i]) {
            const auto from = vertices_.begin() + static_cast<std::ptrdiff_t>(keptRanges_[i].first);
            fresh_.insert(fresh_.end(), from,
                          from + static_cast<std::ptrdiff_t>(keptRanges_[i].count));
        } else {
            addItem(items[i], fresh_);
        }
        // A range is stored for each item, since a text gives four vertices per visible glyph and
        // an item may give none.
        freshRanges_[i] = {first, fresh_.size() - first};
    }
    vertices_.swap(fresh_);
    keptRanges_.swap(freshRanges_);
    keptItems_.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(kept));
    keptVertices_ = vertices_.size();
}

void UiPass::addItem(const UiItem& item, std::vector<UiVertex>& out) {
    if (const auto* rect = std::get_if<UiRect>(&item))
        addRect(*rect, out);
    else
        addText(std::get<UiText>(item), out);
}

// The corners go round the quad from the lower left: lower right, upper right, upper left. The
// shared quad indices and the division by 4 in draw() count on four vertices in this order.
void UiPass::addQuad(Vec2 low, Vec2 high, Vec2 localLow, Vec2 localHigh, const UiVertex& common,
                     std::vector<UiVertex>& out) {
    UiVertex vertex = common;
    const Vec2 corners[4][2] = {{low, localLow},
                                {{high.x, low.y}, {localHigh.x, localLow.y}},
                                {high, localHigh},
                                {{low.x, high.y}, {localLow.x, localHigh.y}}};
    for (const auto& corner : corners) {
        vertex.position = corner[0];
        vertex.local = corner[1];
        out.push_back(vertex);
    }
}

void UiPass::addRect(const UiRect& rect, std::vector<UiVertex>& out) {
    // An empty or inverted rect adds no vertices, so its kept range has count 0.
    if (rect.width <= 0 || rect.height <= 0) return;
    const Vec2 half{rect.width / 2, rect.height / 2};
    UiVertex common{};
    common.color = colorBytes(rect.color);
    common.shape = {half.x, half.y, std::max(rect.cornerRadius, 0.0f),
                    std::max(rect.outlineWidth, 0.0f)};
    common.params = {rect.fill, rect.fillMode == FillMode::Radial ? 1.0f : 0.0f, 0.0f, 0.0f};
    common.outline = colorBytes(rect.outlineColor);
    const Vec2 low{rect.x, rect.y};
    // Local coordinates run from -half to half, so the shader measures from the centre: a 200 by
    // 50 rect spans -100, -25 to 100, 25.
    addQuad(low, low + 2.0f * half, -half, half, common, out);
}

void UiPass::addText(const UiText& text, std::vector<UiVertex>& out) {
    const Font& font = fonts_.face(text.bold);
    const int pixelSize = layout_.drawnPixelSize(font, text);
    TextBox box = TextBox::of(text);
    // The layout must use the size the glyph images are fetched at, not the one the text asked
    // for, or the spacing would not match the images.
    box.pixelSize = static_cast<float>(pixelSize);
    glyphs_.clear();
    layout_.layout(font, text.runs, text.color, box, glyphs_);
    UiVertex common{};
    // The third value sends the quad down the glyph branch of the shader, which reads neither
    // shape nor outline.
    common.params = {1.0f, 0.0f, 1.0f, 0.0f};
    for (const PlacedGlyph& glyph : glyphs_) {
        const AtlasGlyph* image =
            atlas_.coverage(font, FontSet::faceId(text.bold), glyph.glyph, pixelSize);
        // A glyph with nothing to draw can be skipped without closing the gap, as the pens already
        // include its advance.
        if (image == nullptr || image->width == 0) continue;
        const float left = std::round(glyph.pen.x) + static_cast<float>(image->left);
        // image->top counts downward from the baseline: with the pen at 100, a top of -18 and a
        // height of 20, the quad reaches from 98 to 118.
        const float top = std::round(glyph.pen.y) - static_cast<float>(image->top);
        const Vec2 low{left, top - static_cast<float>(image->height)};
        const Vec2 high{left + static_cast<float>(image->width), top};
        // Atlas rows run downward while the screen's y runs up, so the lower edge of the quad
        // takes the image's last row.
        const Vec2 texelLow{static_cast<float>(image->x),
                            static_cast<float>(image->y + image->height)};
        const Vec2 texelHigh{static_cast<float>(image->x + image->width),
                             static_cast<float>(image->y)};
        common.color = colorBytes(glyph.color);
        addQuad(low, high, texelLow, texelHigh, common, out);
    }
}

// Sends the vertices only if prepare() changed them. It belongs between prepare() and draw(),
// which otherwise draws from the buffer's earlier contents.
void UiPass::upload() {
    if (sent_) return;
    stream_.upload(vertices_);
    sent_ = true;
}

// Both screen sizes must be above zero, as they are divided by. Everything goes out in one call,
// so the order of the items is the order in which they cover each other. Blending is left enabled
// afterwards.
void UiPass::draw(int screenWidth, int screenHeight, DrawStats& stats) {
    if (vertices_.empty()) return;
    program_.use();
    gl_.Uniform2f(inverseScreen_, 1.0f / static_cast<float>(screenWidth),
                  1.0f / static_cast<float>(screenHeight));
    atlas_.bind(gl_, atlasSampler_, atlasTexel_);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.bind();
    const int quadCount = static_cast<int>(vertices_.size() / 4);
    quads_.draw(quadCount);
    stream_.unbind();
    ++stats.drawCalls;
    stats.triangles += quadCount * 2;
}

}  // namespace regolith::render
