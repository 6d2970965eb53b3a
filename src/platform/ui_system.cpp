/*
 * Walks the objects under the scene's top canvases, working out each rectangle and scale from the
 * parent's, and answers point queries from that walk. Hit tests walk the scene anew instead of
 * reading the kept layout, so a touch sees what an earlier touch of the same frame changed. For
 * touches, pressed_ links a finger to the widget it began on, from the Down until release() or a
 * scene change. The queries without a scene argument use the engine last given to input() or
 * sceneChanged(), or the current engine before either has run.
 */
#include "platform/ui_system.h"

#include <algorithm>

#include "platform/player_options.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_order.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "platform/ui_widget.h"

namespace regolith {

namespace {

// Rectangle and scale are passed by value, so what one child changes does not reach its siblings.
template <class Visit>
void visitObject(const SceneObject& object, const Rect& parent, float scale, float textScale,
                 Vec2 screen, Visit& visit) {
    // Returning here also skips the children, so an inactive object hides its whole subtree.
    if (!object.activeInHierarchy()) return;
    Rect rect = parent;
    // The canvas is looked for first: a UiRect on the same object is then not used for placing it.
    if (const auto* canvas = object.getComponent<UiCanvas>()) {
        rect = {{0, 0}, screen};
        scale = canvas->scaleFor(screen);
    } else if (const auto* own = object.getComponent<UiRect>()) {
        // Placed with the parent's scale, before its own is multiplied in. With a parent scale of
        // 2 and an own scale of 0.5, placeIn() gets 2, while the element and its children get 1.
        rect = own->placeIn(parent, scale);
        scale *= own->scale();
    }
    UiElement element{&object,
                      rect,
                      scale,
                      object.getComponent<UiImage>(),
                      object.getComponent<UiLabel>(),
                      object.getComponent<UiWidget>(),
                      textScale};
    // An object with none of the three is not reported, but its children are still visited inside
    // its rectangle.
    if (element.image || element.label || element.widget) visit(element);
    for (const SceneObject* child : object.children())
        visitObject(*child, rect, scale, textScale, screen, visit);
}

}  // namespace

UiSystem::UiSystem() {
    pressed_.reserve(10);
}

Vec2 UiSystem::screenSizeFor(const Engine& engine) {
    const UiSystem* ui = engine.findStage<UiSystem>();
    return ui ? ui->screenSize_ : Vec2{540, 960};
}

template <class Visit>
void UiSystem::walk(const Scene& scene, Visit&& visit) const {
    // Read once per walk, so all elements of a walk share one text scale.
    const float textScale = currentTextScale();
    ui_canvas_order::forEachTopCanvas(scene, [&](const SceneObject& canvas) {
        visitObject(canvas, Rect{{0, 0}, screenSize_}, 1.0f, textScale, screenSize_, visit);
    });
}

float UiSystem::currentTextScale() const {
    return engine_ ? PlayerOptions::textScale(engine_->settings()) : 1.0f;
}

// The reference is to the one kept layout, which the next call updates in place.
const UiLayout& UiSystem::laidOut(const Scene& scene) const {
    layout_.update(scene, screenSize_, currentTextScale());
    return layout_;
}

void UiSystem::forEachElement(const Scene& scene, const Visitor& visit) const {
    walk(scene, visit);
}

UiWidget* UiSystem::pointerAt(const Scene& scene, Vec2 screen) const {
    const SceneObject* hit = nullptr;
    // Later elements are drawn on top, so each match replaces the one before. A widget that is not
    // interactable is passed over and does not block one beneath it.
    walk(scene, [&](const UiElement& element) {
        if (element.widget && element.widget->interactable() && element.rect.contains(screen))
            hit = element.object;
    });
    return hit ? hit->getComponent<UiWidget>() : nullptr;
}

bool UiSystem::isOverUi(const Scene& scene, Vec2 screen) const {
    bool over = false;
    walk(scene, [&](const UiElement& element) {
        // A label alone does not count, nor does an image with alpha 0 unless a widget is on the
        // same object.
        bool solid = element.widget || (element.image && element.image->color().a > 0);
        over = over || (solid && element.rect.contains(screen));
    });
    return over;
}

const Scene* UiSystem::currentScene() const {
    const Engine* engine =
        engine_ ? engine_ : (Engine::hasCurrent() ? &Engine::current() : nullptr);
    return engine && engine->hasScene() ? &engine->scene() : nullptr;
}

UiWidget* UiSystem::pointerAt(Vec2 screen) const {
    const Scene* scene = currentScene();
    return scene ? pointerAt(*scene, screen) : nullptr;
}

bool UiSystem::isOverUi(Vec2 screen) const {
    const Scene* scene = currentScene();
    return scene && isOverUi(*scene, screen);
}

void UiSystem::sceneChanged(Engine& engine) {
    engine_ = &engine;
    // A finger held across the change is forgotten: lifting it sends neither Up nor Click in the
    // new scene.
    pressed_.clear();
}

void UiSystem::input(Engine& engine) {
    engine_ = &engine;
    if (!engine.hasScene()) return;
    const Scene& scene = engine.scene();
    for (const Touch& touch : engine.touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                // A finger that begins again without having ended lost its end: treat it as
                // cancelled.
                release(scene, touch.fingerId, touch.position, false);
                if (UiWidget* hit = pointerAt(scene, touch.position)) {
                    // Recorded before Down runs, so the press is already known while the bound
                    // operation does its work.
                    pressed_.emplace_back(touch.fingerId, hit);
                    hit->dispatch(PointerEvent::Down);
                }
                break;
            case TouchPhase::Ended:
                release(scene, touch.fingerId, touch.position, true);
                break;
            case TouchPhase::Canceled:
                release(scene, touch.fingerId, touch.position, false);
                break;
            // Moving keeps the press with its first widget, so a finger that slides off and back
            // before lifting still clicks.
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
}

void UiSystem::release(const Scene& scene, int fingerId, Vec2 screen, bool clickIfOver) {
    auto press = std::find_if(pressed_.begin(), pressed_.end(),
                              [fingerId](const auto& each) { return each.first == fingerId; });
    if (press == pressed_.end()) return;
    // The reference is copied out and the entry erased before any event goes out, so a bound
    // operation that changes pressed_ cannot invalidate what is used below.
    Ref<UiWidget> widget = press->second;
    pressed_.erase(press);
    if (!widget) return;
    // Hit-tested before Up runs, so that what Up changes does not decide the click.
    bool click = clickIfOver && pointerAt(scene, screen) == widget.get();
    widget->dispatch(PointerEvent::Up);
    // The widget is tested again because the operation bound to Up may have removed it.
    if (click && widget) widget->dispatch(PointerEvent::Click);
}

}  // namespace regolith
