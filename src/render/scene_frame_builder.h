// Reads the scene graph and the UI model into a RenderFrame: every active camera, mesh renderer,
// particle, world label, the light and the environment, then the UI elements in draw order.
// Keeps its lists from frame to frame so that steady frames do not allocate.
//
// Mesh renderers follow change: the first build of a scene lays every one out as standing (a
// slot of RenderFrame::standing, which the renderer keeps on the GPU) and asks the scene to list
// what happens to them (SceneObject::trackForDrawing). Later builds read only what the scene
// listed (shown, hidden, moved, made, destroyed) and the drawables that move. One that moves
// with a parent (a truck's part as the truck drives) stands still in the parent's frame: its
// slot holds its own transform, anchored to the parent, whose world matrix alone is sent each
// frame, and it is written again only when it moves in that frame. One without a parent leaves
// its standing slot and is sent every frame. Once they have stood still for a while they stand
// in the world's frame again. Blended ones are always sent, so that they are drawn after what
// they cover, in the order they were found. A renderer's mesh and colour are read when its
// object is made, shown or moved.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/render_frame.h"
#include "render/ui_frame_list.h"

namespace regolith {
class Camera;
class MeshRenderer;
class Scene;
class SceneObject;
class UiSystem;
}  // namespace regolith

namespace regolith::render {

class SceneFrameBuilder {
  public:
    // Builds still standing for this long (a second at 60 fps) take a moving drawable back into
    // the standing meshes.
    static constexpr std::uint32_t kSettleBuilds = 60;

    void build(Scene& scene, const UiSystem& ui, glm::ivec2 screenSize, RenderFrame& frame);

    // What the last build found: drawables kept standing (riding ones among them), riding with
    // an anchor, sent as moving, and the anchors whose matrices were sent.
    std::size_t standingCount() const { return drawn_.size() - freeSlots_.size() - moving_.size(); }
    std::size_t ridingCount() const { return riding_; }
    std::size_t movingCount() const { return moving_.size(); }
    std::size_t anchorCount() const { return anchors_.size() - freeAnchors_.size(); }

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Drawn {
        const MeshRenderer* renderer = nullptr;  // null: a free slot
        SceneObject* object = nullptr;
        std::uint32_t version = 0;  // of the object's transform, when last read
        std::uint32_t stillFor = 0;
        std::uint32_t movingAt = kNone;  // its place in moving_, kNone while standing
        std::uint32_t nextOfObject = kNone;
        std::uint32_t anchor = kNone;   // riding: its anchor in anchors_
        std::uint32_t riderAt = kNone;  // riding: its place in the anchor's riders
        std::uint32_t writtenAt = 0;    // riding: the build that last wrote it
    };
    // A parent that drawables ride with.
    struct Anchor {
        SceneObject* object = nullptr;  // null: a free anchor
        std::uint32_t version = 0;      // of its transform, when last read
        std::uint32_t stillFor = 0;
        std::vector<std::uint32_t> riders;  // slots
    };

    void layOut(Scene& scene, RenderFrame& frame);
    void follow(Scene& scene, RenderFrame& frame);
    void add(const MeshRenderer& renderer, StandingMeshes& standing);
    void forget(std::uint32_t slot, StandingMeshes& standing);
    void changed(std::uint32_t slot, StandingMeshes& standing);
    void startMoving(std::uint32_t slot, StandingMeshes& standing);
    void stopMoving(std::uint32_t slot);
    void startRiding(std::uint32_t slot, SceneObject& parent, StandingMeshes& standing);
    void writeRiding(std::uint32_t slot, StandingMeshes& standing);
    void stopRiding(std::uint32_t slot);
    void standInWorld(std::uint32_t slot, StandingMeshes& standing);
    void sendAnchors(StandingMeshes& standing);
    void settleRiders(std::uint32_t anchor, StandingMeshes& standing);
    void sendMoving(RenderFrame& frame);

    std::vector<Camera*> cameras_;
    std::uint64_t sceneSerial_ = 0;
    const RenderFrame* frame_ = nullptr;
    std::uint64_t generation_ = 0;
    std::uint64_t seenCreated_ = 0;
    std::vector<Drawn> drawn_;  // by standing slot
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const SceneObject*, std::uint32_t> firstSlot_;
    std::vector<std::uint32_t> moving_;  // slots, blended ones among them
    std::vector<Anchor> anchors_;        // by index in StandingMeshes::anchors
    std::vector<std::uint32_t> freeAnchors_;
    std::unordered_map<const SceneObject*, std::uint32_t> anchorOf_;
    std::size_t riding_ = 0;
    std::uint32_t builds_ = 0;
    std::vector<SceneObject*> madeObjects_;  // kept for its room
    UiFrameList uiList_;
};

}  // namespace regolith::render
