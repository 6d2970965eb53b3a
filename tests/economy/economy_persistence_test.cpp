// What the score panel and the two upgrade buttons store: every entry written and saved when the
// application pauses or resumes (whatever the flag) and when it quits, read back from the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

TEST_P(EconomyPersistenceTest, WritesEveryEntryAndSaves) {
    const std::string moment = GetParam();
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
    if (moment == "quit") {
        test.engine().quit();
    } else {
        test.engine().pause(moment == "pause");
    }

    auto saved = open();  // a second reader of the file sees only what was saved
    const std::pair<const char*, float> entries[] = {
        {"score", 4000},      {"rentLevel", 2}, {"rentCar", 500},
        {"moneyScore", 1000}, {"level", 2},     {"speedScore", 1000},
        {"speedLevel", 2},    {"speed", 5.05f}, {"carrySpeed", 7.05f},
    };
    for (const auto& [key, value] : entries) EXPECT_FLOAT_EQ(saved->getFloat(key), value) << key;
    // The income per brick is stored by the floating numbers, not here.
    EXPECT_FALSE(saved->hasFloat("popup"));
}

INSTANTIATE_TEST_SUITE_P(PauseResumeQuit, EconomyPersistenceTest,
                         ::testing::Values("pause", "resume", "quit"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace regolith
