// A value of a parsed scene file, as field readers see it: a light view into the parsed
// document, valid while its SceneDocument lives; one made from a nlohmann::json value (a
// scenario's "set", a test) holds its own parse.
//
// On the desktop the document is simdjson's tape (its header stays in scene_value.cpp), and the
// reads below walk it here, inline: a load visits every value of megabytes of scene files, and a
// call into the parser's library for each cost the loader more than the parse itself. The tape
// is simdjson's documented format: a 64-bit word per value, its kind in the top byte ('{', '[',
// '"', 'd', 'l', 'u', 't', 'f', 'n'); a number's value in the next word; a text's payload the
// offset of its length and bytes among the document's strings; a list's or an object's low 32
// bits the index of the word after its end, and bits 32-55 its count (saturated).
// The browser build reads scene files with nlohmann/json instead (src/web/json_scene_value.cpp,
// REGOLITH_SCENE_VALUE_ON_JSON): the same answers, out of line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#ifndef REGOLITH_SCENE_VALUE_ON_JSON
#define REGOLITH_SCENE_VALUE_ON_JSON 0
#endif

namespace regolith {

class SceneDocument;

// Where the values of one parsed document are: its tape, its strings, and simdjson's document
// itself for the few reads done out of line.
struct SceneTape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;
    const void* document = nullptr;
};

class SceneValue {
  public:
    SceneValue() = default;                   // null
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
    SceneValue at(std::size_t index) const;  // of a list, walking from the front; null past its end
    // The first member named `key` of an object; none when absent or not an object.
    std::optional<SceneValue> member(std::string_view key) const;
    // A list of exactly `count` numbers into `numbers`; false (and `numbers` unspecified) when
    // the value is anything else.
    bool asNumbers(double* numbers, std::size_t count) const;
    // Each element of a list, in order; nothing for any other value.
    template <class Visit>
    void forEachElement(Visit&& visit) const;
    // Each member of an object as (key, value), in the file's order; nothing for any other value.
    template <class Visit>
    void forEachMember(Visit&& visit) const;

    // At most `limit` characters of the value as compact JSON, for messages.
    std::string describe(std::size_t limit = 60) const;

  private:
    friend class SceneDocument;

#if REGOLITH_SCENE_VALUE_ON_JSON
    void eachElement(void (*visit)(void*, const SceneValue&), void* context) const;
    void eachMember(void (*visit)(void*, std::string_view, const SceneValue&), void* context) const;

    // The browser's parsed value, by pointer.
    std::uint64_t element_[2] = {};
#else
    static constexpr std::uint64_t kPayload = 0x00FFFFFFFFFFFFFF;
    static constexpr std::uint32_t kCountSaturated = 0xFFFFFF;
    // What a value made by default reads as: null, with nothing in it.
    static constexpr std::uint64_t kNullWord = std::uint64_t{'n'} << 56;

    SceneValue(const std::uint64_t* word, const SceneTape* tape) : word_(word), tape_(tape) {}
    char kind() const {
        return static_cast<char>(*word_ >> 56);
    }
    // The word past this value and everything it holds.
    const std::uint64_t* after() const {
        switch (kind()) {
            case '[':
            case '{':
                return tape_->words + static_cast<std::uint32_t>(*word_);
            case 'd':
            case 'l':
            case 'u':
                return word_ + 2;
            default:
                return word_ + 1;
        }
    }
    // The word of a list's or an object's end.
    const std::uint64_t* end() const {
        return after() - 1;
    }
    std::size_t countByWalking() const;

    const std::uint64_t* word_ = &kNullWord;
    const SceneTape* tape_ = nullptr;
#endif
    std::shared_ptr<const void> owner_;  // set for a value parsed on its own
};

#if REGOLITH_SCENE_VALUE_ON_JSON

template <class Visit>
void SceneValue::forEachElement(Visit&& visit) const {
    eachElement(
        [](void* context, const SceneValue& element) {
            (*static_cast<std::remove_reference_t<Visit>*>(context))(element);
        },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

template <class Visit>
void SceneValue::forEachMember(Visit&& visit) const {
    eachMember(
        [](void* context, std::string_view key, const SceneValue& member) {
            (*static_cast<std::remove_reference_t<Visit>*>(context))(key, member);
        },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

#else

inline bool SceneValue::isNull() const {
    return kind() == 'n';
}
inline bool SceneValue::isBool() const {
    return kind() == 't' || kind() == 'f';
}
inline bool SceneValue::isNumber() const {
    return kind() == 'd' || kind() == 'l' || kind() == 'u';
}
inline bool SceneValue::isString() const {
    return kind() == '"';
}
inline bool SceneValue::isArray() const {
    return kind() == '[';
}
inline bool SceneValue::isObject() const {
    return kind() == '{';
}

inline bool SceneValue::asBool() const {
    return kind() == 't';
}

inline double SceneValue::asDouble() const {
    switch (kind()) {
        case 'd':
            return std::bit_cast<double>(word_[1]);
        case 'l':
            return static_cast<double>(std::bit_cast<std::int64_t>(word_[1]));
        case 'u':
            return static_cast<double>(word_[1]);
        default:
            return 0;
    }
}

inline std::string_view SceneValue::asString() const {
    if (kind() != '"') return {};
    const std::uint8_t* text = tape_->strings + (*word_ & kPayload);
    std::uint32_t length;
    std::memcpy(&length, text, sizeof length);
    return {reinterpret_cast<const char*>(text + sizeof length), length};
}

inline std::size_t SceneValue::size() const {
    if (kind() != '[' && kind() != '{') return 0;
    const auto count = static_cast<std::uint32_t>(*word_ >> 32) & kCountSaturated;
    return count < kCountSaturated ? count : countByWalking();
}

template <class Visit>
void SceneValue::forEachElement(Visit&& visit) const {
    if (kind() != '[') return;
    SceneValue each(word_ + 1, tape_);
    for (const std::uint64_t* last = end(); each.word_ != last; each.word_ = each.after())
        visit(std::as_const(each));
}

template <class Visit>
void SceneValue::forEachMember(Visit&& visit) const {
    if (kind() != '{') return;
    // A member is its key's word, then its value.
    SceneValue each(word_ + 2, tape_);
    for (const std::uint64_t* last = end(); each.word_ - 1 != last; each.word_ = each.after() + 1)
        visit(SceneValue(each.word_ - 1, tape_).asString(), std::as_const(each));
}

inline SceneValue SceneValue::at(std::size_t index) const {
    SceneValue found;
    std::size_t i = 0;
    forEachElement([&](const SceneValue& element) {
        if (i++ == index) found = element;
    });
    return found;
}

inline std::optional<SceneValue> SceneValue::member(std::string_view key) const {
    if (kind() != '{') return std::nullopt;
    SceneValue each(word_ + 2, tape_);
    for (const std::uint64_t* last = end(); each.word_ - 1 != last; each.word_ = each.after() + 1) {
        if (SceneValue(each.word_ - 1, tape_).asString() == key) {
            each.owner_ = owner_;
            return each;
        }
    }
    return std::nullopt;
}

inline bool SceneValue::asNumbers(double* numbers, std::size_t count) const {
    if (kind() != '[' || size() != count) return false;
    SceneValue each(word_ + 1, tape_);
    for (std::size_t i = 0; i < count; ++i, each.word_ += 2) {
        if (!each.isNumber()) return false;
        numbers[i] = each.asDouble();
    }
    return true;
}

#endif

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
