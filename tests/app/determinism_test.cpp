// Headless runs are deterministic: the same scenario gives byte-identical dumps, in process over a
// scene full of random steps, timed routines, clones, destroys and background reloads, and
// through build/regolith.
#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "platform/engine_fixture.h"

namespace regolith {
namespace {

// Walks by random steps, drops a spark (a clone of a template) after each random wait, keeps the
// last three, and reloads its scene in the background after `reloadAfter` drops.
class Wanderer : public Component {
  public:
    Ref<SceneObject> spark;
    std::vector<Ref<SceneObject>> sparks;
    int dropped = 0;
    int reloadAfter = 5;
    float travelled = 0;

    void onStart() override { startRoutine(Drop()); }
    void onUpdate() override {
        // The draws come from the engine's generator, so the seed decides the walk; scaling by
        // deltaTime keeps each axis within 1 unit per second.
        Random& random = engine().random();
        Vec3 step = Vec3(random.range(-1.0f, 1.0f), 0, random.range(-1.0f, 1.0f)) *
                    engine().time().deltaTime;
        object().setLocalPosition(object().localPosition() + step);
        travelled += glm::length(step);
    }

  private:
    Routine Drop() {
        for (;;) {
            co_await WaitForSeconds{engine().random().range(0.1f, 0.5f)};
            sparks.push_back(&engine().clone(*spark, object().position(), Quat(1, 0, 0, 0)));
            // The fourth drop makes four sparks, so the oldest is destroyed and three stay. Its
            // reference is tested first because it may be empty, but the entry is erased either
            // way.
            if (sparks.size() > 3) {
                if (sparks.front()) engine().destroy(*sparks.front());
                sparks.erase(sparks.begin());
            }
            ++dropped;
            engine().log().line(object().name() + " dropped " + std::to_string(dropped) + " at " +
                                std::to_string(object().position().x));
            // Equality asks for the reload once per count, at the fifth drop by default; the loop
            // goes on dropping while the scene loads.
            if (dropped == reloadAfter) engine().loadSceneAsync(engine().scene().name());
        }
    }
};

// Plays 300 steps on an engine of its own and dumps the state after 100, 200 and 300, so a
// difference also shows in which stretch it began. The seed, load length and component are set
// before the scene loads.
std::vector<std::string> dumpsOfARun(std::uint64_t seed) {
    TestEngine run;
    run.seed = seed;
    run.backgroundLoadFrames = 5;
    run.registry.component<Wanderer>("Wanderer")
        .field("spark", &Wanderer::spark)
        .field("sparks", &Wanderer::sparks)
        .field("dropped", &Wanderer::dropped)
        .field("reloadAfter", &Wanderer::reloadAfter)
        .field("travelled", &Wanderer::travelled);
    run.loadFixture("core_determinism");
    std::vector<std::string> dumps;
    for (int i = 0; i < 3; ++i) {
        run.step(100);
        dumps.push_back(dumpState(run.engine()).dump(2));
    }
    // Idle runs would also give equal dumps, so these two checks make sure that drops and destroys
    // really happened.
    EXPECT_GE(run.logged("dropped").size(), 10u) << "the run should do something";
    EXPECT_GE(run.calls.of("Spark.onDisable").size(), 3u) << "and destroy some sparks";
    return dumps;
}

TEST(DeterminismTest, SameSeedGivesIdenticalDumpsInProcess) {
    auto first = dumpsOfARun(7);
    auto second = dumpsOfARun(7);
    // Stops here on different lengths, since the loop indexes second by first's size.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "dump " << i;
    EXPECT_NE(dumpsOfARun(8), first) << "the dumps should depend on the random numbers";
}

TEST(DeterminismTest, TwoRunsOfTheBinaryGiveByteIdenticalDumps) {
    TempFolder folder("determinism");
    const std::vector<std::string> dumps = {"early.json", "late.json", "end.json"};
    for (const char* run : {"a", "b"}) {
        // Each run has its own folder, data included, so run b cannot pick up what run a saved.
        auto out = [&](const std::string& name) { return (folder.path() / run / name).string(); };
        std::filesystem::create_directories(folder.path() / run);
        // The two scenarios differ only in their dump paths. early.json is taken before the pause
        // from 4 to 4.2 seconds, late.json after it, and end.json comes from the --dump option.
        nlohmann::json steps = nlohmann::json::array({
            {{"at", 0.5}, {"set", "DemoBeacon.degreesPerSecond"}, {"value", 33.3}},
            {{"at", 2}, {"dump", out("early.json")}},
            {{"at", 4}, {"pause", true}},
            {{"at", 4.2}, {"pause", false}},
            {{"at", 7.5}, {"dump", out("late.json")}},
        });
        auto scenario = folder.write(std::string(run) + ".json",
                                     nlohmann::json{{"scene", "Demo"}, {"steps", steps}}.dump());
        ProgramRun result = runRegolith("--headless --quiet --seconds 8 --data-dir '" +
                                        out("data") + "' --scenario '" + scenario.string() +
                                        "' --dump '" + out("end.json") + "'");
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    for (const auto& dump : dumps) {
        std::string a = readText(folder.path() / "a" / dump);
        EXPECT_EQ(a, readText(folder.path() / "b" / dump)) << dump;
        // Two empty texts would be equal as well; the beacon's log line shows that the dump has
        // content.
        EXPECT_NE(a.find("beacon pulse"), std::string::npos) << dump << " should show the log";
    }
}

}  // namespace
}  // namespace regolith
