#include "platform/scene_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/same_name.h"
#include "platform/scene_load_limits.h"

namespace regolith {

namespace {

// Checks the keys of a file's top level: `allowed` and nothing else, each a list of objects.
void checkTopLevel(const SceneValue& document, LoadContext& context, bool partsAllowed) {
    context.at("");
    if (!document.isObject()) context.fail("a scene file holds one JSON object");
    document.forEachMember([&](std::string_view key, const SceneValue& value) {
        if (key == "parts" && partsAllowed) return;
        if (key == "parent" && !partsAllowed) {
            if (!value.isString() || value.asString().empty())
                context.fail("\"parent\" must be the path of an object of an earlier file");
            return;
        }
        if (key != "objects" && key != "templates")
            context.fail("unknown key '" + std::string(key) +
                         (partsAllowed ? "' (a scene has \"objects\", \"templates\" and \"parts\")"
                                       : "' (a scene part has \"objects\", \"templates\" and "
                                         "\"parent\")"));
        if (!value.isArray())
            context.fail("\"" + std::string(key) + "\" must be a list of objects");
    });
}

// The members of an object description, found in one pass. Only those found are made: an object
// has three or four of the eight, and every object of a scene passes here.
struct ObjectDescription {
    enum Member { kName, kTag, kActive, kPosition, kRotation, kScale, kComponents, kChildren };
    std::string_view unknownKey;  // the first key that is none of the above

    ObjectDescription() = default;
    ObjectDescription(const ObjectDescription&) = delete;
    ObjectDescription& operator=(const ObjectDescription&) = delete;
    ~ObjectDescription() {
        for (unsigned left = present_; left != 0; left &= left - 1)
            value(std::countr_zero(left)).~SceneValue();
    }

    bool has(Member member) const { return (present_ & (1u << member)) != 0; }
    const SceneValue& operator[](Member member) const { return value(member); }
    // A key given twice: the last one holds.
    void found(int member, const SceneValue& each) {
        if (present_ & (1u << member)) {
            value(member) = each;
        } else {
            ::new (storage_[member]) SceneValue(each);
            present_ |= 1u << member;
        }
    }

    // The member a key names, in the order above; -1 for none. Every object of a file passes
    // here with each of its keys, so the length picks the one or three names to compare.
    static int memberIndex(std::string_view key) {
        switch (key.size()) {
            case 3:
                return sameName(key, "tag") ? kTag : -1;
            case 4:
                return sameName(key, "name") ? kName : -1;
            case 5:
                return sameName(key, "scale") ? kScale : -1;
            case 6:
                return sameName(key, "active") ? kActive : -1;
            case 8:
                return sameName(key, "position")   ? kPosition
                       : sameName(key, "rotation") ? kRotation
                       : sameName(key, "children") ? kChildren
                                                   : -1;
            case 10:
                return sameName(key, "components") ? kComponents : -1;
            default:
                return -1;
        }
    }

  private:
    SceneValue& value(int member) {
        return *std::launder(reinterpret_cast<SceneValue*>(storage_[member]));
    }
    const SceneValue& value(int member) const {
        return *std::launder(reinterpret_cast<const SceneValue*>(storage_[member]));
    }

    unsigned present_ = 0;  // a bit for each member found
    alignas(SceneValue) std::byte storage_[kChildren + 1][sizeof(SceneValue)];
};

using enum ObjectDescription::Member;

class Builder {
  public:
    Builder(Engine& engine, Scene& scene, std::string file)
        : registry_(engine.registry()), scene_(scene), context_(scene, std::move(file)) {
        for (const ComponentType& type : registry_.types()) types_.emplace(type.name, &type);
    }

    // Each file's parse is let go once its objects are built: a scene's parse is about as large
    // as the scene it makes, and holding every file's at once set the load's peak of memory.
    void build(SceneSource& source, bool partsRead) {
        checkTopLevel(source.scene.document.root(), context_, partsRead);
        for (const SceneSource::File& part : source.parts) {
            context_.setFile(part.name);
            checkTopLevel(part.document.root(), context_, false);
        }
        // Every file's templates first, so that objects of any file may refer to any template.
        forEachFile(source, [&](SceneSource::File& file) { templates(file.document.root()); });
        forEachFile(source, [&](SceneSource::File& file) {
            objects(file.document.root());
            file.document = {};
        });
        context_.setFile(source.scene.name);
        context_.resolveAll();
        context_.setFile(source.scene.name);
        context_.at("");
        for (const auto& check : registry_.sceneChecks()) check(scene_, context_);
    }

