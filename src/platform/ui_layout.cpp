#include "platform/ui_layout.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_order.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_part.h"
#include "platform/ui_rect.h"

namespace regolith {

namespace {

std::uint64_t shapes = 0;  // in the whole program, so that no two layouts share a shape

}  // namespace

UiLayout::~UiLayout() {
    forgetParts();
}

void UiLayout::update(const Scene& scene, Vec2 screenSize, float textScale) {
    const bool whole = stale_ || &scene != scene_ || scene.serial() != sceneSerial_ ||
                       screenSize != screenSize_ || textScale != textScale_ ||
                       UiPart::reshapes() != seenReshapes_ ||
                       SceneObject::uiReparents() != seenReparents_;
    if (!whole) {
        if (!movedNodes_.empty()) placeAgain();
        return;
    }
    scene_ = &scene;
    sceneSerial_ = scene.serial();
    screenSize_ = screenSize;
    textScale_ = textScale;
    seenReshapes_ = UiPart::reshapes();
    seenReparents_ = SceneObject::uiReparents();
    stale_ = false;
    layOut(scene);
}

void UiLayout::layOut(const Scene& scene) {
    forgetParts();
    nodes_.clear();
    changes_.clear();
    movedNodes_.clear();
    shape_ = ++shapes;
    revision_ = 0;
    ui_canvas_order::forEachTopCanvas(scene,
                                      [this](const SceneObject& canvas) { add(canvas, kNoNode); });
}

// Marks hidden objects too, without going below them: one shown again asks for a new layout
// through its own parts or those below it, whose nearest marked object is then this one.
void UiLayout::add(const SceneObject& object, std::uint32_t parent) {
    object.markLaidOutInUi();
    if (!object.activeInHierarchy()) return;
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    Node& node = nodes_.emplace_back();
    node.object = &object;
    node.parent = parent;
    node.canvas = object.getComponent<UiCanvas>();
    if (!node.canvas) node.ownRect = object.getComponent<UiRect>();
    node.image = object.getComponent<UiImage>();
    node.label = object.getComponent<UiLabel>();
    node.stamp = revision_;
    list(node.canvas, index);
    list(node.ownRect, index);
    list(node.image, index);
    list(node.label, index);
    place(index);
    for (const SceneObject* child : object.children()) add(*child, index);
    nodes_[index].end = static_cast<std::uint32_t>(nodes_.size());
}

void UiLayout::list(const UiPart* part, std::uint32_t node) {
    if (!part) return;
    // A part follows one layout; another that listed it would no longer hear of its changes.
    if (part->layout_ && part->layout_ != this) part->layout_->stale_ = true;
    part->layout_ = this;
    part->node_ = node;
}

// As UiSystem::forEachElement places them: a canvas covers the screen at its own scale, an own
// rectangle is placed in its parent's, and an object without one fills its parent's.
void UiLayout::place(std::uint32_t index) {
    Node& node = nodes_[index];
    if (node.canvas) {
        node.rect = {{0, 0}, screenSize_};
        node.scale = node.canvas->scaleFor(screenSize_);
        return;
    }
    const Node& parent = nodes_[node.parent];
    node.rect = parent.rect;
    node.scale = parent.scale;
    if (node.ownRect) {
        node.rect = node.ownRect->placeIn(parent.rect, parent.scale);
        node.scale *= node.ownRect->scale();
    }
}

// Each moved node and everything inside it, once: a subtree that holds another moved node
// places that one too.
void UiLayout::placeAgain() {
    std::sort(movedNodes_.begin(), movedNodes_.end());
    std::uint32_t placedUpTo = 0;
    for (const std::uint32_t moved : movedNodes_) {
        if (moved < placedUpTo || moved >= nodes_.size()) continue;
        placedUpTo = nodes_[moved].end;
        for (std::uint32_t index = moved; index < placedUpTo; ++index) {
            place(index);
            stamp(index);
        }
    }
    movedNodes_.clear();
}

void UiLayout::stamp(std::uint32_t node) {
    nodes_[node].stamp = ++revision_;
    // Only the latest change of a node counts: once the log holds many more changes than there
    // are nodes, the older ones go (a label whose text changes every frame writes one a frame).
    if (changes_.size() >= 2 * nodes_.size() + 64)
        std::erase_if(changes_, [this](const Change& change) {
            return nodes_[change.node].stamp != change.stamp;
        });
    changes_.push_back({node, revision_});
}

void UiLayout::forget(const UiPart& part, std::uint32_t index) {
    if (index < nodes_.size()) {
        Node& node = nodes_[index];
        if (node.canvas == &part) node.canvas = nullptr;
        if (node.ownRect == &part) node.ownRect = nullptr;
        if (node.image == &part) node.image = nullptr;
        if (node.label == &part) node.label = nullptr;
    }
    stale_ = true;
}

void UiLayout::forgetParts() {
    auto unlist = [this](const UiPart* part) {
        if (part && part->layout_ == this) part->layout_ = nullptr;
    };
    for (const Node& node : nodes_) {
        unlist(node.canvas);
        unlist(node.ownRect);
        unlist(node.image);
        unlist(node.label);
    }
}

}  // namespace regolith
