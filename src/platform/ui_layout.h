// The laid-out UI of a scene, kept from one frame to the next (the UiSystem holds one): every
// active object under the scene's active canvases, in draw order, with its rectangle, scale and
// UI parts, as UiSystem::forEachElement finds them. It follows change instead of walking the
// scene each frame. A part's field set (by a setter, a scene load or a scenario step) stamps
// that one node with a new revision; a rectangle or canvas that changes lays out again the
// nodes inside it, stamping each. A part shown or hidden (its object or one above it activated,
// made or destroyed), an object reparented into or out of the layout, another scene, screen
// size or text scale lay out the whole list again under a new shape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/ui_screen_rect.h"

namespace regolith {

class Scene;
class SceneObject;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPart;
class UiRect;

class UiLayout {
  public:
    static constexpr std::uint32_t kNoNode = 0xffffffffu;

    struct Node {
        const SceneObject* object = nullptr;
        std::uint32_t parent = kNoNode;  // the node it is placed in; kNoNode at a top canvas
        std::uint32_t end = 0;           // one past its last descendant
        Rect rect;                       // screen pixels from the bottom-left corner
        float scale = 1;                 // reference pixels to screen pixels
        const UiCanvas* canvas = nullptr;
        const UiRect* ownRect = nullptr;  // null on a canvas, which covers the screen
        const UiImage* image = nullptr;
        const UiLabel* label = nullptr;
        std::uint64_t stamp = 0;  // the revision at which it was laid out or last changed
    };

    UiLayout() = default;
    ~UiLayout();
    UiLayout(const UiLayout&) = delete;
    UiLayout& operator=(const UiLayout&) = delete;

    // Lays out what changed since the last call, or everything when it must.
    void update(const Scene& scene, Vec2 screenSize, float textScale);

    const std::vector<Node>& nodes() const { return nodes_; }
    float textScale() const { return textScale_; }
    // Unique in the program to each whole layout: a node index means one object while it stays.
    std::uint64_t shape() const { return shape_; }
    // The latest stamp of this shape.
    std::uint64_t revision() const { return revision_; }
    // Calls visit(node index) once for each node of this shape stamped after revision `since`.
    template <class Visit>
    void forEachChangedSince(std::uint64_t since, Visit&& visit) const {
        for (auto it = changes_.rbegin(); it != changes_.rend() && it->stamp > since; ++it)
            if (nodes_[it->node].stamp == it->stamp) visit(it->node);
    }

  private:
    friend class UiPart;

    struct Change {
        std::uint32_t node;
        std::uint64_t stamp;
    };

    void layOut(const Scene& scene);
    void add(const SceneObject& object, std::uint32_t parent);
    void list(const UiPart* part, std::uint32_t node);
    void place(std::uint32_t node);
    void placeAgain();
    void stamp(std::uint32_t node);
    void forgetParts();
    // From the parts.
    void drawingChanged(std::uint32_t node) { stamp(node); }
    void placeChanged(std::uint32_t node) { movedNodes_.push_back(node); }
    void forget(const UiPart& part, std::uint32_t node);

    const Scene* scene_ = nullptr;
    std::uint64_t sceneSerial_ = 0;
    Vec2 screenSize_{0, 0};
    float textScale_ = 1;
    std::uint64_t seenReshapes_ = 0;
    std::uint64_t seenReparents_ = 0;
    bool stale_ = true;  // laid out anew at the next update
    std::uint64_t shape_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<Node> nodes_;
    std::vector<Change> changes_;            // in stamp order
    std::vector<std::uint32_t> movedNodes_;  // to place again at the next update
};

}  // namespace regolith
