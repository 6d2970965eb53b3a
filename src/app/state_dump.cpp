/*
 * Gathers the state of a run into one JSON document and writes it out as indented text. The object
 * tree is walked from the scene's roots into a flat list, then statics, stored settings, log lines
 * and SDK notifications are added from the engine. The engine is only read through a const
 * reference, and the file writer builds its document through the same function that callers can
 * use directly.
 */
#include "app/state_dump.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/field_codec.h"
#include "platform/registry.h"

namespace regolith {

using Json = nlohmann::json;

namespace {

// Appends the object's own entry before those of its children, depth first, so a parent precedes
// its descendants and nesting shows only in the paths.
void dumpObject(const SceneObject& object, Json& out) {
    Quat rotation = object.rotation();
    Vec3 position = object.position();
    Json components = Json::array();
    for (const auto& component : object.components()) {
        Json fields = Json::object();
        // A component with no registered type is still listed by name, with an empty fields
        // object.
        if (const ComponentType* type = component->type())
            for (const FieldInfo& field : type->fields)
                fields[field.name] = field.write(*component);
        components.push_back({{"type", component->typeName()}, {"fields", std::move(fields)}});
    }
    out.push_back({{"path", Scene::pathOf(object)},
                   {"active", object.activeSelf()},
                   {"activeInHierarchy", object.activeInHierarchy()},
                   {"position", writeVec3(position)},
                   {"rotation",
                    {floatJson(rotation.x), floatJson(rotation.y), floatJson(rotation.z),
                     floatJson(rotation.w)}},
                   {"components", std::move(components)}});
    for (const SceneObject* child : object.children()) dumpObject(*child, out);
}

}  // namespace

Json dumpState(const Engine& engine) {
    Json dump;
    dump["scene"] = engine.hasScene() ? engine.scene().name() : "";
    dump["frame"] = engine.time().frame;
    // The virtual time the frames run so far covered, rounded to microseconds so that 480 frames
    // of 1/60 s read 8, not the float step's 8.0000004.
    double covered =
        engine.time().frame == 0 ? 0.0 : engine.time().realTime + engine.time().deltaTime;
    // For example, 8.0000004 becomes 8000000.4 microseconds, rounds to 8000000 and divides back to
    // 8.
    dump["time"] = std::round(covered * 1e6) / 1e6;
    // Starts as an array, so that without a scene the dump holds an empty list here rather than
    // null.
    Json objects = Json::array();
    if (engine.hasScene())
        for (const SceneObject* root : engine.scene().roots()) dumpObject(*root, objects);
    dump["objects"] = std::move(objects);
    Json statics = Json::object();
    for (const StaticField& field : engine.registry().statics()) statics[field.name] = field.read();
    dump["statics"] = std::move(statics);
    Json ints = Json::object(), floats = Json::object();
    for (const auto& [key, value] : engine.settings().ints()) ints[key] = value;
    for (const auto& [key, value] : engine.settings().floats()) floats[key] = floatJson(value);
    dump["settings"] = {{"ints", std::move(ints)}, {"floats", std::move(floats)}};
    dump["log"] = engine.log().lines();
    dump["sdk"] = engine.sdk().notifications();
    return dump;
}

void writeDump(const Engine& engine, const std::filesystem::path& file) {
    // Opening truncates an earlier dump of the same name, and a path that cannot be opened is
    // reported before the state is gathered.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the dump to " + file.string());
    out << dumpState(engine).dump(2) << '\n';
    out.close();  // the last bytes reach the file here, and may fail to
    if (!out) throw std::runtime_error("cannot write the dump to " + file.string());
}

}  // namespace regolith
