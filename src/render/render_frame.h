// One frame to draw, as plain data filled by the caller: cameras, lit mesh instances, billboard
// particles, world labels and the UI on top. The renderer keeps nothing of it after draw() but
// the standing meshes, which it holds on the GPU until they change, and what it made of the kept
// UI items.
// Screen positions are pixels from the bottom-left corner, y up; colours are 0..1 channels.
#pragma once

#include "platform/drawn_particle.h"
#include "platform/math.h"
#include "platform/rich_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace regolith::render {

// Procedural unit meshes, built once. Box: 1x1x1 centred on the origin. Plane: 1x1 in XZ,
// facing +Y. Cylinder: diameter 1, height 1 along Y, centred. Wedge: the box's footprint with a
// ramp rising from the bottom at -Z to the top at +Z. Sphere: diameter 1.
enum class MeshKind : std::uint8_t { Box, Plane, Cylinder, Wedge, Sphere, Count };

struct Material {
    Color color{1, 1, 1, 1};  // alpha below 1 draws blended, after everything opaque
    float emissive = 0;       // 0 lit by the scene .. 1 shows its colour regardless of light
    // (alpha and emissive are drawn in steps of 1/255)
};

struct MeshInstance {
    MeshKind mesh = MeshKind::Box;
    Material material;
    Mat4 model{1.0f};  // translation * rotation * scale (affine); scale sets the size
};

// Opaque meshes that stand still, kept by the renderer from one frame to the next so that a
// steady frame sends none of them again. Slot k is one drawable for as long as `generation`
// stays; `changed` lists the slots written since the previous build (shown, hidden, moved). A
// renderer that did not draw the previous build (`build` is not one past the last it drew) or
// sees a new generation takes every slot anew.
// A slot may stand still in the frame of an anchor instead of the world's (a truck's part, in
// the truck's): its model is then relative to the anchor, whose world matrix is sent every
// frame in `anchors`, and the slot is drawn at anchors[anchor] * model.
struct StandingMeshes {
    static constexpr std::uint32_t kWorld = 0xffffffffu;  // the slot's model is its world matrix

    std::vector<MeshInstance> slots;
    std::vector<std::uint8_t> shown;      // 0: the slot draws nothing
    std::vector<std::uint32_t> anchorOf;  // by slot: an index into anchors, or kWorld
    std::vector<std::uint32_t> changed;
    std::vector<Mat4> anchors;     // world matrices, this frame's; unused ones hold anything
    std::uint64_t generation = 0;  // unique in the process: 0 means no standing meshes
    std::uint64_t build = 0;

    // Empties every slot under a new generation.
    void reset() {
        static std::uint64_t generations = 0;  // one counter in the program (an inline function)
        slots.clear();
        shown.clear();
        anchorOf.clear();
        changed.clear();
        anchors.clear();
        generation = ++generations;
    }
    std::uint32_t add() {
        slots.emplace_back();
        shown.push_back(0);
        anchorOf.push_back(kWorld);
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    void write(std::uint32_t slot, const MeshInstance& instance, std::uint32_t anchor = kWorld) {
        slots[slot] = instance;
        shown[slot] = 1;
        anchorOf[slot] = anchor;
        changed.push_back(slot);
    }
    void hide(std::uint32_t slot) {
        if (!shown[slot]) return;
        shown[slot] = 0;
        changed.push_back(slot);
    }
    // Where the slot is drawn this frame.
    Mat4 worldModel(std::uint32_t slot) const {
        const std::uint32_t anchor = anchorOf[slot];
        return anchor == kWorld ? slots[slot].model : anchors[anchor] * slots[slot].model;
    }
};

enum class CameraClear : std::uint8_t { SkyColor, DepthOnly, Nothing };

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // bottom-left corner
};

struct CameraView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    PixelRect viewport;  // zero width or height: the whole screen
    int depth = 0;       // draw order: the highest depth is drawn last
    CameraClear clear = CameraClear::SkyColor;
};

