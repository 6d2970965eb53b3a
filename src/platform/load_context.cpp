/*
 * Keeps the position a scene is being read at, words error messages from it, and puts off
 * references until the objects they name exist. later() stores a copy of the position with each
 * reference; resolveAll() puts that position back before running the resolver, so a failure there
 * names the place where the reference was read. resolveAll() must run after the last object is
 * built, since findObject() fails on a path that leads nowhere.
 */
#include "platform/load_context.h"

#include "platform/scene.h"

namespace regolith {

// file_ points into files_, so files_ must be declared, and thus built, first.
LoadContext::LoadContext(Scene& scene, std::string file)
    : scene_(&scene), files_{std::move(file)}, file_(&files_.back()) {}

LoadContext::~LoadContext() = default;

std::string LoadContext::objectPath() const {
    return object_ ? Scene::pathOf(*object_) : objectPath_;
}

std::string LoadContext::where() const {
    std::string text = *file_;
    if (const std::string path = objectPath(); !path.empty()) text += ": object '" + path + "'";
    if (const std::string name = field(); !name.empty()) text += ", field '" + name + "'";
    return text;
}

void LoadContext::fail(const std::string& what) const {
    throw SceneLoadError(where() + ": " + what);
}

LoadContext::Pending LoadContext::here() const {
    // field_ may still hold an older name when a type or literal is set, so it is copied only when
    // neither is.
    const bool fieldInText = !fieldType_ && !fieldLiteral_;
    return {.file = file_,
            .object = object_,
            .objectPath = object_ ? std::string() : objectPath_,
            .field = fieldInText ? field_ : std::string(),
            .fieldType = fieldType_,
            .fieldKey = fieldKey_,
            .fieldLiteral = fieldLiteral_,
            .templateRoot = templateRoot_};
}

void LoadContext::later(std::function<void(LoadContext&)> resolve) {
    pending_.push_back(here());
    pending_.back().resolveAny = std::move(resolve);
}

void LoadContext::later(ResolvePath resolve, void* field, std::string_view path) {
    Pending& added = pending_.emplace_back(here());
    added.resolve = resolve;
    added.target = field;
    // Offsets, not pointers, because paths_ may move as it grows. After "A/B", a path "C" gets 3
    // and 4.
    added.pathBegin = paths_.size();
    paths_ += path;
    added.pathEnd = paths_.size();
}

void LoadContext::resolveAll() {
    // Taken out first, so that a resolver calling later() adds to the emptied lists and does not
    // disturb this loop.
    auto pending = std::move(pending_);
    pending_.clear();
    const std::string paths = std::move(paths_);
    paths_.clear();
    for (auto& each : pending) {
        file_ = each.file;
        objectPath_ = std::move(each.objectPath);
        object_ = each.object;
        field_ = std::move(each.field);
        fieldType_ = each.fieldType;
        fieldKey_ = each.fieldKey;
        fieldLiteral_ = each.fieldLiteral;
        templateRoot_ = each.templateRoot;
        if (each.resolve) {
            const std::string_view path(paths.data() + each.pathBegin,
                                        each.pathEnd - each.pathBegin);
            each.resolve(each.target, path, *this);
        } else {
            each.resolveAny(*this);
        }
    }
}

SceneObject& LoadContext::findObject(std::string_view path) {
    SceneObject* found = nullptr;
    if (path == "~" || path.starts_with("~/")) {
        if (!templateRoot_)
            fail("'" + std::string(path) + "' starts with '~', which only templates may use");
        found = templateRoot_;
        // "~" and "~/" leave nothing to walk and give the root; "~/A/B" walks to child A, then B.
        std::string_view view = path.size() > 2 ? path.substr(2) : std::string_view{};
        while (found && !view.empty()) {
            auto slash = view.find('/');
            found = found->findChild(view.substr(0, slash));
            view = slash == std::string_view::npos ? std::string_view{} : view.substr(slash + 1);
        }
    } else {
        found = scene_->find(path);
    }
    if (!found) fail("refers to '" + std::string(path) + "', but there is no such object");
    return *found;
}

}  // namespace regolith
