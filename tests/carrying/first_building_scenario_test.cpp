// The whole loop in the game scene from a first start, headless: the first truck drives into the
// quarry, loads, hauls, unloads brick by brick and goes again, until the first building stands;
// then "generalIndex" is stored, its city object is in the scene and every brick place of the
// building has been shown.
#include <gtest/gtest.h>

#include <set>

#include "support/game_engine.h"

namespace regolith {
namespace {

TEST(FirstBuilding, AFirstStartCompletesTheFirstBuildingWithinMinutesShowingEveryPlace) {
    GameEngine game;
    game.start("SampleScene");
    SceneObject& building = game.find("City/Buildings/Building00");
    const Component* city = nullptr;
    for (const auto& component : building.components())
        if (component->typeName() == "EnablerCityObject") city = component;
    ASSERT_NE(city, nullptr);
    auto cityObjectPlaced = [&] {
        return !HeadlessEngine::fieldValue(*city, "openParticle").is_null();
    };
    // The positions run out when a brick is sent after the last place, the building stands when
    // the brick of the last place lands: either may come first.
    std::set<std::size_t> shown;
    int frames = 0;
    const int limit = 5 * 60 * 60;
    while ((game.settings().getInt("generalIndex") == 0 || !cityObjectPlaced()) &&
           frames++ < limit) {
        game.step();
        for (std::size_t place = 0; place < building.childCount(); ++place)
            if (building.child(place).activeSelf()) shown.insert(place);
    }
    ASSERT_LT(frames, limit) << "the first building did not complete in five minutes";
    EXPECT_EQ(game.settings().getInt("generalIndex"), 1);
    EXPECT_EQ(shown.size(), building.childCount()) << "every brick place was shown";
    const Json effect = HeadlessEngine::fieldValue(*city, "openParticle");
    ASSERT_TRUE(effect.is_string());
    EXPECT_TRUE(game.find(effect.get<std::string>()).activeInHierarchy())
        << "the city object stands";
    EXPECT_FALSE(building.activeSelf());
    for (const std::string& line : game.log().lines())
        EXPECT_NE(line.rfind("warning: ", 0), 0u) << line;
}

}  // namespace
}  // namespace regolith
