// A value of a parsed scene file, as field readers see it: a light view into the parsed
// document (parsed with simdjson, whose header stays in scene_value.cpp). A view is valid while
// its SceneDocument lives; one made from a nlohmann::json value (a scenario's "set", a test)
// holds its own parse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace regolith {

class SceneDocument;

class SceneValue {
  public:
    SceneValue(const nlohmann::json& value);  // NOLINT: implicit, as a value to read
    // Anything a JSON value can be made of: "text", 1.5, true, a list ...
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, SceneValue> &&
             !std::is_same_v<std::remove_cvref_t<T>, nlohmann::json> &&
             std::is_constructible_v<nlohmann::json, T>)
        SceneValue(T&& value)  // NOLINT: implicit, as above
        : SceneValue(nlohmann::json(std::forward<T>(value))) {}

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool asBool() const;                // false unless a bool
    double asDouble() const;            // 0 unless a number
    std::string_view asString() const;  // empty unless text

    // Elements of a list, members of an object.
    std::size_t size() const;
    SceneValue at(std::size_t index) const;  // of a list, index < size(); walks from the front
    // The first member named `key` of an object; none when absent or not an object.
    std::optional<SceneValue> member(std::string_view key) const;
    // A list of exactly `count` numbers into `numbers`; false (and `numbers` unspecified) when
    // the value is anything else.
    bool asNumbers(double* numbers, std::size_t count) const;
    template <class Visit>
    void forEachElement(Visit&& visit) const {
        eachElement(
            [](void* context, const SceneValue& element) {
                (*static_cast<std::remove_reference_t<Visit>*>(context))(element);
            },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }
    template <class Visit>
    void forEachMember(Visit&& visit) const {
        eachMember(
            [](void* context, std::string_view key, const SceneValue& member) {
                (*static_cast<std::remove_reference_t<Visit>*>(context))(key, member);
            },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

    // At most `limit` characters of the value as compact JSON, for messages.
    std::string describe(std::size_t limit = 60) const;

  private:
    friend class SceneDocument;
    SceneValue() = default;

    void eachElement(void (*visit)(void*, const SceneValue&), void* context) const;
    void eachMember(void (*visit)(void*, std::string_view, const SceneValue&), void* context) const;

    // A simdjson::dom::element, in words: copied as two moves, not byte by byte.
    std::uint64_t element_[2] = {};
    std::shared_ptr<const void> owner_;  // set for a value parsed on its own
};

// One parsed JSON file. Throws SceneLoadError naming the file when it cannot be read, is not
// JSON, holds a number beyond a double, or nests deeper than kDeepestJsonNesting.
// A document keeps only what its values need, not the file's text nor the parser's working
// buffers.
class SceneDocument {
  public:
    // Reads files one after another with the same working buffers (about four bytes for each
    // byte of the largest file read so far), which go with the reader: a scene and its parts.
    class Reader {
      public:
        Reader();
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        SceneDocument read(const std::filesystem::path& file);

      private:
        friend class SceneDocument;
        struct Parser;
        // `text` is followed by simdjson's padding.
        SceneDocument parse(std::string_view paddedText, const std::string& name);

        std::unique_ptr<Parser> parser_;
    };

    static SceneDocument read(const std::filesystem::path& file);
    static SceneDocument parse(std::string_view text, const std::string& name);

    SceneValue root() const;

  private:
    friend class SceneValue;
    struct Parsed;

    std::shared_ptr<Parsed> parsed_;
};

}  // namespace regolith
