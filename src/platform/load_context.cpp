#include "platform/load_context.h"

#include "platform/scene.h"

namespace regolith {

LoadContext::LoadContext(Scene& scene, std::string file) : scene_(&scene), file_(std::move(file)) {}

LoadContext::~LoadContext() = default;

std::string LoadContext::objectPath() const {
    return object_ ? Scene::pathOf(*object_) : objectPath_;
}

std::string LoadContext::where() const {
    std::string text = file_;
    if (const std::string path = objectPath(); !path.empty()) text += ": object '" + path + "'";
    if (const std::string name = field(); !name.empty()) text += ", field '" + name + "'";
    return text;
}

void LoadContext::fail(const std::string& what) const {
    throw SceneLoadError(where() + ": " + what);
}

void LoadContext::later(std::function<void(LoadContext&)> resolve) {
    pending_.push_back({file_, objectPath_, object_, field(), templateRoot_, std::move(resolve)});
}

void LoadContext::resolveAll() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& each : pending) {
        file_ = each.file;
        objectPath_ = each.objectPath;
        object_ = each.object;
        setField(each.field);
        templateRoot_ = each.templateRoot;
        each.resolve(*this);
    }
}

SceneObject& LoadContext::findObject(const std::string& path) {
    SceneObject* found = nullptr;
    if (path == "~" || path.rfind("~/", 0) == 0) {
        if (!templateRoot_) fail("'" + path + "' starts with '~', which only templates may use");
        found = templateRoot_;
        std::string rest = path.size() > 2 ? path.substr(2) : "";
        std::string_view view = rest;
        while (found && !view.empty()) {
            auto slash = view.find('/');
            found = found->findChild(view.substr(0, slash));
            view = slash == std::string_view::npos ? std::string_view{} : view.substr(slash + 1);
        }
    } else {
        found = scene_->find(path);
    }
    if (!found) fail("refers to '" + path + "', but there is no such object");
    return *found;
}

}  // namespace regolith
