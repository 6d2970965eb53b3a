#include "platform/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace regolith {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene),
      transformSlot_(scene.transforms_.add()),
      name_(std::move(name)),
      life_(Liveness::acquire()) {
    transform_ = &scene.transforms_.row(transformSlot_);
}

SceneObject::~SceneObject() {
    if (movedListed_ && scene_->live()) std::erase(scene_->movedWatched_, this);
    for (Component* component : components_) {
        if (component->ownerPool_) {
            component->ownerPool_->destroy(*component);
        } else {
            delete component;
        }
    }
    components_.clear();
    scene_->transforms_.remove(transformSlot_);
    Liveness::release(life_);
}

void SceneObject::setParentSlot(SceneObject* parent) {
    transform_->parent = parent ? parent->transformSlot_ : TransformRow::kNoParent;
}

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_ || destroyPending_ || !scene_->live()) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (active && parentActive) {
        engine().activate(*this);
    } else if (!active && activeInHierarchy_) {
        engine().deactivate(*this);
    }
}

void SceneObject::listMoved() {
    movedListed_ = true;
    scene_->movedWatched_.push_back(this);
}

void SceneObject::markChildrenChanged() {
    for (SceneObject* child : children_) child->markTransformChanged();
}

const Mat4& SceneObject::worldMatrix() const {
    return scene_->transforms_.world(transformSlot_);
}

Vec3 SceneObject::position() const {
    if (!parent_) return transform_->position;
    const Mat4& world = worldMatrix();
    return Vec3(world[3]);
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * transform_->rotation : transform_->rotation;
}

void SceneObject::setPosition(Vec3 position) {
    if (!parent_) {
        setLocalPosition(position);
        return;
    }
    setLocalPosition(Vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(position, 1.0f)));
}

void SceneObject::setRotation(Quat rotation) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

SceneObject& SceneObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("child " + std::to_string(index) + " of '" + name_ + "' (it has " +
                                std::to_string(children_.size()) + ")");
    return *children_[index];
}

std::size_t SceneObject::siblingIndex() const {
    const auto& siblings =
        parent_ ? parent_->children_ : (isTemplate_ ? scene_->templates() : scene_->roots());
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<std::size_t>(it - siblings.begin());
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (SceneObject* up = parent; up; up = up->parent_)
        if (up == this) throw std::invalid_argument("an object cannot become its own descendant");
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    scene_->detach(*this);
    parent_ = parent;
    setParentSlot(parent);
    if (parent) {
        parent->children_.push_back(this);
    } else {
        scene_->roots_.push_back(this);
    }
    if (keepWorldPosition) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
    markTransformChanged();
    bool shouldBeActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : true) &&
                          !isTemplate_ && scene_->live();
    if (shouldBeActive && !activeInHierarchy_) engine().activate(*this);
    if (!shouldBeActive && activeInHierarchy_) engine().deactivate(*this);
}

ComponentPool& SceneObject::poolFor(const ComponentStorage& storage) {
    return scene_->poolFor(storage);
}

Component& SceneObject::addComponent(const ComponentType& type) {
    if (!type.storage || !type.storage->makeDefault) {
        auto made = type.create();
        Component& component = *made;
        attach(std::move(made), &type);
        return component;
    }
    Component& component = *type.storage->makeDefault(poolFor(*type.storage));
    adoptMade(component, &type);
    return component;
}

void SceneObject::attach(std::unique_ptr<Component> component, const ComponentType* type) {
    components_.reserve(components_.size() + 1);
    adoptMade(*component.release(), type);
}

void SceneObject::adoptMade(Component& component, const ComponentType* type) {
    component.object_ = this;
    component.engine_ = &engine();
    if (type) component.type_ = type;
    try {
        components_.push_back(&component);
    } catch (...) {
        if (component.ownerPool_) {
            component.ownerPool_->destroy(component);
        } else {
            delete &component;
        }
        throw;
    }
    if (scene_->live()) engine().adopt(component);
}

}  // namespace regolith
