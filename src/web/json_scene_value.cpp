// The browser build's scene-file reader: SceneValue on nlohmann/json, which builds anywhere,
// where the desktop's scene_value.cpp uses simdjson's compiled library. Same header, same
// answers: members in the file's order, the same limits and the same messages for a bad file.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/scene_load_error.h"
#include "platform/scene_load_limits.h"
#include "platform/scene_value.h"

namespace regolith {

using Json = nlohmann::ordered_json;

struct SceneDocument::Parsed {
    Json root;
};

namespace {

static_assert(sizeof(const Json*) <= 16, "SceneValue keeps a pointer into the parsed document");

// Reads the pointer back by copying its bytes, since reading the words through a cast pointer
// would break the aliasing rules. It must mirror point() below, which uses the same leading bytes.
const Json* valueOf(const std::uint64_t (&bytes)[2]) {
    const Json* value = nullptr;
    std::memcpy(static_cast<void*>(&value), bytes, sizeof value);
    return value;
}

void point(std::uint64_t (&bytes)[2], const Json* value) {
    std::memcpy(bytes, static_cast<const void*>(&value), sizeof value);
}

const Json& nullValue() {
    static const Json null;
    return null;
}

// A view that points nowhere reads as JSON null, so the queries below need no check of their own
// and answer false, 0 or empty.
const Json& of(const std::uint64_t (&bytes)[2]) {
    const Json* value = valueOf(bytes);
    return value != nullptr ? *value : nullValue();
}

struct TooDeep {};

}  // namespace

// Goes through text because nlohmann::json and ordered_json are different types. The source type
// keeps its keys sorted, so members come in key order here, not in the order they were added.
SceneValue::SceneValue(const nlohmann::json& value) {
    SceneDocument document = SceneDocument::parse(value.dump(), "value");
    *this = document.root();
    // root() sets no owner, so this must follow the assignment: without it the local document
    // would free the tree on return and element_ would dangle.
    owner_ = document.parsed_;
}

bool SceneValue::isNull() const {
    return of(element_).is_null();
}
bool SceneValue::isBool() const {
    return of(element_).is_boolean();
}
bool SceneValue::isNumber() const {
    return of(element_).is_number();
}
bool SceneValue::isString() const {
    return of(element_).is_string();
}
bool SceneValue::isArray() const {
    return of(element_).is_array();
}
bool SceneValue::isObject() const {
    return of(element_).is_object();
}

bool SceneValue::asBool() const {
    const Json& value = of(element_);
    return value.is_boolean() && value.get<bool>();
}

double SceneValue::asDouble() const {
    const Json& value = of(element_);
    return value.is_number() ? value.get<double>() : 0.0;
}

// The view refers to the string inside the document and is valid only as long as that tree is.
std::string_view SceneValue::asString() const {
    const Json& value = of(element_);
    if (!value.is_string()) return {};
    return value.get_ref<const std::string&>();
}

std::size_t SceneValue::size() const {
    const Json& value = of(element_);
    // nlohmann gives 1 as the size of a string, number or bool; here a scalar has no elements, so
    // it answers 0.
    return value.is_array() || value.is_object() ? value.size() : 0;
}

SceneValue SceneValue::at(std::size_t index) const {
    const Json& value = of(element_);
    SceneValue result;
    if (value.is_array() && index < value.size()) point(result.element_, &value[index]);
    return result;
}

std::optional<SceneValue> SceneValue::member(std::string_view key) const {
    const Json& value = of(element_);
    if (!value.is_object()) return std::nullopt;
    for (const auto& [name, found] : value.items())
        if (name == key) {
            SceneValue result;
            point(result.element_, &found);
            // Shares ownership when this view has it, so a member of a value built from
            // nlohmann::json keeps the tree alive by itself.
            result.owner_ = owner_;
            return result;
        }
    return std::nullopt;
}

bool SceneValue::asNumbers(double* numbers, std::size_t count) const {
    const Json& value = of(element_);
    if (!value.is_array() || value.size() != count) return false;
    for (const Json& each : value) {
        // Numbers before the bad one are already written: [1, "a", 3] with a count of 3 stores 1
        // and returns false, so the buffer means nothing after a false.
        if (!each.is_number()) return false;
        *numbers++ = each.get<double>();
    }
    return true;
}

void SceneValue::eachElement(void (*visit)(void*, const SceneValue&), void* context) const {
    const Json& value = of(element_);
    if (!value.is_array()) return;
    SceneValue each;
    for (const Json& child : value) {
        point(each.element_, &child);
        visit(context, each);
    }
}

void SceneValue::eachMember(void (*visit)(void*, std::string_view, const SceneValue&),
                            void* context) const {
    const Json& value = of(element_);
    if (!value.is_object()) return;
    SceneValue each;
    for (const auto& [key, member] : value.items()) {
        point(each.element_, &member);
        visit(context, key, each);
    }
}

std::string SceneValue::describe(std::size_t limit) const {
    std::string text = of(element_).dump();
    // The dots count towards the limit: with a limit of 10, a text of 12 bytes becomes its first 7
    // and "...".
    if (text.size() > limit) text = text.substr(0, limit - 3) + "...";
    return text;
}

// nlohmann keeps no buffers from one parse to the next: a reader only reads.
struct SceneDocument::Reader::Parser {};

SceneDocument::Reader::Reader() = default;

SceneDocument::Reader::~Reader() = default;

SceneDocument SceneDocument::Reader::read(const std::filesystem::path& file) {
    return SceneDocument::read(file);
}

SceneDocument SceneDocument::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Inserting a buffer that yields no characters sets failbit, so an empty file is refused here
    // and never reaches the parser.
    if (!in || !(text << in.rdbuf())) throw SceneLoadError(file.string() + ": cannot be read");
    return parse(text.str(), file.string());
}

SceneDocument SceneDocument::parse(std::string_view text, const std::string& name) {
    SceneDocument document;
    document.parsed_ = std::make_shared<Parsed>();
    // Depth is counted as the parser enters each list or object, so a hostile file is refused
    // before its nesting costs anything.
    const Json::parser_callback_t checkDepth = [](int depth, Json::parse_event_t event, Json&) {
        // The outermost list or object starts at depth 0, so exactly kDeepestJsonNesting levels
        // pass and the next one throws.
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kDeepestJsonNesting)
            throw TooDeep{};
        return true;
    };
    try {
        document.parsed_->root = Json::parse(text, checkDepth);
    } catch (const TooDeep&) {
        throw SceneLoadError(name + ": lists and objects nest deeper than " +
                             std::to_string(kDeepestJsonNesting) + " levels");
    } catch (const Json::parse_error& detail) {
        // parse_error derives from Json::exception, so it has to be caught first; the handler
        // below gets the rest, such as a number too large for a double.
        throw SceneLoadError(name + ": syntax error: " + detail.what());
    } catch (const Json::exception& detail) {
        throw SceneLoadError(name + ": cannot be read as JSON: " + detail.what());
    }
    return document;
}

SceneValue SceneDocument::root() const {
    SceneValue value;
    // The tree lives in the shared Parsed, not in SceneDocument itself, so moving or copying the
    // document leaves this pointer valid.
    point(value.element_, &parsed_->root);
    return value;
}

}  // namespace regolith
