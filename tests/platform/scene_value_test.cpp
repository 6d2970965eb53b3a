// A scene file's values as field readers see them: members in the file's order, the empty value
// of a kind for a value of another, and the limits and errors of a bad file. Built twice, against
// the desktop's reader (simdjson) and the browser build's (nlohmann/json), so both answer alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene_load_error.h"
#include "platform/scene_load_limits.h"
#include "platform/scene_value.h"

using namespace regolith;

namespace {

void checkList(const SceneValue& list);

TEST(SceneValue, ReadsEveryKindOfValueAndKeepsTheFilesOrder) {
    const SceneDocument document = SceneDocument::parse(
        R"({"z": 1, "a": [true, 2.5, "text", null, {"k": -3}], "m": {}})", "scene.json");
    const SceneValue root = document.root();
    ASSERT_TRUE(root.isObject());
    std::vector<std::string> keys;
    root.forEachMember([&](std::string_view key, const SceneValue&) { keys.emplace_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));

    std::optional<SceneValue> found;
    root.forEachMember([&](std::string_view key, const SceneValue& value) {
        if (key == "a") found = value;
    });
    ASSERT_TRUE(found);
    checkList(*found);
}

void checkList(const SceneValue& list) {
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(list.at(0).asBool());
    EXPECT_DOUBLE_EQ(list.at(1).asDouble(), 2.5);
    EXPECT_EQ(list.at(2).asString(), "text");
    EXPECT_TRUE(list.at(3).isNull());
    EXPECT_EQ(list.at(4).describe(), R"({"k":-3})");
    // Asking a value for another kind gives the kind's empty value, as the desktop reader does.
    EXPECT_EQ(list.at(2).asDouble(), 0.0);
    EXPECT_EQ(list.at(1).asString(), "");
    EXPECT_EQ(list.at(2).size(), 0u);
}

TEST(SceneValue, FindsAMemberByKeyAndReadsListsOfNumbers) {
    const SceneDocument document = SceneDocument::parse(
        R"({"n": [1, -2.5, 3e2], "type": "A", "mixed": [1, "2"], "v": 7})", "f.json");
    const SceneValue root = document.root();
    ASSERT_TRUE(root.member("type"));
    EXPECT_EQ(root.member("type")->asString(), "A");
    EXPECT_FALSE(root.member("missing"));
    EXPECT_FALSE(root.member("n")->member("type")) << "a list has no members";

    double numbers[3] = {};
    ASSERT_TRUE(root.member("n")->asNumbers(numbers, 3));
    EXPECT_EQ(numbers[0], 1.0);
    EXPECT_EQ(numbers[1], -2.5);
    EXPECT_EQ(numbers[2], 300.0);
    EXPECT_FALSE(root.member("n")->asNumbers(numbers, 2)) << "a count that differs";
    EXPECT_FALSE(root.member("mixed")->asNumbers(numbers, 2)) << "text among the numbers";
    EXPECT_FALSE(root.member("v")->asNumbers(numbers, 1)) << "a number that is not a list";
}

// A value is found past any nesting before it, and numbers read alike whether the file wrote them
// as whole, negative, beyond a signed 64-bit or with a fraction.
TEST(SceneValue, WalksPastNestedValuesAndReadsEveryKindOfNumber) {
    const SceneDocument document = SceneDocument::parse(
        R"({"deep": {"x": [1, [2, {"y": [3, 4]}], {}], "after": "here"},
            "numbers": [7, -7, 18446744073709551615, 0.25], "last": true})",
        "f.json");
    const SceneValue root = document.root();
    ASSERT_TRUE(root.member("deep"));
    EXPECT_EQ(root.member("deep")->member("after")->asString(), "here");
    EXPECT_EQ(root.member("deep")->member("x")->size(), 3u);
    EXPECT_TRUE(root.member("last")->asBool());
    double numbers[4] = {};
    ASSERT_TRUE(root.member("numbers")->asNumbers(numbers, 4));
    EXPECT_EQ(numbers[0], 7.0);
    EXPECT_EQ(numbers[1], -7.0);
    EXPECT_EQ(numbers[2], 18446744073709551615.0);
    EXPECT_EQ(numbers[3], 0.25);
    EXPECT_TRUE(root.member("numbers")->at(4).isNull()) << "past the end of a list";
    EXPECT_EQ(root.member("numbers")->at(4).size(), 0u);
}

TEST(SceneValue, AValueMadeOnItsOwnKeepsItsParse) {
    SceneValue value = nlohmann::json{{"speed", 35}, {"name", "Truck"}};
    EXPECT_TRUE(value.isObject());
    EXPECT_EQ(value.size(), 2u);
    EXPECT_EQ(SceneValue(std::string(100, 'x')).describe(10), "\"xxxxxx...");
}

struct BadFile {
    const char* name;
    std::string text;
    std::string message;  // a part of the error's message
};

class SceneValueBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneValueBadFile, IsRefusedNamingTheFile) {
    try {
        (void)SceneDocument::parse(GetParam().text, "bad.json");
        FAIL() << "accepted";
    } catch (const SceneLoadError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("bad.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SceneValueBadFile,
                         ::testing::Values(BadFile{"Syntax", R"({"a": [1, 2})", "syntax error"},
                                           BadFile{"TooDeep",
                                                   std::string(kDeepestJsonNesting + 1, '[') +
                                                       std::string(kDeepestJsonNesting + 1, ']'),
                                                   "nest deeper than"},
                                           BadFile{"BeyondADouble", R"({"a": 1e999})",
                                                   "cannot be read as JSON"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SceneValue, NestingUpToTheLimitIsRead) {
    const std::string text =
        std::string(kDeepestJsonNesting, '[') + std::string(kDeepestJsonNesting, ']');
    EXPECT_TRUE(SceneDocument::parse(text, "deep.json").root().isArray());
}

// A scene's files are read with one reader, whose parser is sized by the largest file so far:
// a later, smaller file is held to the same limits, and every document stands on its own.
TEST(SceneValue, OneReaderReadsFilesInTurnAndEachDocumentKeepsItsOwnValues) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("regolith-reader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    };
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) big += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i) + "}";
    big += "]";
    const auto bigFile = write("big.json", big);
    const auto deepFile = write("deep.json", std::string(kDeepestJsonNesting + 1, '[') +
                                                 std::string(kDeepestJsonNesting + 1, ']'));
    const auto smallFile = write("small.json", R"({"name": "Truck"})");

    SceneDocument::Reader reader;
    const SceneDocument first = reader.read(bigFile);
    try {
        (void)reader.read(deepFile);
        ADD_FAILURE() << "a file nesting too deep was read";
    } catch (const SceneLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("nest deeper than"), std::string::npos)
            << error.what();
    }
    const SceneDocument second = reader.read(smallFile);
    std::filesystem::remove_all(folder);

    ASSERT_EQ(first.root().size(), 20000u);
    EXPECT_EQ(first.root().at(19999).member("n")->asDouble(), 19999.0);
    EXPECT_EQ(second.root().member("name")->asString(), "Truck");
}

TEST(SceneValue, AMissingFileIsRefusedNamingIt) {
    EXPECT_THROW((void)SceneDocument::read("/nonexistent/scene.json"), SceneLoadError);
}

}  // namespace
