/*
 * Keeps an object's transform, place in the hierarchy, active state and components in step with
 * its scene and the engine. A transform change marks world matrices out of date down the tree and
 * puts watched or drawn objects on the scene's lists; the matrix itself is worked out on the next
 * read, parents first. Activation and the adoption of components reach the engine only while the
 * scene is live, so objects being built just record their state. Bulkier state sits behind more_,
 * whose scene pointer most of these steps go through.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/same_name.h"
#include "platform/scene.h"

namespace regolith {

namespace {

std::uint64_t uiReparentCount = 0;

}  // namespace

std::uint64_t SceneObject::uiReparents() {
    return uiReparentCount;
}

Engine& SceneObject::engine() const {
    return more_->scene->engine();
}

// The own flag is stored even when nothing else happens. Turning on a child of an inactive parent
// changes the flag alone, since activeInHierarchy_ also needs the parent's; an object without a
// parent counts as having an active one.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_ || destroyPending_ || !scene().live()) return;
    bool parentActive = more_->parent ? more_->parent->activeInHierarchy_ : true;
    if (active && parentActive) {
        engine().activate(*this);
    } else if (!active && activeInHierarchy_) {
        engine().deactivate(*this);
    }
}

// `own` is true for a change to this object's own transform and false for one inherited from a
// parent: kListOwnMoveForDrawing then does not list it.
void SceneObject::changeReachesFurther(bool own) {
    if (onChange_ & kListWhenMoved) listMoved();
    if (onChange_ & kMarkChildren) markChildrenChanged();
    if (onChange_ & (own ? kListForDrawing | kListOwnMoveForDrawing : kListForDrawing))
        listForDrawing();
}

void SceneObject::listMoved() {
    more_->movedListed = true;
    watchersChanged();
    scene().movedWatched_.push_back(this);
}

void SceneObject::listForDrawing() {
    more_->drawListed = true;
    drawTrackingChanged();
    scene().drawChanged_.push_back(this);
}

void SceneObject::trackForDrawing(DrawTracking tracking) {
    more_->drawTracked = true;
    more_->drawTracking = tracking;
    drawTrackingChanged();
}

// A child whose world matrix is still out of date has been marked since anything last looked at it
// or at one of its descendants (reading a version, or the moved list being cleared, brings the
// world matrix up to date, and so the whole parent chain): its subtree is marked and listed
// already. So a truck set to a new position and then a new rotation walks its load once.
void SceneObject::markChildrenChanged() {
    for (SceneObject* child : more_->children)
        if (!child->worldDirty_) {
            child->worldDirty_ = true;
            // With no bits set in onChange_ there is nobody to tell further down, so the walk ends
            // at this child.
            if (child->onChange_ != 0) child->changeReachesFurther(false);
        }
}

void SceneObject::watchTransform(bool watch) {
    more_->transformWatchers += watch ? 1 : -1;
    watchersChanged();
    // A matrix left out of date would make markChildrenChanged() skip this object, and its next
    // move would go unlisted.
    if (watch) worldMatrix();  // from now on every change of it lists it
}

// The version moves when the matrix is worked out anew, not on each change: a change marks the
// matrix out of date, and whoever reads the version next brings it up to date first.
const Mat4& SceneObject::worldMatrix() const {
    SceneObjectDetails& more = *more_;
    if (worldDirty_) {
        const Mat4 local = trs(position_, more.rotation, more.scale);
        more.world = more.parent ? more.parent->worldMatrix() * local : local;
        worldDirty_ = false;
        // Two changes followed by one read raise the version by one, not two.
        ++more.version;
    }
    return more.world;
}

Vec3 SceneObject::position() const {
    if (!more_->parent) return position_;
    const Mat4& world = worldMatrix();
    return Vec3(world[3]);
}

// Multiplied up the parent chain rather than taken from the world matrix, where scale is mixed in.
Quat SceneObject::rotation() const {
    const SceneObject* parent = more_->parent;
    return parent ? parent->rotation() * more_->rotation : more_->rotation;
}

void SceneObject::setPosition(Vec3 position) {
    const SceneObject* parent = more_->parent;
    if (!parent) {
        setLocalPosition(position);
        return;
    }
    // With w = 1 the parent's translation is undone too: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 becomes local x = 2.
    setLocalPosition(Vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(position, 1.0f)));
}

void SceneObject::setRotation(Quat rotation) {
    const SceneObject* parent = more_->parent;
    setLocalRotation(parent ? glm::inverse(parent->rotation()) * rotation : rotation);
}

SceneObject& SceneObject::child(std::size_t index) const {
    const auto& children = more_->children;
    if (index >= children.size())
        throw std::out_of_range("child " + std::to_string(index) + " of '" + name() + "' (it has " +
                                std::to_string(children.size()) + ")");
    return *children[index];
}

// A linear search; an object missing from its list would get the list's size.
std::size_t SceneObject::siblingIndex() const {
    const auto& siblings = more_->parent ? more_->parent->children()
                                         : (isTemplate_ ? scene().templates() : scene().roots());
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<std::size_t>(it - siblings.begin());
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* child : more_->children)
        if (sameName(child->name(), name)) return child;
    return nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == more_->parent) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused as
    // well.
    for (SceneObject* up = parent; up; up = up->more_->parent)
        if (up == this) throw std::invalid_argument("an object cannot become its own descendant");
    if (uiLaidOut_ || (parent && parent->uiLaidOut_)) ++uiReparentCount;
    // Taken before detaching, because both are computed through the old parent. Scale is not
    // carried over: the local scale stays and the new parent's applies.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Scene& scene = this->scene();
    scene.detach(*this);
    scene.attachTo(*this, parent);
    if (keepWorldPosition) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
    markTransformChanged();
    // The new parent may differ in active state: an object with its own flag on, moved from an
    // inactive parent to the top of a live scene, is activated here.
    bool shouldBeActive =
        activeSelf_ && (parent ? parent->activeInHierarchy_ : true) && !isTemplate_ && scene.live();
    if (shouldBeActive && !activeInHierarchy_) engine().activate(*this);
    if (!shouldBeActive && activeInHierarchy_) engine().deactivate(*this);
}

ComponentPool& SceneObject::poolFor(const ComponentStorage& storage) {
    return scene().poolFor(storage);
}

void SceneObject::destroyComponents() {
    for (Component* component : more_->components) {
        // A component without a pool came through attach(), which counted it in heapComponents_;
        // the count is taken back here.
        if (ComponentPool* pool = component->ownerPool()) {
            pool->destroy(*component);
        } else {
            delete component;
            --more_->scene->heapComponents_;
        }
    }
    more_->components.clear();
}

Component& SceneObject::addComponent(const ComponentType& type) {
    const ComponentStorage* storage = type.storage;
    if (!storage || !storage->makeDefault) {
        auto made = type.create();
        Component& component = *made;
        attach(std::move(made), &type);
        return component;
    }
    // Room is made before the component exists, so the push_back in adoptMade() cannot throw and
    // leave it without an owner.
    reserveOneMore();
    Component& component = *storage->makeDefault(poolFor(*storage));
    adoptMade(component, &type);
    return component;
}

void SceneObject::attach(std::unique_ptr<Component> component, const ComponentType* type) {
    // Must come before release(): if the allocation throws, the unique_ptr still owns the
    // component.
    reserveOneMore();
    ++more_->scene->heapComponents_;
    adoptMade(*component.release(), type);
}

void SceneObject::reserveOneMore() {
    more_->components.reserve(more_->components.size() + 1);
}

void SceneObject::adoptMade(Component& component, const ComponentType* type) {
    component.object_ = this;
    if (type) component.type_ = type;
    more_->components.push_back(&component);
    // Owner, type and list entry are in place before the engine sees the component. A null `type`
    // leaves the component's type_ as it was.
    if (more_->scene->live()) engine().adopt(component);
}

}  // namespace regolith