  private:
    template <class Visit>
    void forEachFile(SceneSource& source, Visit&& visit) {
        context_.setFile(source.scene.name);
        visit(source.scene);
        for (SceneSource::File& part : source.parts) {
            context_.setFile(part.name);
            visit(part);
        }
    }

    static void listOf(const SceneValue& document, std::string_view key,
                       const std::function<void(const SceneValue&)>& visit) {
        document.forEachMember([&](std::string_view each, const SceneValue& list) {
            if (each == key) list.forEachElement(visit);
        });
    }

    void templates(const SceneValue& document) {
        listOf(document, "templates", [&](const SceneValue& each) {
            ObjectDescription description;
            describe(each, nullptr, "@", description);
            SceneObject& root = scene_.createTemplate(std::string(description[kName].asString()));
            context_.setTemplateRoot(&root);
            fill(root, description, 1);
        });
        context_.setTemplateRoot(nullptr);
    }

    // A part with a "parent" adds its objects as that object's last children: so that a subtree
    // too large for one parse (a quarry layer's rows) comes in several files, each let go once
    // its objects exist.
    void objects(const SceneValue& document) {
        SceneObject* parent = nullptr;
        int depth = 1;
        if (const auto path = document.member("parent")) {
            context_.at("");
            parent = scene_.find(path->asString());
            if (!parent)
                context_.fail("\"parent\" '" + std::string(path->asString()) +
                              "' is not an object of the scene or of an earlier part");
            for (const SceneObject* above = parent; above; above = above->parent()) ++depth;
        }
        listOf(document, "objects", [&](const SceneValue& each) {
            ObjectDescription description;
            describe(each, parent, "", description);
            fill(scene_.create(std::string(description[kName].asString()), parent), description,
                 depth);
        });
    }

    // Sorts the members of an object description and checks its name. `parent` and `prefix`
    // only name the place in a message: "A/B/?" for a child of A/B.
    void describe(const SceneValue& value, const SceneObject* parent, const char* prefix,
                  ObjectDescription& description) {
        auto failHere = [&](const std::string& what) {
            context_.at((parent ? Scene::pathOf(*parent) + "/" : std::string(prefix)) + "?");
            context_.fail(what);
        };
        if (!value.isObject())
            failHere("expected an object description {\"name\": ...}, got " + describeJson(value));
        value.forEachMember([&](std::string_view key, const SceneValue& member) {
            const int i = ObjectDescription::memberIndex(key);
            if (i < 0) {
                if (description.unknownKey.empty()) description.unknownKey = key;
            } else {
                description.found(i, member);
            }
        });
        if (!description.has(kName) || !description[kName].isString() ||
            description[kName].asString().empty())
            failHere("every object needs a non-empty \"name\"");
        // Names join into paths ("HUD/Notice"), which scenarios and dumps go by.
        if (description[kName].asString().find_first_of(std::string_view("/\0", 2)) !=
            std::string_view::npos)
            failHere(
                "an object's \"name\" may hold neither \"/\", which joins the names of a "
                "path, nor a NUL");
    }

    void fill(SceneObject& made, const ObjectDescription& description, int depth) {
        context_.at(made);
        if (depth > kDeepestObjectNesting)
            context_.fail("objects nest deeper than " + std::to_string(kDeepestObjectNesting) +
                          " levels");
        if (!description.unknownKey.empty())
            context_.fail("unknown key '" + std::string(description.unknownKey) +
                          "' (objects have name, tag, active, position, rotation, scale, "
                          "components, children)");
        FieldLimits none;
        if (description.has(kTag)) {
            context_.setKnownField("tag");
            std::string tag;
            FieldCodec<std::string>::read(tag, description[kTag], context_, none);
            made.setTag(std::move(tag));
        }
        if (description.has(kActive)) {
            context_.setKnownField("active");
            bool active = true;
            FieldCodec<bool>::read(active, description[kActive], context_, none);
            SceneLoader::setActiveFlag(made, active);
        }
        if (description.has(kPosition)) {
            context_.setKnownField("position");
            made.setLocalPosition(readVec3(description[kPosition], context_));
        }
        if (description.has(kRotation)) {
            context_.setKnownField("rotation");
            made.setLocalRotation(fromEuler(readVec3(description[kRotation], context_)));
        }
        if (description.has(kScale)) {
            context_.setKnownField("scale");
            made.setLocalScale(readVec3(description[kScale], context_));
        }
        context_.setKnownField("");
        if (description.has(kComponents)) {
            if (!description[kComponents].isArray()) context_.fail("\"components\" must be a list");
            SceneLoader::reserveComponents(made, description[kComponents].size());
            description[kComponents].forEachElement(
                [&](const SceneValue& each) { component(made, each); });
        }
        if (description.has(kChildren)) {
            if (!description[kChildren].isArray()) context_.fail("\"children\" must be a list");
            SceneLoader::reserveChildren(made, description[kChildren].size());
            description[kChildren].forEachElement([&](const SceneValue& each) {
                ObjectDescription child;
                describe(each, &made, "", child);
                fill(scene_.create(std::string(child[kName].asString()), &made), child, depth + 1);
            });
        }
    }

