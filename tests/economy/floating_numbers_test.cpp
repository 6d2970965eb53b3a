// The floating income numbers: every second brick contact sends one up with the income of a
// brick, an income purchase changes the next one, other contacts do not count, and a pop-up rises,
// fades and is gone about 2.5 s after it appeared. "popup" is stored, so a bought income comes
// back after a restart in the money, the income button and the numbers alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "economy/number_pop_up.h"
#include "economy/truck_dig_ui.h"
#include "economy_test_engine.h"
#include "platform/contact_volume.h"
#include "platform/ui_world_label.h"

namespace regolith {
namespace {

class FloatingNumbersTest : public ::testing::Test {
  protected:
    void start(const std::vector<std::pair<std::string, float>>& stored = {}) {
        test.start(stored, "truck_numbers");
        test.frame();
    }
    // The truck drives onto an object; the contact is found in the next frame.
    void touch(std::string_view object) {
        test.find("Truck").setPosition(test.find(object).position());
        test.frame();
    }
    std::vector<SceneObject*> popUps() {
        std::vector<SceneObject*> found;
        for (const auto& object : test.scene().objects())
            if (object->name() == "Popup" && !object->isTemplate() && !object->destroyed())
                found.push_back(object);
        return found;
    }
    std::string lastText() { return popUps().back()->getComponent<UiWorldLabel>()->text(); }
    TruckDigUI& numbers() { return test.component<TruckDigUI>("Truck"); }