// The defaults are a low Martian afternoon sun: warm, from behind the viewer's left shoulder
// when the camera looks along +Z.
struct DirectionalLight {
    Vec3 direction{0.4f, -1.0f, 0.6f};  // the way the light travels, from the sun to the ground
    Color color{1.0f, 0.92f, 0.82f, 1};
    float intensity = 0.7f;
};

// As the engine keeps them: the frame takes an effect's live particles in one copy.
using Particle = regolith::DrawnParticle;

struct WorldLabel {
    Vec3 position{0, 0, 0};  // the centre of the text
    std::string text;
    float size = 1;  // world height of one em
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0};  // a soft rim that keeps the text readable over the scene
    bool bold = true;
};

enum class FillMode : std::uint8_t { Horizontal, Radial };

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;
    // The shown part: Horizontal from the left edge, Radial clockwise from twelve o'clock.
    float fill = 1;
    FillMode fillMode = FillMode::Horizontal;
    float outlineWidth = 0;  // drawn inside the edge, around the whole rect whatever the fill
    Color outlineColor{0, 0, 0, 1};

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct UiText {
    float x = 0, y = 0, width = 0, height = 0;  // the box the text is aligned in
    std::vector<TextRun> runs;                  // runs without a colour take `color`
    Color color{1, 1, 1, 1};
    float pixelSize = 24;      // em size in pixels
    bool shrinkToFit = false;  // drawn smaller where the text would pass its box at pixelSize
    // Above 0: pixelSize is the player's larger text grown from this size; where the larger text
    // would pass its box it is drawn smaller, down to this size (or further with shrinkToFit).
    float grownFrom = 0;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;  // break lines at spaces to fit the box width
    bool bold = false;

    friend bool operator==(const UiText&, const UiText&) = default;
};

using UiItem = std::variant<UiRect, UiText>;

struct RenderFrame {
    int screenWidth = 540;
    int screenHeight = 960;
    // Dusty pink-orange sky and a haze of the same dust.
    Color skyColor{0.87f, 0.63f, 0.50f, 1};
    Color fogColor{0.88f, 0.66f, 0.52f, 1};
    float fogStart = 40;  // distance from the camera plane where fog begins
    float fogEnd = 160;   // and where it hides everything
    DirectionalLight light;
    Color ambientColor{0.42f, 0.35f, 0.33f, 1};
    bool shadows = true;  // opaque meshes shade each other from the light

    std::vector<CameraView> cameras;
    std::vector<MeshInstance> meshes;  // drawn this frame only, after the standing ones
    StandingMeshes standing;
    std::vector<Particle> particles;
    std::vector<WorldLabel> labels;
    // Drawn on top, in this order. The first `uiKept` items are kept from frame to frame by
    // whoever fills them (the frame builder) and stay as they are while `uiRevision` does, so
    // that the renderer may keep what it made of them; whoever changes one of them gives a new
    // revision (unique in the program: uiRevisions()), and 0 says nothing of them. Items after
    // those are this frame's only.
    std::vector<UiItem> ui;
    std::size_t uiKept = 0;
    std::uint64_t uiRevision = 0;

    static std::uint64_t uiRevisions() {
        static std::uint64_t revisions = 0;  // one counter in the program (an inline function)
        return ++revisions;
    }

    // Empties every per-frame list and keeps its memory, so a frame can be refilled without
    // allocating. The standing meshes and the kept UI items stay.
    void clearLists() {
        cameras.clear();
        meshes.clear();
        particles.clear();
        labels.clear();
        ui.erase(ui.begin() + static_cast<std::ptrdiff_t>(std::min(uiKept, ui.size())), ui.end());
    }
};

struct DrawStats {
    int drawCalls = 0;
    int instances = 0;  // mesh instances and particles, counted once per camera
    int triangles = 0;
    int shadowDrawCalls = 0;  // into the sun's shadow map, once per camera
};

}  // namespace regolith::render
