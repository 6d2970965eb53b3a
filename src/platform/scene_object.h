// A scene object: name, tag, active flag, transform, parent and ordered children, components.
// The scene owns it; everything else holds Ref<SceneObject>. Destruction is deferred to the end of
// the frame, so an object never disappears while the frame walks it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/component_list.h"
#include "platform/component_pool.h"
#include "platform/component_steps.h"
#include "platform/liveness.h"
#include "platform/math.h"

namespace regolith {

class Scene;
class SceneObject;

// What a frame builder is told of a tracked object's moves (SceneObject::trackForDrawing):
// nothing (it reads the moving ones every frame), every change of its world transform (it keeps
// still ones), or only the changes of its own transform in its parent's frame (it draws the
// object in the parent's frame and reads the parent's world matrix every frame).
enum class DrawTracking : std::uint8_t { Moving, Still, WithParent };

// What an object's per-frame steps rarely touch, kept beside it in the scene's object table
// (object_table.h). A slot's details outlive the objects that use it: a new object in a freed
// slot finds the strings and lists of the last one cleared, with their room kept.
// Aligned to a cache line with the world matrix first: drawing reads one line per object.
struct alignas(64) SceneObjectDetails {
    static constexpr const char* kUntagged = "Untagged";

    SceneObjectDetails() = default;
    explicit SceneObjectDetails(std::string&& objectName) : name(std::move(objectName)) {}

    // Object to world, from the parent chain; out of date while worldDirty_, as it is from the
    // start: left unset until first read, so that making an object does not write a matrix that
    // is worked out anew anyway (most of a scene's bricks are never drawn before they are shown).
    Mat4 world;
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    // Bumped whenever the world matrix is worked out anew after a change (transformVersion()).
    std::uint32_t version = 0;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    ComponentList components;
    std::string name;
    std::string tag = kUntagged;
    Scene* scene = nullptr;
    std::uint64_t creation = 0;  // its place in the scene's creation order
    // Taken when first asked for (SceneObject::lifeId): most objects of a scene are never
    // referred to, and taking an id for each cost a load a walk of the liveness tables.
    LifeId life;
    int transformWatchers = 0;
    bool movedListed = false;
    // Followed by a frame builder (SceneObject::trackForDrawing), which is told of the moves
    // `drawTracking` names; `drawListed`: in the scene's drawChanged() now.
    bool drawTracked = false;
    DrawTracking drawTracking = DrawTracking::Moving;
    bool drawListed = false;
};

class SceneObject {
  public:
    ~SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return more_->name; }
    void setName(std::string name) { more_->name = std::move(name); }
    const std::string& tag() const { return more_->tag; }
    void setTag(std::string tag) { more_->tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return more_->tag == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    bool destroyed() const { return destroyPending_; }

    // Transform. World values are derived from the parent chain and cached until it changes.
    Vec3 localPosition() const { return position_; }
    Quat localRotation() const { return more_->rotation; }
    Vec3 localScale() const { return more_->scale; }
    void setLocalPosition(Vec3 position) {
        position_ = position;
        markTransformChanged();
    }
    void setLocalRotation(Quat rotation) {
        more_->rotation = rotation;
        markTransformChanged();
    }
    void setLocalScale(Vec3 scale) {
        more_->scale = scale;
        markTransformChanged();
    }
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);
    const Mat4& worldMatrix() const;
    Vec3 forward() const { return rotate(rotation(), Vec3(0, 0, 1)); }
    // Differs from the value last read whenever the world transform may have changed since (own,
    // or a parent's).
    std::uint32_t transformVersion() const {
        if (worldDirty_) worldMatrix();  // see markChildrenChanged
        return more_->version;
    }
    // A watched object whose world transform changes is listed once in its scene's
    // movedWatched() until the list is cleared (the contact step watches its volumes' objects).
    void watchTransform(bool watch);
    // For a frame builder that keeps what stands still from one frame to the next: a tracked
    // object is listed once in its scene's drawChanged() when its activation changes and when
    // a move of the kind `tracking` names happens (a new parent counts as its own move); and in
    // drawGone() when it is destroyed.
    void trackForDrawing(DrawTracking tracking);
    // For a UI layout kept from frame to frame: a marked object that is reparented, or an object
    // reparented under a marked one, moves uiReparents() (a count in the whole program).
    void markLaidOutInUi() const { uiLaidOut_ = true; }
    bool laidOutInUi() const { return uiLaidOut_; }
    static std::uint64_t uiReparents();
    // Its place in the scene's creation order, from 1 (Scene::createdCount() is the last one's).
    std::uint64_t creationNumber() const { return more_->creation; }

