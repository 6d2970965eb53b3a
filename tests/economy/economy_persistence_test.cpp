// What the score panel and the two upgrade buttons store: the player's progress has one save, and
// each of them makes it when the application pauses or resumes (whatever the flag) and when it
// quits, read back from the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "economy_test_engine.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;

class EconomyPersistenceTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("regolith-economy-" + std::to_string(getpid()) + "-" + std::string(GetParam()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<StoredSettings> open() {
        return StoredSettings::open(folder,
                                    [](const std::string& warning) { ADD_FAILURE() << warning; });
    }

    fs::path folder;
};

struct Owner {
    const char* object;
    std::vector<std::pair<const char*, float>> entries;
};

// After a rental, an income and a speed purchase from 5000.
const Owner kOwners[] = {
    {"Panel", {{"score", 4000}, {"rentLevel", 2}, {"rentCar", 500}}},
    {"Income", {{"moneyScore", 1000}, {"level", 2}, {"popup", 10}}},
    {"Speed", {{"speedScore", 1000}, {"speedLevel", 2}, {"speed", 5.05f}, {"carrySpeed", 7.05f}}},
};

// Each owner alone is active when the moment comes, so that its own save is what the file shows:
// the whole progress, whichever of them made it.
TEST_P(EconomyPersistenceTest, EachOwnerWritesItsEntriesAndSaves) {
    const std::string moment = GetParam();
    for (const Owner& owner : kOwners) {
        SCOPED_TRACE(owner.object);
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            auto first = open();
            first->setFloat("score", 5000);
            first->save();
        }
        EconomyTestEngine test(open());
        test.start();
        test.frame();
        for (const char* controller :
             {"Panel/Rent/Controller", "Income/Controller", "Speed/Controller"})
            test.component<UiWidget>(controller).dispatch(PointerEvent::Down);
        for (const Owner& other : kOwners)
            if (&other != &owner) test.find(other.object).setActive(false);
        if (moment == "quit") {
            test.engine().quit();
        } else {
            test.engine().pause(moment == "pause");
        }

        auto saved = open();  // a second reader of the file sees only what was saved
        for (const Owner& each : kOwners)
            for (const auto& [key, value] : each.entries) {
                EXPECT_TRUE(saved->hasFloat(key)) << key;
                EXPECT_FLOAT_EQ(saved->getFloat(key), value) << key;
            }
        // The building under construction is stored when a building runs out of places, never
        // by a pause.
        EXPECT_FALSE(saved->hasInt("generalIndex"));
    }
}

INSTANTIATE_TEST_SUITE_P(PauseResumeQuit, EconomyPersistenceTest,
                         ::testing::Values("pause", "resume", "quit"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace regolith
