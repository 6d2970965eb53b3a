// The UI frame stage: holds the screen size, lays canvases out, and at frame step 1 turns the
// frame's touches into widget pointer events. A touch that begins over a widget sends it Down and
// stays with it; the end sends Up to that widget, and Click when the touch ends still over it; a
// cancelled touch sends Up only. The renderer and the camera ask it what lies under a point.
// Owned by whoever builds the engine: `UiSystem ui; engine.addStage(ui);`.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_element.h"
#include "platform/ui_layout.h"

namespace regolith {

class UiWidget;

class UiSystem : public FrameStage {
  public:
    using Visitor = std::function<void(const UiElement&)>;

    UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void input(Engine& engine) override;
    void sceneChanged(Engine& engine) override;

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    // The screen size of the engine's UiSystem stage; 540x960 when it has none.
    static Vec2 screenSizeFor(const Engine& engine);

    // Every active object under the scene's active canvases with an image, label or widget, in
    // draw order: canvases in scene order, each depth-first, parents before children, siblings
    // in order. An object without a UiRect fills its parent's rectangle. A canvas below another
    // one starts afresh on the whole screen with its own scale.
    void forEachElement(const Scene& scene, const Visitor& visit) const;
    // The same elements, laid out once and kept: brought up to date with what changed since the
    // last call (nothing, in a steady frame). What a frame draws; see ui_layout.h.
    const UiLayout& laidOut(const Scene& scene) const;

    // The topmost (last drawn) active, interactable widget under the point; null when none.
    UiWidget* pointerAt(const Scene& scene, Vec2 screen) const;
    UiWidget* pointerAt(Vec2 screen) const;  // in the scene of the engine this stage runs in
    // Under an active widget (interactable or not) or a visible image: the camera leaves such
    // touches alone.
    bool isOverUi(const Scene& scene, Vec2 screen) const;
    bool isOverUi(Vec2 screen) const;

  private:
    template <class Visit>
    void walk(const Scene& scene, Visit&& visit) const;
    const Scene* currentScene() const;
    float currentTextScale() const;
    void release(const Scene& scene, int fingerId, Vec2 screen, bool clickIfOver);

    Vec2 screenSize_{540, 960};
    const Engine* engine_ = nullptr;
    std::vector<std::pair<int, Ref<UiWidget>>> pressed_;  // finger id, widget it began on
    mutable UiLayout layout_;  // kept for laidOut(), which follows change as it reads
};

}  // namespace regolith