    SceneObject* parent() const { return more_->parent; }
    const std::vector<SceneObject*>& children() const { return more_->children; }
    std::size_t childCount() const { return more_->children.size(); }
    SceneObject& child(std::size_t index) const;  // throws when out of range
    std::size_t siblingIndex() const;
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    SceneObject* findChild(std::string_view name) const;

    template <class T>
    T* getComponent() const {
        for (Component* component : more_->components)
            if (auto* found = dynamic_cast<T*>(component)) return found;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* found = getComponent<T>()) return found;
        for (SceneObject* child : more_->children)
            if (auto* found = child->getComponentInChildren<T>()) return found;
        return nullptr;
    }
    // Made in the scene's pool of its type; the object lists it, the pool owns it.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        reserveOneMore();
        T& added = poolFor(storageOf<T>()).template make<T>(std::forward<Args>(args)...);
        adoptMade(added, nullptr);
        return added;
    }
    // One of a registered type, with its default values (scene files, clones).
    Component& addComponent(const ComponentType& type);
    // A component made elsewhere: kept on the heap, owned by the object.
    void attach(std::unique_ptr<Component> component, const ComponentType* type = nullptr);
    // In the order they were added; the pools own them.
    std::span<Component* const> components() const {
        return {more_->components.data(), more_->components.size()};
    }

    Scene& scene() const { return *more_->scene; }
    Engine& engine() const;
    LifeId lifeId() const {
        if (more_->life.generation == 0) more_->life = Liveness::acquire();
        return more_->life;
    }

  private:
    friend class Scene;
    friend class Engine;
    friend class ObjectTable;
    friend class ObjectsByComponentType;
    friend class SceneCloner;
    friend class SceneLoader;

    // What a change of the transform must do besides marking it (onChange_).
    static constexpr std::uint8_t kListWhenMoved = 1;   // watched, and not listed since cleared
    static constexpr std::uint8_t kMarkChildren = 2;    // it has children
    static constexpr std::uint8_t kListForDrawing = 4;  // tracked still, not listed since cleared
    static constexpr std::uint8_t kListOwnMoveForDrawing = 8;  // the same, tracked with its parent

    SceneObject() = default;

    // Inline: objects that move every frame are mostly unwatched leaves.
    void markTransformChanged() {
        worldDirty_ = true;
        if (onChange_ != 0) changeReachesFurther(true);
    }
    // `own`: the object's transform in its parent's frame changed, not only a parent's.
    void changeReachesFurther(bool own);
    void markChildrenChanged();
    void listMoved();
    void listForDrawing();
    void drawTrackingChanged() {
        const bool lists = more_->drawTracked && !more_->drawListed;
        const DrawTracking tracking = more_->drawTracking;
        const std::uint8_t listing = !lists                                 ? 0
                                     : tracking == DrawTracking::Still      ? kListForDrawing
                                     : tracking == DrawTracking::WithParent ? kListOwnMoveForDrawing
                                                                            : 0;
        onChange_ = static_cast<std::uint8_t>(
            (onChange_ & ~(kListForDrawing | kListOwnMoveForDrawing)) | listing);
    }
    void childrenChanged() {
        onChange_ = static_cast<std::uint8_t>((onChange_ & ~kMarkChildren) |
                                              (more_->children.empty() ? 0 : kMarkChildren));
    }
    void watchersChanged() {
        const bool lists = more_->transformWatchers != 0 && !more_->movedListed;
        onChange_ =
            static_cast<std::uint8_t>((onChange_ & ~kListWhenMoved) | (lists ? kListWhenMoved : 0));
    }

    ComponentPool& poolFor(const ComponentStorage& storage);
    void destroyComponents();
    // Room in the list first, so that listing a component cannot fail once it is made.
    void reserveOneMore();
    void adoptMade(Component& component, const ComponentType* type);

    // The object itself is what a moving object's step touches: 32 bytes, packed in the scene's
    // object table, so that a step that moves it reaches nothing else.
    Vec3 position_{0, 0, 0};
    mutable bool worldDirty_ = true;  // more_->world is out of date
    std::uint8_t onChange_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    // Laid out by a UI's kept layout, or the hidden root of a part of one (markLaidOutInUi).
    mutable bool uiLaidOut_ = false;
    SceneObjectDetails* more_ = nullptr;
};

}  // namespace regolith
