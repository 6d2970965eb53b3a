// Flags starting clips from a scene file, interpolation between keys, once and looping clips,
// delays, and clips refused at load.
#include "platform/animator.h"

#include <gtest/gtest.h>

#include "platform/animator_clip.h"
#include "platform/engine_fixture.h"
#include "platform/scene_loader.h"
#include "platform/scene_services_registration.h"

namespace regolith {
namespace {

// Plays clips from a loaded scene by setting and clearing named flags on an Animator, runs the
// engine in fixed frames, and compares the targets' local transforms with expected values. Scene
// services are registered before the scene is loaded, and an expected transform depends on the
// time run since its flag was set, so the order of SetBool and runSeconds matters. The last two
// tests build scenes from JSON instead and check the text of the SceneLoadError.
constexpr float kStep = 0.25f;
constexpr float kTolerance = 1e-5f;

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class AnimatorTest : public EngineTest {
  protected:
    AnimatorTest() {
        registerSceneServices(registry);
        loadFixture("fx_animator");
    }

    Animator& city() { return component<Animator>("City"); }
    // Runs whole frames until at least the given time has passed, so 0.75 is 3 frames, while 0.3
    // would be rounded up to 2 frames, or 0.5 s. A step of 0.25 is exact in binary, so the sum
    // gathers no rounding and the frame count is certain.
    void runSeconds(float seconds) {
        for (float done = 0; done < seconds; done += kStep)
            engine().runFrame(FrameInput{kStep, 0, {}});
    }
    // Writes the field through the type's own description, which shows the flags as JSON data: an
    // array of the names that are set.
    nlohmann::json flagsInDump() { return city().type()->field("flags")->write(city()); }
};

TEST_F(AnimatorTest, FlagStartsTheClipAndKeysAreInterpolated) {
    // With no flag set a second passes without movement, so the motion below can only come from
    // the flag.
    runSeconds(1);
    expectNear(find("City/Tower").localPosition(), {0, 0, 0});
    EXPECT_FALSE(city().GetBool("PlayCityAnimation"));

    city().SetBool("PlayCityAnimation", true);
    EXPECT_TRUE(city().GetBool("PlayCityAnimation"));
    EXPECT_EQ(flagsInDump(), nlohmann::json::array({"PlayCityAnimation"}));
    runSeconds(1);
    SceneObject& tower = find("City/Tower");
    expectNear(tower.localPosition(), {0, 5, 0});
    expectNear(tower.localScale(), {1, 2, 1});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(tower.localRotation(), fromEuler({0, 45, 0}))), 1, kTolerance);
}

TEST_F(AnimatorTest, DelayedClipWaitsOnItsFirstKey) {
    // Moves the hall off its first key, so that finding it at {5, -4, 0} with no frame run proves
    // SetBool itself applied the key.
    find("City/Hall").setLocalPosition({0, 0, 0});
    city().SetBool("PlayCityAnimation", true);
    // The first key at once.
    expectNear(find("City/Hall").localPosition(), {5, -4, 0});
    // The delay covers these 0.75 s; by the end of the next 0.75 s the hall has risen from -4 to
    // -2.
    runSeconds(0.75f);
    expectNear(find("City/Hall").localPosition(), {5, -4, 0});
    runSeconds(0.75f);
    expectNear(find("City/Hall").localPosition(), {5, -2, 0});
}

TEST_F(AnimatorTest, OnceClipHoldsItsLastKeyAndThenLetsGo) {
    city().SetBool("PlayCityAnimation", true);
    runSeconds(3);
    SceneObject& tower = find("City/Tower");
    expectNear(tower.localPosition(), {0, 10, 0});
    expectNear(tower.localScale(), {1, 3, 1});
    // If the animator still wrote the last key, the next second would pull the tower back to {0,
    // 10, 0}.
    tower.setLocalPosition({7, 7, 7});
    runSeconds(1);
    // A finished clip no longer moves its target.
    expectNear(tower.localPosition(), {7, 7, 7});
    // The end of a once clip does not clear its flag.
    EXPECT_TRUE(city().GetBool("PlayCityAnimation"));
}

TEST_F(AnimatorTest, LoopingClipWraps) {
    city().SetBool("Spin", true);
    runSeconds(1.25f);
    expectNear(find("City/Beacon").localPosition(), {1, 0, 0});
    runSeconds(1.25f);
    expectNear(find("City/Beacon").localPosition(), {2, 0, 0});
}

TEST_F(AnimatorTest, LoopingClipHoldsTheLastKeyUntilItsDuration) {
    // Flag set in the scene file: plays from the start. Keys 0..1 s, duration 2 s.
    EXPECT_EQ(component<Animator>("Flag").GetBool("Wave"), true);
    // 1.5 s lies after the last key at 1 s but before the duration of 2 s, so the last key is
    // held.
    runSeconds(1.5f);
    expectNear(find("Flag").localScale(), {1, 2, 1});
    // 2.5 s in all wraps to 0.5 s, halfway between the keys, hence a y scale of 1.5.
    runSeconds(1);
    expectNear(find("Flag").localScale(), {1, 1.5f, 1});
    // Channels without keys stay.
    expectNear(find("Flag").localPosition(), {0, 0, 9});
}

