// A loaded scene: owns its objects (in creation order), its root list and its templates (stored
// objects that are never active themselves and are cloned into the scene at run time).
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/object_table.h"
#include "platform/scene_object.h"

namespace regolith {

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    // Live once handed to the engine; a scene being built is not, and runs no step.
    bool live() const { return live_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr) {
        return add(parent, std::move(name));
    }
    SceneObject& createTemplate(std::string name);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    const std::vector<SceneObject*>& templates() const { return templates_; }
    // Every object, templates' included, in creation order.
    const std::vector<SceneObject*>& objects() const { return objects_; }

    // "A/B/C" from the roots; "name[i]" picks the sibling with index i. "@Name" is a template.
    SceneObject* find(std::string_view path) const;
    SceneObject* findTemplate(std::string_view name) const;
    static std::string pathOf(const SceneObject& object);

    // The components of exactly type T in this scene (templates' too), in their pool's order.
    template <class T>
    PoolView<T> each() {
        return PoolView<T>(poolOf(componentPoolId<T>()));
    }
    template <class T>
    PoolView<const T> each() const {
        return PoolView<const T>(poolOf(componentPoolId<T>()));
    }

    // State that the scene's components share and that lives exactly as long as the scene (the
    // player's progress in the game scene): one value per type, made by the first that asks.
    template <class T, class Make>
    T& shared(const Make& make) {
        if (T* found = findShared<T>()) return *found;
        auto made = std::make_shared<T>(make());
        T& result = *made;
        shared_.emplace_back(typeid(T), std::move(made));
        return result;
    }
    template <class T>
    T* findShared() const {
        for (const auto& [type, value] : shared_)
            if (type == typeid(T)) return static_cast<T*>(value.get());
        return nullptr;
    }

    // Watched objects whose world transform changed since the list was last cleared, each once.
    const std::vector<SceneObject*>& movedWatched() const { return movedWatched_; }
    void clearMovedWatched();

    // What a frame builder that follows change reads (SceneObject::trackForDrawing): the tracked
    // objects changed since the lists were last cleared, each once, and the tracked objects
    // destroyed since (gone: only their addresses are left to compare).
    const std::vector<SceneObject*>& drawChanged() const { return drawChanged_; }
    const std::vector<const SceneObject*>& drawGone() const { return drawGone_; }
    void clearDrawChanges();
    // Objects created so far: the creation number of the last one made.
    std::uint64_t createdCount() const { return created_; }
    // Different for every scene made in this run, so that one that follows another at the same
    // address is still told apart.
    std::uint64_t serial() const { return serial_; }

  private:
    friend class SceneObject;
    friend class Engine;
    friend class ObjectTable;
    friend class ObjectsByComponentType;
    friend class SceneCloner;

    void detach(SceneObject& object);
    // Under `parent`, last of its children (a root when null; templates stay templates).
    // Inline: a load makes every object through it.
    void attachTo(SceneObject& object, SceneObject* parent) {
        object.more_->parent = parent;
        if (parent) {
            parent->more_->children.push_back(&object);
            parent->childrenChanged();
        } else {
            roots_.push_back(&object);
        }
    }
    // Every object is made here, templates too.
    SceneObject& add(SceneObject* parent, std::string&& name = {});
    // Removes these objects (every one marked destroyed); objects_ keeps creation order.
    void removeDestroyed(const std::vector<SceneObject*>& destroyed);
    ComponentPool& poolFor(const ComponentStorage& storage) {
        if (storage.poolId < pools_.size() && pools_[storage.poolId])
            return *pools_[storage.poolId];
        return addPool(storage);
    }
    ComponentPool& addPool(const ComponentStorage& storage);
    const ComponentPool* poolOf(std::size_t id) const {
        return id < pools_.size() ? pools_[id].get() : nullptr;
    }

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    // Before the pools, so that it outlives every component that refers to it.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> shared_;
    std::vector<std::unique_ptr<ComponentPool>> pools_;  // by componentPoolId
    ObjectTable table_;
    std::vector<SceneObject*> objects_;  // in creation order
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> templates_;
    std::vector<SceneObject*> movedWatched_;
    std::vector<SceneObject*> drawChanged_;
    std::vector<const SceneObject*> drawGone_;
    std::uint64_t serial_ = 0;
    std::uint64_t created_ = 0;       // objects created so far: the next one's creation number
    std::size_t heapComponents_ = 0;  // components attached from elsewhere, in no pool
    std::vector<std::size_t> removals_;
};

}  // namespace regolith
