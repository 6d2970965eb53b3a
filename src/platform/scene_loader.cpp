#include "platform/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene_load_limits.h"

namespace regolith {

namespace {

using Json = nlohmann::json;

const char* const objectKeys[] = {"name",     "tag",   "active",     "position",
                                  "rotation", "scale", "components", "children"};

class Builder {
  public:
    Builder(Engine& engine, Scene& scene, std::string file)
        : registry_(engine.registry()), scene_(scene), context_(scene, std::move(file)) {}

    void build(const SceneSource& source, bool partsRead) {
        const Json& document = source.scene.document;
        context_.at("");
        if (!document.is_object()) context_.fail("a scene file holds one JSON object");
        for (const auto& [key, value] : document.items()) {
            if (key == "parts" && partsRead) continue;
            if (key != "objects" && key != "templates")
                context_.fail("unknown key '" + key +
                              "' (a scene has \"objects\", \"templates\" and \"parts\")");
            if (!value.is_array()) context_.fail("\"" + key + "\" must be a list of objects");
        }
        for (const SceneSource::File& part : source.parts) {
            context_.setFile(part.name);
            context_.at("");
            if (!part.document.is_object()) context_.fail("a scene part holds one JSON object");
            for (const auto& [key, value] : part.document.items()) {
                if (key != "objects" && key != "templates")
                    context_.fail("unknown key '" + key +
                                  "' (a scene part has \"objects\" and \"templates\")");
                if (!value.is_array()) context_.fail("\"" + key + "\" must be a list of objects");
            }
        }
        // Every file's templates first, so that objects of any file may refer to any template.
        forEachFile(source, [&](const Json& body) { templates(body); });
        forEachFile(source, [&](const Json& body) { objects(body); });
        context_.setFile(source.scene.name);
        context_.resolveAll();
        context_.setFile(source.scene.name);
        context_.at("");
        for (const auto& check : registry_.sceneChecks()) check(scene_, context_);
    }

  private:
    template <class Visit>
    void forEachFile(const SceneSource& source, Visit&& visit) {
        context_.setFile(source.scene.name);
        visit(source.scene.document);
        for (const SceneSource::File& part : source.parts) {
            context_.setFile(part.name);
            visit(part.document);
        }
    }

    void templates(const Json& document) {
        if (auto it = document.find("templates"); it != document.end()) {
            for (const Json& each : *it) {
                SceneObject& root = scene_.createTemplate(nameOf(each, nullptr, "@"));
                context_.setTemplateRoot(&root);
                fill(root, each, 1);
            }
        }
        context_.setTemplateRoot(nullptr);
    }

    void objects(const Json& document) {
        if (auto it = document.find("objects"); it != document.end())
            for (const Json& each : *it)
                fill(scene_.create(nameOf(each, nullptr, ""), nullptr), each, 1);
    }

    // `parent` and `prefix` only name the place in a message: "A/B/?" for a child of A/B.
    std::string nameOf(const Json& description, const SceneObject* parent, const char* prefix) {
        auto failHere = [&](const std::string& what) {
            context_.at((parent ? Scene::pathOf(*parent) + "/" : std::string(prefix)) + "?");
            context_.fail(what);
        };
        if (!description.is_object())
            failHere("expected an object description {\"name\": ...}, got " +
                     describeJson(description));
        auto name = description.find("name");
        if (name == description.end() || !name->is_string() || name->get<std::string>().empty())
            failHere("every object needs a non-empty \"name\"");
        return name->get<std::string>();
    }

    void fill(SceneObject& made, const Json& description, int depth) {
        context_.at(made);
        if (depth > kDeepestObjectNesting)
            context_.fail("objects nest deeper than " + std::to_string(kDeepestObjectNesting) +
                          " levels");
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
            for (const Json& each : *it)
                fill(scene_.create(nameOf(each, &made, ""), &made), each, depth + 1);
        }
    }

    void component(SceneObject& owner, const Json& description) {
        context_.at(owner);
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

namespace {

Json parseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneLoadError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (jsonNesting(content) > kDeepestJsonNesting)
        throw SceneLoadError(file.string() + ": lists and objects nest deeper than " +
                             std::to_string(kDeepestJsonNesting) + " levels");
    try {
        return Json::parse(content);
    } catch (const Json::parse_error& error) {
        throw SceneLoadError(file.string() + ": syntax error: " + error.what());
    } catch (const Json::exception& error) {
        // A number beyond what a double holds (1e309) and the like.
        throw SceneLoadError(file.string() + ": cannot be read as JSON: " + error.what());
    }
}

}  // namespace

SceneSource SceneLoader::readFile(const std::filesystem::path& file) {
    SceneSource source{{file.string(), parseFile(file)}, {}};
    const Json& document = source.scene.document;
    if (!document.is_object() || !document.contains("parts")) return source;
    // Parts are read here, with the scene, so that a background load reads them on its thread.
    // A part is named, never given as a path: only files of the scene folder's parts/ are read.
    const Json& names = document["parts"];
    if (!names.is_array())
        throw SceneLoadError(file.string() + ": \"parts\" must be a list of part names");
    for (const Json& name : names) {
        std::string text = name.is_string() ? name.get<std::string>() : "";
        if (text.empty() || text.find_first_of("/\\") != std::string::npos ||
            text.find("..") != std::string::npos)
            throw SceneLoadError(file.string() + ": part " + describeJson(name) +
                                 " must be a plain name of a file in parts/ (no path)");
        auto partFile = file.parent_path() / "parts" / (text + ".json");
        source.parts.push_back({partFile.string(), parseFile(partFile)});
    }
    return source;
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name,
                                          const std::filesystem::path& file,
                                          const SceneSource& source) {
    auto scene = std::make_unique<Scene>(engine, name);
    Builder(engine, *scene, file.string()).build(source, true);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name,
                                          const std::filesystem::path& file, const Json& document) {
    auto scene = std::make_unique<Scene>(engine, name);
    SceneSource source{{file.string(), document}, {}};
    Builder(engine, *scene, file.string()).build(source, false);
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
