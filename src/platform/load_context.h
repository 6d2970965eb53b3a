// What a field reader needs while a scene is built: where it is (for error messages), and a way
// to resolve references once every object exists.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects_by_component_type.h"
#include "platform/scene_load_error.h"

namespace regolith {

class Scene;
class SceneObject;

// A field name fixed in the code ("position"). Only a constant converts to it, so its text
// outlives any use.
struct FixedFieldName {
    consteval FixedFieldName(const char* name) : text(name) {}  // NOLINT: implicit, from a literal
    const char* text;
};

class LoadContext {
  public:
    LoadContext(Scene& scene, std::string file);
    ~LoadContext();

    Scene& scene() const { return *scene_; }
    void at(std::string objectPath, std::string field = {}) {
        objectPath_ = std::move(objectPath);
        object_ = nullptr;
        setField(std::move(field));
    }
    // The same, with the object's path worked out only if a message needs it: building every
    // path while loading would cost time in the depth of the tree and the number of siblings.
    void at(const SceneObject& object) {
        object_ = &object;  // wins over objectPath_, which is left as it is
        setKnownField("");
    }
    void at(const SceneObject& object, std::string field) {
        at(object);
        setField(std::move(field));
    }
    void setField(std::string field) {
        field_ = std::move(field);
        fieldType_ = nullptr;
        fieldLiteral_ = nullptr;
    }
    // A field name fixed in the code, kept as it is instead of copied for every field of every
    // object.
    void setKnownField(FixedFieldName field) {
        fieldType_ = nullptr;
        fieldLiteral_ = field.text;
    }
    // "Type.key", joined only if a message needs it: `type` and `key` must outlive the load
    // (the names of the registry: a reference resolved later keeps them).
    void setField(const std::string& type, std::string_view key) {
        fieldLiteral_ = nullptr;
        fieldType_ = &type;
        fieldKey_ = key;
    }
    // The file being read: a scene's part files are read into the same scene.
    void setFile(std::string file) {
        if (file != *file_) file_ = &files_.emplace_back(std::move(file));
    }
    // The root of the template being instantiated, for "~/..." references; null in the scene.
    void setTemplateRoot(SceneObject* root) { templateRoot_ = root; }

    [[noreturn]] void fail(const std::string& what) const;
    std::string where() const;
    const std::string& file() const { return *file_; }

    // Runs `resolve` after every object of the scene exists, with this position restored.
    void later(std::function<void(LoadContext&)> resolve);
    // The same for the common case, a field that names an object by its path: no allocation
    // per reference (a scene has thousands), the paths kept end to end in one text.
    using ResolvePath = void (*)(void* field, std::string_view path, LoadContext& context);
    void later(ResolvePath resolve, void* field, std::string_view path);
    void resolveAll();

    // A reference: "A/B" from the scene roots, "@Name" a template, "~/A" inside the template
    // being built. Fails with a clear message when nothing is there.
    SceneObject& findObject(std::string_view path);

    // For the checks of a built scene: each object holding a component that is one of Types (or
    // derives from one), once, in creation order, templates included.
    template <class... Types, class Visit>
    void forEachObjectWith(Visit&& visit) {
        if (!index_) index_ = std::make_unique<ObjectsByComponentType>(*scene_);
        index_->forEachObjectWith<Types...>(visit);
    }

  private:
    std::string objectPath() const;
    std::string field() const {
        if (fieldType_) return *fieldType_ + "." + std::string(fieldKey_);
        return fieldLiteral_ ? std::string(fieldLiteral_) : field_;
    }

    // Where a reference was read, and how to resolve it: `resolve` with the path at
    // [pathBegin, pathEnd) of paths_, or else `resolveAny`.
    struct Pending {
        const std::string* file;
        const SceneObject* object;
        std::string objectPath;
        std::string field;
        const std::string* fieldType;
        std::string_view fieldKey;
        const char* fieldLiteral;
        SceneObject* templateRoot;
        ResolvePath resolve = nullptr;
        void* target = nullptr;
        std::size_t pathBegin = 0, pathEnd = 0;
        std::function<void(LoadContext&)> resolveAny;
    };
    Pending here() const;
    Scene* scene_;
    std::deque<std::string> files_;  // each file named so far, for the references read there
    const std::string* file_;
    std::string objectPath_;
    const SceneObject* object_ = nullptr;
    std::string field_;
    const std::string* fieldType_ = nullptr;
    std::string_view fieldKey_;
    const char* fieldLiteral_ = nullptr;
    SceneObject* templateRoot_ = nullptr;
    std::vector<Pending> pending_;
    std::string paths_;
    std::unique_ptr<ObjectsByComponentType> index_;
};

}  // namespace regolith
