/*
 * Converts scene values to vectors and bindings, and writes vectors, colours and bindings back as
 * text or JSON. Bad input goes to context.fail, and the code after such a call relies on it not
 * returning. A binding is read in two stages: its text is kept at once, and the object, type and
 * operation are looked up in a step queued with context.later.
 */
#include "platform/field_codec.h"

#include <charconv>
#include <cstdio>
#include <iterator>

#include "platform/engine.h"
#include "platform/registry.h"

namespace regolith {

std::string describeJson(const Json& value) {
    std::string text = value.dump();
    // A text of 61 characters becomes 57 plus the dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

Vec3 readVec3(const SceneValue& value, LoadContext& context) {
    double parts[3];
    if (!value.asNumbers(parts, 3)) {
        // The shape is examined only after a failure, to choose the message: [1, 2] gets the
        // first, [1, "a", 3] the second.
        if (!value.isArray() || value.size() != 3)
            context.fail("expected [x, y, z], got " + describeJson(value));
        context.fail("expected [x, y, z] of numbers, got " + describeJson(value));
    }
    const Vec3 result(static_cast<float>(parts[0]), static_cast<float>(parts[1]),
                      static_cast<float>(parts[2]));
    // Checked after narrowing, as 1e300 is finite as a double but not as a float.
    if (!isFinite(result)) context.fail("expected finite numbers, got " + describeJson(value));
    return result;
}

Json floatJson(float value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // The shortest text that reads back as the same float, parsed as a double: 0.1f is written as
    // 0.1, not 0.10000000149.
    auto written = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0;
    std::from_chars(std::begin(text), written.ptr, shortest);
    return shortest;
}

Json writeVec3(Vec3 value) {
    return Json::array({floatJson(value.x), floatJson(value.y), floatJson(value.z)});
}

std::string colorToHex(const Color& color) {
    auto channel = [](float value) {
        // 0.5 gives 127.5, which rounds to 128 and prints as 80.
        return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    char text[10];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", channel(color.r), channel(color.g),
                  channel(color.b), channel(color.a));
    return text;
}

void Binding::invoke() const {
    // Without a target or an operation, invoking does nothing.
    Component* component = target.get();
    if (component && operation) operation->invoke(*component);
}

void FieldCodec<Binding>::read(Binding& field, const SceneValue& value, LoadContext& context,
                               const FieldLimits&) {
    if (value.isNull()) {
        field = Binding{};
        return;
    }
    if (!value.isString())
        context.fail("expected \"Object/Path:TypeName.Operation\", got " + describeJson(value));
    std::string text(value.asString());
    // The last colon and last dot count: "Menu/Panel:Shop.Open" splits at 10 and 15 into
    // "Menu/Panel", "Shop" and "Open".
    auto colon = text.rfind(':');
    auto dot = text.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon)
        context.fail("expected \"Object/Path:TypeName.Operation\", got " + describeJson(value));
    field.text = text;
    // Holds field by reference, so the field must stay where it is until this step runs.
    context.later([&field, text, colon, dot](LoadContext& later) {
        SceneObject& object = later.findObject(text.substr(0, colon));
        std::string typeName = text.substr(colon + 1, dot - colon - 1);
        std::string operationName = text.substr(dot + 1);
        const ComponentType* type = later.scene().engine().registry().find(typeName);
        if (!type) later.fail("binding names an unknown component type '" + typeName + "'");
        const OperationInfo* operation = type->operation(operationName);
        if (!operation)
            later.fail("'" + typeName + "' has no bindable operation '" + operationName + "'");
        for (const auto& component : object.components())
            if (component->type() == type) {
                field.target = component;
                field.operation = operation;
                return;
            }
        later.fail("'" + text.substr(0, colon) + "' has no '" + typeName + "' component");
    });
}

Json FieldCodec<Binding>::write(const Binding& field) {
    if (field.text.empty()) return nullptr;
    return field.text;
}

void FieldCodec<Binding>::copy(Binding& target, const Binding& source, const CloneMap& map) {
    target.text = source.text;
    target.operation = source.operation;
    // Goes through the clone map, unlike the text and operation, which are the same for both.
    target.target = map.map(source.target.get());
}

}  // namespace regolith
