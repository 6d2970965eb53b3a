// How one field type is read from a scene file, written into a dump, and copied by a clone.
// Numbers, bools, text, vectors, colours, enums, references, widget bindings and lists of them.
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/binding.h"
#include "platform/clone_map.h"
#include "platform/load_context.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/scene_value.h"

namespace regolith {

using Json = nlohmann::json;

// Enumerations read by name: specialise EnumNames<E> with `static constexpr std::array names`
// of {value, "Name"} pairs.
template <class E>
struct EnumNames;

// Both bounds are inclusive, and the infinite defaults exclude no finite number. Only the
// arithmetic branch of FieldCodec::read compares against them; a list passes them on to its
// elements, while text, enums, vectors, colours and references ignore them.
struct FieldLimits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    static FieldLimits atLeast(double value) {
        return {value, std::numeric_limits<double>::infinity()};
    }
    static FieldLimits between(double low, double high) { return {low, high}; }
};

std::string describeJson(const Json& value);
// A value read from a file (only that: numbers and text go to the one above).
template <class V>
requires std::is_same_v<V, SceneValue> std::string describeJson(const V& value) {
    return value.describe();
}
// A float as the shortest decimal that reads back as the same float (0.3, not 0.30000001192...).
Json floatJson(float value);
Vec3 readVec3(const SceneValue& value, LoadContext& context);
Json writeVec3(Vec3 value);
std::string colorToHex(const Color& color);

// The primary template picks its branch at compile time from T; references, bindings and lists
// have specialisations below. Every check in read relies on context.fail not returning: the colour
// branch, for one, dereferences its optional straight after the test.
template <class T>
struct FieldCodec {
    static void read(T& field, const SceneValue& value, LoadContext& context,
                     const FieldLimits& limits) {
        // Must come before the arithmetic branch, because std::is_arithmetic_v<bool> is true: a
        // bool field would otherwise take 0 and 1 and refuse true and false.
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.isBool()) context.fail("expected true or false, got " + describeJson(value));
            field = value.asBool();
        } else if constexpr (std::is_enum_v<T>) {
            if (value.isString()) {
                const std::string_view text = value.asString();
                // The match is exact, including case. An unknown name and a value that isn't text
                // both drop out of this block to the failure below, which lists the accepted
                // names.
                for (const auto& [enumerator, name] : EnumNames<T>::names)
                    if (text == name) {
                        field = enumerator;
                        return;
                    }
            }
            std::string known;
            for (const auto& entry : EnumNames<T>::names) known += std::string(" ") + entry.second;
            context.fail("expected one of" + known + ", got " + describeJson(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!value.isNumber()) context.fail("expected a number, got " + describeJson(value));
            double number = value.asDouble();
            // The test is on the value, not its spelling: 3.0 is accepted for an int field, 3.5 is
            // not.
            if (std::is_integral_v<T> && number != std::floor(number))
                context.fail("expected a whole number, got " + describeJson(value));
            // Has to precede the limit checks: NaN compares false with both bounds and would pass
            // them.
            if (!std::isfinite(number)) context.fail("expected a finite number");
            if (number < limits.min)
                context.fail("value " + describeJson(value) + " is below the smallest allowed, " +
                             describeJson(limits.min));
            if (number > limits.max)
                context.fail("value " + describeJson(value) + " is above the largest allowed, " +
                             describeJson(limits.max));
            // A float field given 1e308 would hold infinity.
            if (number < static_cast<double>(std::numeric_limits<T>::lowest()) ||
                number > static_cast<double>(std::numeric_limits<T>::max()))
                context.fail("value " + describeJson(value) + " does not fit the field");
            // The limits were tested on the double, before this rounding: with a maximum of 0.1,
            // the input 0.1 passes, and a float field then holds about 0.1000000015.
            field = static_cast<T>(number);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.isString()) context.fail("expected text, got " + describeJson(value));
            field = value.asString();
        } else if constexpr (std::is_same_v<T, Vec3>) {
            field = readVec3(value, context);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            double parts[2];
            if (!value.asNumbers(parts, 2))
                context.fail("expected [x, y], got " + describeJson(value));
            field = Vec2(static_cast<float>(parts[0]), static_cast<float>(parts[1]));
        } else if constexpr (std::is_same_v<T, Color>) {
            // Anything but text reads as "", which is no colour either.
            const auto color = Color::fromHex(value.asString());
            if (!color)
                context.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " +
                             describeJson(value));
            field = *color;
        } else {
            // The condition depends on T, so it fires only when a field of an unsupported type
            // instantiates this branch, not whenever the header is included.
            static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
        }
    }
    static Json write(const T& field) {
        if constexpr (std::is_enum_v<T>) {
            // If two entries share a value, the first in the table gives the name. A value without
            // an entry is written as its number.
            for (const auto& [enumerator, name] : EnumNames<T>::names)
                if (enumerator == field) return name;
            return static_cast<long long>(field);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return writeVec3(field);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            return Json::array({floatJson(field.x), floatJson(field.y)});
        } else if constexpr (std::is_same_v<T, Color>) {
            return colorToHex(field);
        } else if constexpr (std::is_same_v<T, float>) {
            return floatJson(field);
        } else if constexpr (std::is_same_v<T, double>) {
            // Amounts kept in a double for their whole units (money) read as they did when they
            // were floats, for as long as a float holds them exactly.
            const float narrow = static_cast<float>(field);
            // The round trip through float decides: 16777216 survives it and goes through
            // floatJson, while 16777217 narrows to 16777216, differs, and is written as the full
            // double.
            if (static_cast<double>(narrow) == field) return floatJson(narrow);
            return field;
        } else {
            return field;
        }
    }
    // Plain values point at nothing in the scene, so the clone map is not needed here; the Ref and
    // list versions do use it.
    static void copy(T& target, const T& source, const CloneMap&) { target = source; }
};

