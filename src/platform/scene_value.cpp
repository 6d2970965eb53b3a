#include "platform/scene_value.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/large_pages.h"
#include "platform/scene_load_error.h"
#include "platform/scene_load_limits.h"

namespace regolith {

namespace dom = simdjson::dom;

struct SceneDocument::Parsed {
    dom::document document;
    dom::element root;
};

struct SceneDocument::Reader::Parser {
    dom::parser parser;
};

namespace {

static_assert(std::is_trivially_copyable_v<dom::element> && sizeof(dom::element) == 16,
              "SceneValue keeps a simdjson::dom::element in 16 bytes");

dom::element elementOf(const std::uint64_t (&bytes)[2]) {
    dom::element element;
    std::memcpy(static_cast<void*>(&element), bytes, sizeof element);
    return element;
}

// Why a text that simdjson refused is not a scene file, said as precisely as possible: the JSON
// library that reports lines and columns reads it again (it is known not to nest too deep).
std::string whyNotJson(std::string_view text, simdjson::error_code error) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        (void)parsed;
    } catch (const nlohmann::json::parse_error& detail) {
        return std::string("syntax error: ") + detail.what();
    } catch (const nlohmann::json::exception& detail) {
        return std::string("cannot be read as JSON: ") + detail.what();
    }
    return std::string("cannot be read as JSON: ") + simdjson::error_message(error);
}

}  // namespace

SceneValue::SceneValue(const nlohmann::json& value) {
    SceneDocument document = SceneDocument::parse(value.dump(), "value");
    *this = document.root();
    owner_ = document.parsed_;
}

bool SceneValue::isNull() const {
    return elementOf(element_).is_null();
}
bool SceneValue::isBool() const {
    return elementOf(element_).is_bool();
}
bool SceneValue::isNumber() const {
    return elementOf(element_).is_number();
}
bool SceneValue::isString() const {
    return elementOf(element_).is_string();
}
bool SceneValue::isArray() const {
    return elementOf(element_).is_array();
}
bool SceneValue::isObject() const {
    return elementOf(element_).is_object();
}

bool SceneValue::asBool() const {
    const dom::element element = elementOf(element_);
    bool value = false;
    return element.get_bool().get(value) ? false : value;
}

double SceneValue::asDouble() const {
    const dom::element element = elementOf(element_);
    double value = 0;
    return element.get_double().get(value) ? 0.0 : value;
}

std::string_view SceneValue::asString() const {
    const dom::element element = elementOf(element_);
    std::string_view value;
    return element.get_string().get(value) ? std::string_view{} : value;
}

std::size_t SceneValue::size() const {
    const dom::element element = elementOf(element_);
    dom::array array;
    if (!element.get_array().get(array)) return array.size();
    dom::object object;
    if (!element.get_object().get(object)) return object.size();
    return 0;
}

SceneValue SceneValue::at(std::size_t index) const {
    const dom::element element = elementOf(element_);
    SceneValue result;
    dom::element found;
    if (!element.at(index).get(found)) std::memcpy(result.element_, &found, sizeof found);
    return result;
}

std::optional<SceneValue> SceneValue::member(std::string_view key) const {
    const dom::element element = elementOf(element_);
    dom::object object;
    dom::element found;
    if (element.get_object().get(object) || object.at_key(key).get(found)) return std::nullopt;
    SceneValue result;
    std::memcpy(result.element_, &found, sizeof found);
    result.owner_ = owner_;
    return result;
}

bool SceneValue::asNumbers(double* numbers, std::size_t count) const {
    const dom::element element = elementOf(element_);
    dom::array array;
    if (element.get_array().get(array) || array.size() != count) return false;
    for (dom::element each : array)
        if (each.get_double().get(*numbers++)) return false;
    return true;
}

void SceneValue::eachElement(void (*visit)(void*, const SceneValue&), void* context) const {
    const dom::element element = elementOf(element_);
    dom::array array;
    if (element.get_array().get(array)) return;
    SceneValue each;
    for (dom::element child : array) {
        std::memcpy(each.element_, &child, sizeof child);
        visit(context, each);
    }
}

void SceneValue::eachMember(void (*visit)(void*, std::string_view, const SceneValue&),
                            void* context) const {
    const dom::element element = elementOf(element_);
    dom::object object;
    if (element.get_object().get(object)) return;
    SceneValue each;
    for (dom::key_value_pair member : object) {
        std::memcpy(each.element_, &member.value, sizeof member.value);
        visit(context, member.key, each);
    }
}

std::string SceneValue::describe(std::size_t limit) const {
    const dom::element element = elementOf(element_);
    std::string text = simdjson::minify(element);
    if (text.size() > limit) text = text.substr(0, limit - 3) + "...";
    return text;
}

SceneDocument::Reader::Reader() : parser_(std::make_unique<Parser>()) {}

SceneDocument::Reader::~Reader() = default;

// The text goes once it is parsed: the document holds its own copy of every string.
SceneDocument SceneDocument::Reader::read(const std::filesystem::path& file) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(file.string()).get(text))
        throw SceneLoadError(file.string() + ": cannot be read");
    return parse(text, file.string());
}

SceneDocument SceneDocument::Reader::parse(std::string_view paddedText, const std::string& name) {
    dom::parser& parser = parser_->parser;
    if (parser.capacity() < paddedText.size() &&
        parser.allocate(std::max<std::size_t>(paddedText.size(), 64), kDeepestJsonNesting))
        throw SceneLoadError(name + ": cannot be read (too large)");
    SceneDocument document;
    document.parsed_ = std::make_shared<Parsed>();
    Parsed& parsed = *document.parsed_;
    if (parsed.document.allocate(paddedText.size()))
        throw SceneLoadError(name + ": cannot be read (too large)");
    // A parse is written into fresh memory, megabytes of it for the game's scene; the price of
    // large pages is the unwritten rest of each buffer's last one, resident while the parse lives
    // (the game's peak of memory at start rises by 2-4 MB).
    preferLargePages(parsed.document.tape.get(), sizeof(std::uint64_t) * paddedText.size());
    preferLargePages(parsed.document.string_buf.get(), 5 * paddedText.size() / 3);
    const simdjson::error_code error =
        parser.parse_into_document(parsed.document, paddedText.data(), paddedText.size(), false)
            .get(parsed.root);
    if (error == simdjson::DEPTH_ERROR)
        throw SceneLoadError(name + ": lists and objects nest deeper than " +
                             std::to_string(kDeepestJsonNesting) + " levels");
    if (error) throw SceneLoadError(name + ": " + whyNotJson(paddedText, error));
    return document;
}

SceneDocument SceneDocument::read(const std::filesystem::path& file) {
    return Reader().read(file);
}

SceneDocument SceneDocument::parse(std::string_view text, const std::string& name) {
    const simdjson::padded_string padded(text);
    return Reader().parse(padded, name);
}

SceneValue SceneDocument::root() const {
    SceneValue value;
    std::memcpy(value.element_, &parsed_->root, sizeof parsed_->root);
    return value;
}

}  // namespace regolith
