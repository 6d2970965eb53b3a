#include "platform/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/registry.h"

namespace regolith {

namespace {

using Json = nlohmann::json;

const char* const objectKeys[] = {"name",     "tag",   "active",     "position",
                                  "rotation", "scale", "components", "children"};

class Builder {
  public:
    Builder(Engine& engine, Scene& scene, std::string file)
        : registry_(engine.registry()), scene_(scene), context_(scene, std::move(file)) {}

    void build(const Json& document) {
        context_.at("");
        if (!document.is_object()) context_.fail("a scene file holds one JSON object");
        for (const auto& [key, value] : document.items()) {
            if (key != "objects" && key != "templates")
                context_.fail("unknown key '" + key +
                              "' (a scene has \"objects\" and \"templates\")");
            if (!value.is_array()) context_.fail("\"" + key + "\" must be a list of objects");
        }
        if (auto it = document.find("templates"); it != document.end()) {
            for (const Json& each : *it) {
                SceneObject& root = scene_.createTemplate(nameOf(each, "@"));
                context_.setTemplateRoot(&root);
                fill(root, each);
            }
        }
        context_.setTemplateRoot(nullptr);
        if (auto it = document.find("objects"); it != document.end())
            for (const Json& each : *it) object(each, nullptr);
        context_.resolveAll();
        context_.at("");
        for (const auto& check : registry_.sceneChecks()) check(scene_, context_);
    }

  private:
    std::string nameOf(const Json& description, const std::string& where) {
        if (!description.is_object()) {
            context_.at(where);
            context_.fail("expected an object description {\"name\": ...}, got " +
                          describeJson(description));
        }
        auto name = description.find("name");
        if (name == description.end() || !name->is_string() || name->get<std::string>().empty()) {
            context_.at(where);
            context_.fail("every object needs a non-empty \"name\"");
        }
        return name->get<std::string>();
    }

    void object(const Json& description, SceneObject* parent) {
        std::string where = parent ? Scene::pathOf(*parent) + "/" : "";
        SceneObject& made = scene_.create(nameOf(description, where + "?"), parent);
        fill(made, description);
    }

    void fill(SceneObject& made, const Json& description) {
        context_.at(Scene::pathOf(made));
        for (const auto& [key, value] : description.items()) {
            if (std::find(std::begin(objectKeys), std::end(objectKeys), key) ==
                std::end(objectKeys))
                context_.fail("unknown key '" + key +
                              "' (objects have name, tag, active, position, rotation, scale, "
                              "components, children)");
        }
        FieldLimits none;
        if (auto it = description.find("tag"); it != description.end()) {
            context_.setField("tag");
            std::string tag;
            FieldCodec<std::string>::read(tag, *it, context_, none);
            made.setTag(tag);
        }
        if (auto it = description.find("active"); it != description.end()) {
            context_.setField("active");
            bool active = true;
            FieldCodec<bool>::read(active, *it, context_, none);
            SceneLoader::setActiveFlag(made, active);
        }
        if (auto it = description.find("position"); it != description.end()) {
            context_.setField("position");
            made.setLocalPosition(readVec3(*it, context_));
        }
        if (auto it = description.find("rotation"); it != description.end()) {
            context_.setField("rotation");
            made.setLocalRotation(fromEuler(readVec3(*it, context_)));
        }
        if (auto it = description.find("scale"); it != description.end()) {
            context_.setField("scale");
            made.setLocalScale(readVec3(*it, context_));
        }
        context_.setField("");
        if (auto it = description.find("components"); it != description.end()) {
            if (!it->is_array()) context_.fail("\"components\" must be a list");
            for (const Json& each : *it) component(made, each);
        }
        if (auto it = description.find("children"); it != description.end()) {
            if (!it->is_array()) context_.fail("\"children\" must be a list");
            for (const Json& each : *it) {
                SceneObject& child = scene_.create(nameOf(each, Scene::pathOf(made) + "/?"), &made);
                fill(child, each);
            }
        }
    }

    void component(SceneObject& owner, const Json& description) {
        context_.at(Scene::pathOf(owner));
        if (!description.is_object())
            context_.fail("a component is {\"type\": \"Name\", fields...}");
        auto typeEntry = description.find("type");
        if (typeEntry == description.end() || !typeEntry->is_string())
            context_.fail("a component needs a \"type\"");
        std::string typeName = typeEntry->get<std::string>();
        const ComponentType* type = registry_.find(typeName);
        if (!type) context_.fail("unknown component type '" + typeName + "'");
        std::unique_ptr<Component> made = type->create();
        Component& component = *made;
        owner.attach(std::move(made), type);
        for (const auto& [key, value] : description.items()) {
            if (key == "type") continue;
            context_.setField(typeName + "." + key);
            const FieldInfo* field = type->field(key);
            if (!field) {
                std::string known;
                for (const auto& each : type->fields)
                    known += (known.empty() ? "" : ", ") + each.name;
                context_.fail("'" + typeName + "' has no field '" + key +
                              "' (fields: " + (known.empty() ? "none" : known) + ")");
            }
            field->read(component, value, context_);
        }
        context_.setField("");
    }

    const Registry& registry_;
    Scene& scene_;
    LoadContext context_;
};

void cloneObject(Scene& scene, const SceneObject& original, SceneObject* parent, CloneMap& map,
                 std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs) {
    SceneObject& copy = scene.create(original.name(), parent);
    copy.setTag(original.tag());
    copy.setLocalPosition(original.localPosition());
    copy.setLocalRotation(original.localRotation());
    copy.setLocalScale(original.localScale());
    map.objects[&original] = &copy;
    pairs.emplace_back(&original, &copy);
    for (const auto& component : original.components()) {
        const ComponentType* type = component->type();
        if (!type)
            throw std::logic_error("cannot clone '" + original.name() +
                                   "': it has a component that is not registered");
        auto made = type->create();
        map.components[component.get()] = made.get();
        copy.attach(std::move(made), type);
    }
    for (SceneObject* child : original.children()) cloneObject(scene, *child, &copy, map, pairs);
}

}  // namespace

Json SceneLoader::readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneLoadError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& error) {
        throw SceneLoadError(file.string() + ": syntax error: " + error.what());
    }
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name,
                                          const std::filesystem::path& file, const Json& document) {
    auto scene = std::make_unique<Scene>(engine, name);
    Builder(engine, *scene, file.string()).build(document);
    return scene;
}

SceneObject& SceneLoader::cloneInto(Scene& scene, const SceneObject& original,
                                    SceneObject* parent) {
    CloneMap map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    cloneObject(scene, original, parent, map, pairs);
    for (auto [from, to] : pairs) {
        for (std::size_t i = 0; i < from->components().size(); ++i) {
            const Component& source = *from->components()[i];
            Component& target = *to->components()[i];
            for (const FieldInfo& field : source.type()->fields) field.copy(target, source, map);
        }
        // The active flag last: copies are activated together by the caller.
        setActiveFlag(*to, from->activeSelf());
    }
    return *pairs.front().second;
}

}  // namespace regolith
