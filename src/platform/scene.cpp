#include "platform/scene.h"

#include <algorithm>
#include <charconv>

#include "platform/same_name.h"

namespace regolith {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    static std::uint64_t made = 0;
    serial_ = ++made;
}

Scene::~Scene() {
    // Children before parents is not needed: objects hold no owning pointers to each other.
    live_ = false;
    for (SceneObject* object : objects_) table_.remove(*object);
    objects_.clear();
}

SceneObject& Scene::add(SceneObject* parent, std::string&& name) {
    // Room first, so that the push below cannot fail after the table took the object; doubled,
    // because reserving one more each time copies the whole list on every object created.
    if (objects_.size() == objects_.capacity())
        objects_.reserve(std::max<std::size_t>(64, 2 * objects_.capacity()));
    SceneObject& object = table_.add(*this, std::move(name));
    object.more_->creation = ++created_;
    objects_.push_back(&object);
    if (parent) object.isTemplate_ = parent->isTemplate_;
    attachTo(object, parent);
    return object;
}

// Made as a root and moved to the templates: one way in for every object, so that the way a load
// makes its tens of thousands is one function.
SceneObject& Scene::createTemplate(std::string name) {
    SceneObject& object = add(nullptr, std::move(name));
    roots_.pop_back();
    object.isTemplate_ = true;
    templates_.push_back(&object);
    return object;
}

ComponentPool& Scene::addPool(const ComponentStorage& storage) {
    if (storage.poolId >= pools_.size()) pools_.resize(storage.poolId + 1);
    auto& pool = pools_[storage.poolId];
    pool = std::make_unique<ComponentPool>(*engine_, storage);
    return *pool;
}

void Scene::detach(SceneObject& object) {
    SceneObject* parent = object.more_->parent;
    auto& siblings = parent ? parent->more_->children : (object.isTemplate_ ? templates_ : roots_);
    std::erase(siblings, &object);
    if (parent) parent->childrenChanged();
    object.more_->parent = nullptr;
}

namespace {

// Splits "name[3]" into the name and the sibling index; a plain name has no index.
std::pair<std::string_view, long> parseStep(std::string_view step) {
    if (step.size() > 2 && step.back() == ']') {
        auto open = step.rfind('[');
        if (open != std::string_view::npos) {
            long index = -1;
            auto digits = step.substr(open + 1, step.size() - open - 2);
            auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (error == std::errc() && end == digits.data() + digits.size())
                return {step.substr(0, open), index};
        }
    }
    return {step, -1};
}

SceneObject* pick(const std::vector<SceneObject*>& siblings, std::string_view step) {
    auto [name, index] = parseStep(step);
    if (index >= 0) {
        if (static_cast<std::size_t>(index) < siblings.size() &&
            sameName(siblings[static_cast<std::size_t>(index)]->name(), name))
            return siblings[static_cast<std::size_t>(index)];
        return nullptr;
    }
    for (SceneObject* object : siblings)
        if (sameName(object->name(), step)) return object;
    return nullptr;
}

}  // namespace

SceneObject* Scene::find(std::string_view path) const {
    const std::vector<SceneObject*>* siblings = &roots_;
    if (!path.empty() && path.front() == '@') {
        siblings = &templates_;
        path.remove_prefix(1);
    }
    SceneObject* found = nullptr;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto step = path.substr(0, slash);
        found = pick(*siblings, step);
        if (!found) return nullptr;
        siblings = &found->children();
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return found;
}

SceneObject* Scene::findTemplate(std::string_view name) const {
    return pick(templates_, name);
}

// Built from the object up to its root in a loop: objects parented at run time can nest deeper
// than any scene file may, and a recursion that deep would overflow the stack. Each step is
// written back to front, and the whole turned round at the end: one string, however deep. The
// scene checks ask for thousands of paths a load.
std::string Scene::pathOf(const SceneObject& object) {
    std::string path;
    for (const SceneObject* at = &object; at; at = at->parent()) {
        if (at != &object) path += '/';
        const auto& siblings =
            at->parent() ? at->parent()->children()
                         : (at->isTemplate_ ? at->scene().templates_ : at->scene().roots_);
        // The sibling index only where another sibling has the same name.
        std::size_t index = siblings.size();
        bool repeated = false;
        for (std::size_t i = 0; i < siblings.size() && !(repeated && index < siblings.size());
             ++i) {
            if (siblings[i] == at) {
                index = i;
            } else if (siblings[i]->name() == at->name()) {
                repeated = true;
            }
        }
        if (repeated) {
            path += ']';
            const std::string digits = std::to_string(index);
            path.append(digits.rbegin(), digits.rend());
            path += '[';
        }
        path.append(at->name().rbegin(), at->name().rend());
        if (!at->parent() && at->isTemplate_) path += '@';
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void Scene::clearMovedWatched() {
    for (SceneObject* object : movedWatched_) {
        object->more_->movedListed = false;
        object->watchersChanged();
        object->worldMatrix();  // its next change lists it again (see markChildrenChanged)
    }
    movedWatched_.clear();
}

void Scene::clearDrawChanges() {
    for (SceneObject* object : drawChanged_) {
        object->more_->drawListed = false;
        object->drawTrackingChanged();
        if (object->more_->drawTracking == DrawTracking::Still)
            object->worldMatrix();  // see clearMovedWatched
    }
    drawChanged_.clear();
    drawGone_.clear();
}

// The destroyed are found by their creation number and mostly recent (floating numbers, effects):
// only the objects from the first of them on are moved, and none of the others is touched.
void Scene::removeDestroyed(const std::vector<SceneObject*>& destroyed) {
    removals_.clear();
    for (const SceneObject* object : destroyed) {
        auto place = std::lower_bound(objects_.begin(), objects_.end(), object->more_->creation,
                                      [](const SceneObject* each, std::uint64_t creation) {
                                          return each->more_->creation < creation;
                                      });
        if (place != objects_.end() && *place == object)
            removals_.push_back(static_cast<std::size_t>(place - objects_.begin()));
    }
    if (removals_.empty()) return;
    std::sort(removals_.begin(), removals_.end());
    std::size_t next = 0;
    std::size_t kept = removals_.front();
    for (std::size_t at = removals_.front(); at < objects_.size(); ++at) {
        if (next < removals_.size() && removals_[next] == at) {
            while (next < removals_.size() && removals_[next] == at) ++next;
            table_.remove(*objects_[at]);
        } else {
            objects_[kept++] = objects_[at];
        }
    }
    objects_.resize(kept);
}

}  // namespace regolith