    void component(SceneObject& owner, const SceneValue& description) {
        context_.at(owner);
        if (!description.isObject())
            context_.fail("a component is {\"type\": \"Name\", fields...}");
        // "type" comes first in nearly every file: then one pass over the members does all.
        const ComponentType* type = nullptr;
        Component* made = nullptr;
        description.forEachMember([&](std::string_view key, const SceneValue& value) {
            if (!made) {
                type = typeOf(key == "type" ? std::optional<SceneValue>(value)
                                            : description.member("type"));
                made = &owner.addComponent(*type);
            }
            if (key != "type") readField(*type, *made, key, value);
        });
        if (!made) typeOf(std::nullopt);
        context_.setKnownField("");
    }

    const ComponentType* typeOf(const std::optional<SceneValue>& typeEntry) {
        if (!typeEntry || !typeEntry->isString()) context_.fail("a component needs a \"type\"");
        return typeNamed(typeEntry->asString());
    }

    void readField(const ComponentType& type, Component& component, std::string_view key,
                   const SceneValue& value) {
        const FieldInfo* field = type.field(key);
        if (!field) {
            context_.setField(type.name, key);
            std::string known;
            for (const auto& each : type.fields) known += (known.empty() ? "" : ", ") + each.name;
            context_.fail("'" + type.name + "' has no field '" + std::string(key) +
                          "' (fields: " + (known.empty() ? "none" : known) + ")");
        }
        // The registry's name, not the file's: a reference keeps it until the scene is resolved.
        context_.setField(type.name, field->name);
        field->read(component, value, context_);
    }

    // Runs of components of a few types are the rule (a building's bricks, a quarry layer's
    // pieces with their volumes), so the types found last are tried before the table.
    const ComponentType* typeNamed(std::string_view typeName) {
        for (const ComponentType* recent : recentTypes_)
            if (recent && sameName(recent->name, typeName)) return recent;
        auto found = types_.find(typeName);
        if (found == types_.end())
            context_.fail("unknown component type '" + std::string(typeName) + "'");
        std::copy_backward(recentTypes_.begin(), recentTypes_.end() - 1, recentTypes_.end());
        return recentTypes_.front() = found->second;
    }

    const Registry& registry_;
    Scene& scene_;
    LoadContext context_;
    std::unordered_map<std::string_view, const ComponentType*> types_;
    std::array<const ComponentType*, 4> recentTypes_{};
};

}  // namespace

SceneSource SceneLoader::readFile(const std::filesystem::path& file) {
    SceneDocument::Reader reader;
    SceneSource source{{file.string(), reader.read(file)}, {}};
    const SceneValue document = source.scene.document.root();
    // Parts are read here, with the scene, so that a background load reads them on its thread.
    // A part is named, never given as a path: only files of the scene folder's parts/ are read.
    std::vector<std::string> names;
    document.forEachMember([&](std::string_view key, const SceneValue& list) {
        if (key != "parts") return;
        if (!list.isArray())
            throw SceneLoadError(file.string() + ": \"parts\" must be a list of part names");
        list.forEachElement([&](const SceneValue& name) {
            const std::string_view text = name.isString() ? name.asString() : "";
            if (text.empty() || text.find_first_of("/\\") != std::string::npos ||
                text.find("..") != std::string::npos)
                throw SceneLoadError(file.string() + ": part " + name.describe() +
                                     " must be a plain name of a file in parts/ (no path)");
            names.emplace_back(text);
        });
    });
    for (const std::string& name : names) {
        auto partFile = file.parent_path() / "parts" / (name + ".json");
        source.parts.push_back({partFile.string(), reader.read(partFile)});
    }
    return source;
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name,
                                          const std::filesystem::path& file, SceneSource&& source) {
    auto scene = std::make_unique<Scene>(engine, name);
    Builder(engine, *scene, file.string()).build(source, true);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name,
                                          const std::filesystem::path& file,
                                          const nlohmann::json& document) {
    auto scene = std::make_unique<Scene>(engine, name);
    SceneSource source{{file.string(), SceneDocument::parse(document.dump(), file.string())}, {}};
    Builder(engine, *scene, file.string()).build(source, false);
    return scene;
}

}  // namespace regolith