TEST_F(AnimatorTest, ClearingTheFlagStopsAndSettingItRestartsFromTheBeginning) {
    city().SetBool("PlayCityAnimation", true);
    city().SetBool("Spin", true);
    runSeconds(1);
    // Clearing stops the clip where it is: the tower stays at y 5 and does not return to its first
    // key. The other flag is untouched.
    city().SetBool("PlayCityAnimation", false);
    EXPECT_EQ(flagsInDump(), nlohmann::json::array({"Spin"}));
    runSeconds(0.5f);
    expectNear(find("City/Tower").localPosition(), {0, 5, 0});

    // Setting the flag again puts the tower on its first key before a frame has run.
    city().SetBool("PlayCityAnimation", true);
    expectNear(find("City/Tower").localPosition(), {0, 0, 0});
    runSeconds(0.5f);
    expectNear(find("City/Tower").localPosition(), {0, 2.5f, 0});
    // The clip is 0.5 s in; running on to 1 s gives y 5, where a restart would give 2.5.
    city().SetBool("PlayCityAnimation", true);
    runSeconds(0.5f);
    // Already true: no restart.
    expectNear(find("City/Tower").localPosition(), {0, 5, 0});
}

TEST_F(AnimatorTest, BadClipsAreRefusedAtLoad) {
    struct Case {
        const char* name;
        nlohmann::json change;  // merged into a good clip
        const char* expected;
    } cases[] = {
        {"positions too short",
         {{"positions", {{0, 0, 0}}}},
         "field 'AnimationClip.positions': has 1 keys but times has 2: give one value per key "
         "time, or none"},
        {"rotations too long",
         {{"rotations", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
         "field 'AnimationClip.rotations': has 3 keys"},
        {"times not increasing",
         {{"times", {1, 1}}},
         "field 'AnimationClip.times': key times must increase: key 1 is not later than key 0"},
        {"no keys",
         {{"times", nlohmann::json::array()}, {"positions", nlohmann::json::array()}},
         "field 'AnimationClip.times': a clip needs at least one key time"},
        {"nothing moved",
         {{"positions", nlohmann::json::array()}},
         "the clip moves nothing: give positions, rotations or scales"},
        {"duration too short",
         {{"duration", 1}},
         "field 'AnimationClip.duration': is shorter than the last key time"},
        {"target elsewhere",
         {{"target", "Elsewhere"}},
         "field 'AnimationClip.target': must be the animator's object or one of its descendants"},
        {"no flag", {{"flag", ""}}, "field 'AnimationClip.flag': name the bool flag"},
    };
    for (const Case& each : cases) {
        nlohmann::json clip = {{"type", "AnimationClip"},
                               {"flag", "Go"},
                               {"target", "Rig/Arm"},
                               {"times", {0, 2}},
                               {"positions", {{0, 0, 0}, {0, 1, 0}}}};
        // A merge patch replaces arrays whole, so a times value of {1, 1} takes the place of {0,
        // 2} and is not appended to it.
        clip.merge_patch(each.change);
        nlohmann::json document = {{"objects",
                                    {{{"name", "Rig"},
                                      {"components", {{{"type", "Animator"}}, clip}},
                                      {"children", {{{"name", "Arm"}}}}},
                                     {{"name", "Elsewhere"}}}}};
        try {
            // Reaching the next line means the clip was accepted; that is recorded as a failure
            // and the loop goes on to the other cases.
            SceneLoader::build(engine(), "Bad", "bad.json", document);
            ADD_FAILURE() << each.name << ": loaded";
        } catch (const SceneLoadError& error) {
            std::string message = error.what();
            // Besides the case's own text, the message has to name the document and the object.
            EXPECT_NE(message.find("bad.json: object 'Rig'"), std::string::npos) << message;
            EXPECT_NE(message.find(each.expected), std::string::npos)
                << each.name << ": " << message;
        }
    }
}

TEST_F(AnimatorTest, ClipWithoutAnAnimatorIsRefused) {
    nlohmann::json document = nlohmann::json::parse(R"({"objects": [{"name": "Lonely",
        "components": [{"type": "AnimationClip", "flag": "Go", "times": [0],
                        "positions": [[0, 0, 0]]}]}]})");
    // EXPECT_THROW checks only the exception's type, so the inner catch compares the text and then
    // rethrows for the outer check.
    EXPECT_THROW(
        {
            try {
                SceneLoader::build(engine(), "Bad", "bad.json", document);
            } catch (const SceneLoadError& error) {
                EXPECT_STREQ(error.what(),
                             "bad.json: object 'Lonely', field 'AnimationClip': needs an Animator "
                             "on the same object to set its flag");
                throw;
            }
        },
        SceneLoadError);
}

}  // namespace
}  // namespace regolith
