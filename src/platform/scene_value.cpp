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
namespace internal = simdjson::internal;

struct SceneDocument::Parsed {
    dom::document document;
    dom::element root;
    SceneTape tape;
};

struct SceneDocument::Reader::Parser {
    dom::parser parser;
};

namespace {

// The header walks simdjson's tape itself; these are the facts of the format it relies on.
static_assert(internal::JSON_VALUE_MASK == 0x00FFFFFFFFFFFFFF &&
                  internal::JSON_COUNT_MASK == 0xFFFFFF,
              "the tape's payload and count as scene_value.h reads them");
static_assert(std::is_trivially_copyable_v<dom::element> &&
                  sizeof(dom::element) == sizeof(internal::tape_ref),
              "an element is its place on the tape");

// The element of simdjson's own API at `word` of `tape`.
dom::element elementAt(const SceneTape& tape, const std::uint64_t* word) {
    const internal::tape_ref place(static_cast<const dom::document*>(tape.document),
                                   static_cast<std::size_t>(word - tape.words));
    dom::element element;
    std::memcpy(static_cast<void*>(&element), &place, sizeof element);
    return element;
}

// The tape word of an element of simdjson's own API.
const std::uint64_t* wordOf(const dom::element& element) {
    internal::tape_ref place;
    std::memcpy(static_cast<void*>(&place), &element, sizeof place);
    return place.doc->tape.get() + place.json_index;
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

std::size_t SceneValue::countByWalking() const {
    std::size_t count = 0;
    if (kind() == '[') forEachElement([&](const SceneValue&) { ++count; });
    if (kind() == '{') forEachMember([&](std::string_view, const SceneValue&) { ++count; });
    return count;
}

std::string SceneValue::describe(std::size_t limit) const {
    if (!tape_) return "null";
    std::string text = simdjson::minify(elementAt(*tape_, word_));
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
    parsed.tape = {parsed.document.tape.get(), parsed.document.string_buf.get(), &parsed.document};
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
    return SceneValue(wordOf(parsed_->root), &parsed_->tape);
}

}  // namespace regolith
