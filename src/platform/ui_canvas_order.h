// The order the UI is drawn in: a scene's active canvases that lie below no other canvas, in
// scene order (depth first, parents before their children, siblings in order). Shared by the
// UiSystem's walk and the kept layout, which must agree element for element.
#pragma once

#include <cstddef>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_canvas.h"

namespace regolith::ui_canvas_order {

inline std::size_t depthOf(const SceneObject* object) {
    std::size_t depth = 0;
    for (; object->parent(); object = object->parent()) ++depth;
    return depth;
}

// Depth-first scene order: parents before their children, siblings in order.
inline bool drawsBefore(const SceneObject* a, const SceneObject* b) {
    std::size_t depthA = depthOf(a);
    std::size_t depthB = depthOf(b);
    for (std::size_t depth = depthA; depth > depthB; --depth) a = a->parent();
    for (std::size_t depth = depthB; depth > depthA; --depth) b = b->parent();
    if (a == b) return depthA < depthB;
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->siblingIndex() < b->siblingIndex();
}

inline bool belowAnotherCanvas(const SceneObject& object) {
    for (const SceneObject* up = object.parent(); up; up = up->parent())
        if (up->getComponent<UiCanvas>()) return true;
    return false;
}

// Picks the next canvas in scene order each round instead of sorting a copy: a handful of
// canvases, no allocation, and a visitor may start another walk.
template <class Visit>
void forEachTopCanvas(const Scene& scene, Visit&& visit) {
    const SceneObject* previous = nullptr;
    while (true) {
        const SceneObject* next = nullptr;
        for (const UiCanvas* canvas : UiCanvas::created()) {
            const SceneObject* object = &canvas->object();
            if (&object->scene() != &scene || !object->activeInHierarchy() ||
                belowAnotherCanvas(*object))
                continue;
            if ((!previous || drawsBefore(previous, object)) &&
                (!next || drawsBefore(object, next)))
                next = object;
        }
        if (!next) return;
        visit(*next);
        previous = next;
    }
}

}  // namespace regolith::ui_canvas_order