    EconomyTestEngine test;
};

TEST_F(FloatingNumbersTest, EverySecondBrickSendsUpTheIncomeAndOtherContactsDoNotCount) {
    start();
    touch("Bricks/Brick0");
    EXPECT_TRUE(popUps().empty());
    touch("Bricks/Rock");  // no dig brick: the alternation stands
    EXPECT_TRUE(EconomyTestEngine::fieldValue(numbers(), "throughSpawn"));
    EXPECT_TRUE(popUps().empty());
    touch("Bricks/Brick1");
    ASSERT_EQ(popUps().size(), 1u);
    EXPECT_EQ(lastText(), "+6");
    // It appears where truckDig is (the truck's top), then rises.
    EXPECT_NEAR(popUps()[0]->position().x, test.find("Bricks/Brick1").position().x, 1e-4);
    EXPECT_NEAR(popUps()[0]->position().y, 3.0f, 0.1f);
    touch("Bricks/Brick2");
    EXPECT_EQ(popUps().size(), 1u);

    // A purchase announces 10 as the new income: the next number carries it.
    test.setField(test.component<UIScript>("Panel"), "score", 600);
    test.component<MoneyButton>("Income").MoneyButtonPointerDown();
    touch("Bricks/Brick3");
    ASSERT_EQ(popUps().size(), 2u);
    EXPECT_EQ(lastText(), "+10");
}

TEST_F(FloatingNumbersTest, StoredIncomeIsShownAndZeroReadsAsSix) {
    for (float stored : {0.0f, 18.0f}) {
        EconomyTestEngine fresh;
        fresh.start({{"popup", stored}}, "truck_numbers");
        EXPECT_EQ(EconomyTestEngine::field(fresh.component<TruckDigUI>("Truck"), "obj"),
                  stored == 0 ? 6 : stored);
    }
}

// 1.5 s at full colour, then a fade of 1 a second: destroyed in the first frame its alpha is
// below 0, about 2.5 s after it appeared; it rises 5 units a second all the while.
TEST_F(FloatingNumbersTest, APopUpRisesFadesAndGoesAfterAboutTwoAndAHalfSeconds) {
    start();
    touch("Bricks/Brick0");
    touch("Bricks/Brick1");
    ASSERT_EQ(popUps().size(), 1u);
    SceneObject* popUp = popUps()[0];
    auto& label = *popUp->getComponent<UiWorldLabel>();
    const float startY = popUp->position().y;
    test.step(60);  // 1 s
    EXPECT_NEAR(popUp->position().y - startY, 5.0f, 0.1f);
    EXPECT_FLOAT_EQ(label.color().a, 1.0f);
    test.step(60);  // 2 s: half way through the fade
    EXPECT_NEAR(label.color().a, 0.5f, 0.05f);
    EXPECT_NEAR(label.color().r, 1.0f, 1e-6) << "only the alpha fades";
    test.step(24);  // 2.4 s
    EXPECT_EQ(popUps().size(), 1u);
    test.step(12);  // 2.6 s
    EXPECT_TRUE(popUps().empty());
}

// In the late step the pop-up looks at the point (its position minus the camera's).
TEST_F(FloatingNumbersTest, TurnsByTheCameraInTheLateStep) {
    start();
    touch("Bricks/Brick0");
    touch("Bricks/Brick1");
    test.frame();
    SceneObject* popUp = popUps().at(0);
    const Vec3 camera = test.find("Main Camera").position();
    const Vec3 point = popUp->position() - camera;
    const Vec3 expected = glm::normalize(point - popUp->position());
    EXPECT_NEAR(glm::dot(popUp->forward(), expected), 1.0f, 1e-4);
}

// A truck deactivated and activated again still follows purchases, so it never stores a stale
// income over the one the player bought.
TEST_F(FloatingNumbersTest, AReactivatedTruckStillHearsPurchases) {
    start();
    test.find("Truck").setActive(false);
    test.find("Truck").setActive(true);
    test.setField(test.component<UIScript>("Panel"), "score", 600);
    test.component<MoneyButton>("Income").MoneyButtonPointerDown();
    EXPECT_EQ(EconomyTestEngine::field(numbers(), "obj"), 10);
    EXPECT_EQ(test.component<MoneyButton>("Income").OnMoneyGetForPopUp.subscriberCount(), 1u);
}

// A purchase, a restart: the money earned per brick, the income button's next announcement and
// the numbers all continue from the bought income.
TEST(FloatingNumbersRestartTest, ABoughtIncomeSurvivesARestartEverywhere) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("regolith-popup-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto open = [&] {
        return StoredSettings::open(folder, [](const std::string& w) { ADD_FAILURE() << w; });
    };
    {
        EconomyTestEngine first(open());
        first.start({{"score", 600}}, "truck_numbers");
        first.frame();
        first.component<MoneyButton>("Income").MoneyButtonPointerDown();
        first.frame();
        first.engine().quit();
    }
    EconomyTestEngine second(open());
    second.start("truck_numbers");
    second.frame();
    auto& panel = second.component<UIScript>("Panel");
    EXPECT_EQ(EconomyTestEngine::field(panel, "incrementScoreWithMoneyButton"), 10);
    EXPECT_EQ(EconomyTestEngine::field(second.component<TruckDigUI>("Truck"), "obj"), 10);
    EXPECT_EQ(panel.Score(), 100);
    DisbaledDigBricks::OnBrickDisabled.raise();
    EXPECT_EQ(panel.Score(), 110);
    // The next purchase announces 14, and the numbers take it.
    second.setField(panel, "score", 1000);
    second.component<MoneyButton>("Income").MoneyButtonPointerDown();
    EXPECT_EQ(EconomyTestEngine::field(second.component<TruckDigUI>("Truck"), "obj"), 14);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace regolith

namespace regolith {
namespace {

// The game scene keeps the numbers on an object of their own whose volume must be the truck's:
// it rides under the truck and meets the bricks the truck digs.
TEST(FloatingNumbersGameSceneTest, TheNumbersRideWithTheTruckAndRiseAsItDigs) {
    EconomyTestEngine test(StoredSettings::inMemory(), kGameScenes);
    test.start("SampleScene");
    test.frame();
    const auto& truck = test.component<ContactVolume>("DigTruck");
    SceneObject& numbers =
        *test.component<TruckDigUI>("DigTruck/DigTruckNumbers").object().parent();
    ASSERT_EQ(numbers.name(), "DigTruck");
    const auto& own = test.component<ContactVolume>("DigTruck/DigTruckNumbers");
    EXPECT_EQ(own.shape(), truck.shape());
    EXPECT_EQ(own.center(), truck.center());
    EXPECT_EQ(own.size(), truck.size());
    int popUps = 0;
    for (int second = 0; second < 40 && popUps == 0; ++second) {
        test.step(60);
        for (const auto& object : test.scene().objects())
            if (object->getComponent<NumberPopUp>() && !object->isTemplate()) ++popUps;
    }
    EXPECT_GT(popUps, 0);
}

}  // namespace
}  // namespace regolith