// Ref<SceneObject> or Ref<SomeComponent>: a path, resolved once every object exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& field, const SceneValue& value, LoadContext& context,
                     const FieldLimits&) {
        if (value.isNull()) {
            field = nullptr;
            return;
        }
        if (!value.isString())
            context.fail("expected an object path or null, got " + describeJson(value));
        // Only the field's address is handed over, and resolve writes through it later. The Ref
        // must therefore stay where it is until then, and it keeps its earlier value in the
        // meantime.
        context.later(&resolve, &field, value.asString());
    }
    // Takes void* so that the resolvers of all Ref<T> types share one function signature; target
    // must be the Ref<T> that read registered.
    static void resolve(void* target, std::string_view path, LoadContext& later) {
        Ref<T>& field = *static_cast<Ref<T>*>(target);
        SceneObject& object = later.findObject(path);
        if constexpr (std::is_same_v<T, SceneObject>) {
            field = &object;
        } else {
            T* component = object.getComponent<T>();
            if (!component)
                later.fail("'" + std::string(path) +
                           "' has no component of the type this field needs");
            field = component;
        }
    }
    static Json write(const Ref<T>& field) {
        T* target = field.get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return Scene::pathOf(*target);
        } else {
            // A component is written as the path of its object alone. Which component is meant
            // comes back from T, through getComponent in resolve.
            return Scene::pathOf(target->object());
        }
    }
    static void copy(Ref<T>& target, const Ref<T>& source, const CloneMap& map) {
        // A plain assignment would leave the clone referring to whatever the original refers to;
        // the map gets to choose the target instead.
        target = map.map(source.get());
    }
};

// Declared here so that a Binding field uses these functions rather than the primary template,
// where it would hit the static_assert.
template <>
struct FieldCodec<Binding> {
    static void read(Binding& field, const SceneValue& value, LoadContext& context,
                     const FieldLimits&);
    static Json write(const Binding& field);
    static void copy(Binding& target, const Binding& source, const CloneMap& map);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& field, const SceneValue& value, LoadContext& context,
                     const FieldLimits& limits) {
        if (!value.isArray()) context.fail("expected a list, got " + describeJson(value));
        field.clear();
        // Sized once, before any element is read: Ref elements register their own addresses for
        // resolve, and growing the vector step by step could move them and leave those addresses
        // dangling. The clear before it makes every element start from its default, not from an
        // old entry.
        field.resize(value.size());
        std::size_t i = 0;
        value.forEachElement([&](const SceneValue& element) {
            // The limits bound each element, not the length of the list; an empty list is accepted
            // and leaves the field empty.
            FieldCodec<T>::read(field[i++], element, context, limits);
        });
    }
    static Json write(const std::vector<T>& field) {
        Json list = Json::array();
        for (const auto& each : field) list.push_back(FieldCodec<T>::write(each));
        return list;
    }
    static void copy(std::vector<T>& target, const std::vector<T>& source, const CloneMap& map) {
        target.resize(source.size());
        // Copied one by one so that a list of references has each one mapped; assigning the whole
        // vector would bypass the map.
        for (std::size_t i = 0; i < source.size(); ++i)
            FieldCodec<T>::copy(target[i], source[i], map);
    }
};

}  // namespace regolith
