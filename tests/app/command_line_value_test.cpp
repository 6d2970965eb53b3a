// A flag's value given after '=' reads as the same flag with the value in the next argument.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace regolith;

namespace {

// The program name goes in front, as argv holds it, so a test lists only its flags. The vector is
// a copy, so the caller's list stays as it was.
CommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "regolith");
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// Gives the text of the std::invalid_argument that parsing throws, or "(accepted)" when it throws
// nothing, so a flag wrongly let through shows up as a plain mismatch. An exception of another
// type passes through and fails the test.
std::string refusal(std::vector<const char*> arguments) {
    try {
        parse(std::move(arguments));
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(CommandLineValueTest, AttachedValuesReadAsSeparateOnes) {
    // Each list writes --data-dir the other way from its remaining flags, so both lists mix the
    // two forms.
    CommandLine attached = parse({"--headless", "--seconds=5", "--scene=Demo", "--size=100x200",
                                  "--scene-dir=fix=tures", "--seed=7", "--data-dir", "saves"});
    CommandLine separate =
        parse({"--headless", "--seconds", "5", "--scene", "Demo", "--size", "100x200",
               "--scene-dir", "fix=tures", "--seed", "7", "--data-dir=saves"});
    for (const CommandLine* line : {&attached, &separate}) {
        EXPECT_EQ(line->seconds, 5.0);
        EXPECT_EQ(line->scene, "Demo");
        EXPECT_EQ(line->width, 100);
        EXPECT_EQ(line->height, 200);
        EXPECT_EQ(line->sceneDir, "fix=tures");  // only the first '=' splits
        EXPECT_EQ(line->seed, 7u);
        EXPECT_EQ(line->dataDir, "saves");
    }
    // An attached value never takes the next argument as well.
    EXPECT_EQ(parse({"--scene=", "--headless"}).scene, "");
    // Had the empty value made the parser take the next argument, scene would read "--headless"
    // and this flag would stay false.
    EXPECT_TRUE(parse({"--scene=", "--headless"}).headless);
    EXPECT_TRUE(parse({"--version"}).version);
}

TEST(CommandLineValueTest, RefusalsNameTheFlagWithoutItsValue) {
    struct Case {
        std::vector<const char*> arguments;
        const char* message;
    };
    // An '=' with nothing after it still counts as a value, quoted as ''. The '--bogus=1' message
    // drops the value, while '-h=1' is quoted whole.
    const Case cases[] = {
        {{"--headless=yes"}, "--headless takes no value (given 'yes')"},
        {{"--version="}, "--version takes no value (given '')"},
        {{"--seconds="}, "--seconds takes a number, not ''"},
        {{"--seconds=5s"}, "--seconds takes a number, not '5s'"},
        {{"--bogus=1"}, "unknown option '--bogus' (regolith --help lists the options)"},
        {{"-h=1"}, "unknown option '-h=1' (regolith --help lists the options)"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(refusal(testCase.arguments), testCase.message) << testCase.arguments.front();
}

}  // namespace
