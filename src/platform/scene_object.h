// A scene object: name, tag, active flag, transform, parent and ordered children, components.
// The scene owns it; everything else holds Ref<SceneObject>. Destruction is deferred to the end of
// the frame, so an object never disappears while the frame walks it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/component_pool.h"
#include "platform/component_steps.h"
#include "platform/liveness.h"
#include "platform/math.h"
#include "platform/transform_table.h"

namespace regolith {

class Scene;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    bool destroyed() const { return destroyPending_; }

    // Transform, kept in the scene's transform table. World values are derived from the parent
    // chain and cached there.
    Vec3 localPosition() const { return transform_->position; }
    Quat localRotation() const { return transform_->rotation; }
    Vec3 localScale() const { return transform_->scale; }
    void setLocalPosition(Vec3 position) {
        transform_->position = position;
        markTransformChanged();
    }
    void setLocalRotation(Quat rotation) {
        transform_->rotation = rotation;
        markTransformChanged();
    }
    void setLocalScale(Vec3 scale) {
        transform_->scale = scale;
        markTransformChanged();
    }
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);
    const Mat4& worldMatrix() const;
    Vec3 forward() const { return rotate(rotation(), Vec3(0, 0, 1)); }
    // Grows whenever the world transform may have changed (own, or a parent's).
    std::uint32_t transformVersion() const { return transform_->version; }
    // The object's row in its scene's transform table.
    std::uint32_t transformSlot() const { return transformSlot_; }
    // A watched object whose world transform changes is listed once in its scene's
    // movedWatched() until the list is cleared (the contact step watches its volumes' objects).
    void watchTransform(bool watch) { transformWatchers_ += watch ? 1 : -1; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const;  // throws when out of range
    std::size_t siblingIndex() const;
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    SceneObject* findChild(std::string_view name) const;

    template <class T>
    T* getComponent() const {
        for (Component* component : components_)
            if (auto* found = dynamic_cast<T*>(component)) return found;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* found = getComponent<T>()) return found;
        for (SceneObject* child : children_)
            if (auto* found = child->getComponentInChildren<T>()) return found;
        return nullptr;
    }
    // Made in the scene's pool of its type; the object lists it, the pool owns it.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        T& added = poolFor(storageOf<T>()).template make<T>(std::forward<Args>(args)...);
        added.steps_ = stepsOf<T>();
        adoptMade(added, nullptr);
        return added;
    }
    // One of a registered type, with its default values (scene files, clones).
    Component& addComponent(const ComponentType& type);
    // A component made elsewhere: kept on the heap, owned by the object.
    void attach(std::unique_ptr<Component> component, const ComponentType* type = nullptr);
    // In the order they were added; the pools own them.
    const std::vector<Component*>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    LifeId lifeId() const { return life_; }

  private:
    friend class Scene;
    friend class Engine;
    friend class SceneLoader;

    // Inline: objects that move every frame are mostly leaves.
    void markTransformChanged() {
        ++transform_->version;
        transform_->worldDirty = true;
        if (transformWatchers_ != 0 && !movedListed_) listMoved();
        if (!children_.empty()) markChildrenChanged();
    }
    void markChildrenChanged();
    void listMoved();

    void setParentSlot(SceneObject* parent);
    ComponentPool& poolFor(const ComponentStorage& storage);
    void adoptMade(Component& component, const ComponentType* type);

    // What a moving object's step touches first: its row, its watchers and its children.
    TransformRow* transform_;
    int transformWatchers_ = 0;
    bool movedListed_ = false;
    std::vector<SceneObject*> children_;
    Scene* scene_;
    std::uint32_t transformSlot_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<Component*> components_;
    LifeId life_;
};

}  // namespace regolith
