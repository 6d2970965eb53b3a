// The finished city's panel and the new contract it offers, in the game scene headless: closing
// it (and it staying closed at the next start, with the HUD button to open it again), signing
// the contract (the stored state the new city starts from, the fleet kept, the scene loaded
// again and read as at a start), the bonus every brick pays from then on, and the HUD's number.
#include <gtest/gtest.h>

#include <string>

#include "city/city_point_parent.h"
#include "city/new_contract.h"
#include "digging/disbaled_dig_bricks.h"
#include "economy/contract_bonus.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "progress/player_progress.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

// Past the last building: the city reads it as its building count, complete.
constexpr int kPastTheCity = 100000;

class NewContractTest : public ::testing::Test {
  protected:
    // A player who finished the city after buying upgrades and renting vehicles.
    void storeFinishedCity() {
        StoredSettings& stored = game.settings();
        stored.setInt("scene", 1);
        stored.setInt("generalIndex", kPastTheCity);
        stored.setInt("ParentLayerIndex", 2);
        stored.setFloat("score", 16468);
        stored.setFloat("popup", 46);
        stored.setFloat("moneyScore", 6000);
        stored.setFloat("level", 11);
        stored.setFloat("speed", 5.5f);
        stored.setFloat("carrySpeed", 7.5f);
        stored.setFloat("speedScore", 5500);
        stored.setFloat("speedLevel", 6);
        stored.setFloat("rentCar", 6500);
        stored.setFloat("rentLevel", 13);
        stored.setInt("truckCount", 12);
        stored.setInt("Buldozer", 3);
        stored.setInt("Truck", 9);
        stored.save();
    }
    void tap(const std::string& path) {
        const Vec2 centre = game.component<UiRect>(path).screenRect().center();
        game.step(1, {Touch{0, TouchPhase::Began, centre, {0, 0}}});
        game.step(1, {Touch{0, TouchPhase::Ended, centre, {0, 0}}});
        game.step();
    }
    // Through the loading scene back to the game scene, as at a start.
    void stepUntilTheGameScene() {
        for (int frame = 0; frame < 600; ++frame) {
            game.step();
            if (game.scene().name() == "SampleScene" && frame > 2) return;
        }
        FAIL() << "the game scene did not come back";
    }
    std::string contractShown() { return game.component<UiLabel>(kNumber).text(); }

    const std::string kPanel = "CityComplete/Panel";
    const std::string kOffer = "CityComplete/Offer";
    const std::string kNumber = "CityComplete/ContractNumber";
    GameEngine game;
};

TEST_F(NewContractTest, ClosedPanelStaysClosedAtTheNextStartAndTheOfferOpensItAgain) {
    storeFinishedCity();
    game.start("SampleScene");
    game.step();
    ASSERT_TRUE(game.shown(kPanel));
    EXPECT_FALSE(game.shown(kOffer));

    tap(kPanel + "/Close");
    EXPECT_FALSE(game.shown(kPanel));
    EXPECT_TRUE(game.shown(kOffer));
    EXPECT_EQ(game.settings().getInt("cityPanelClosed"), 1);
    EXPECT_EQ(game.settings().getInt("generalIndex"), kPastTheCity) << "closing signs nothing";

    game.engine().loadScene("SampleScene");
    game.step(3);
    EXPECT_FALSE(game.shown(kPanel)) << "a closed panel came back at a start";
    EXPECT_TRUE(game.shown(kOffer));

    tap(kOffer);
    EXPECT_TRUE(game.shown(kPanel));
    EXPECT_FALSE(game.shown(kOffer));
    EXPECT_EQ(game.settings().getInt("cityPanelClosed"), 0);
}

TEST_F(NewContractTest, SigningRebuildsTheSiteWithTheFleetKept) {
    storeFinishedCity();
    game.settings().setInt("cityPanelClosed", 1);
    game.start("SampleScene");
    game.step();
    EXPECT_EQ(contractShown(), "Contract 1");
    tap(kOffer);
    tap(kPanel + "/NewContract");
    stepUntilTheGameScene();

    const StoredSettings& stored = game.settings();
    for (const char* key : {"generalIndex", "ParentLayerIndex", "cityPanelClosed"})
        EXPECT_EQ(stored.getInt(key), 0) << key;
    for (const char* key : {"score", "popup", "moneyScore", "level", "speed", "carrySpeed",
                            "speedScore", "speedLevel"})
        EXPECT_EQ(stored.getFloat(key), 0) << key;
    EXPECT_EQ(stored.getInt("truckCount"), 12);
    EXPECT_EQ(stored.getInt("Buldozer"), 3);
    EXPECT_EQ(stored.getInt("Truck"), 9);
    EXPECT_EQ(stored.getFloat("rentCar"), 6500) << "the rent price follows the fleet kept";
    EXPECT_EQ(stored.getFloat("rentLevel"), 13);
    EXPECT_EQ(stored.getInt("contract"), 2);

    // The new scene read it all as at a start.
    EXPECT_EQ(game.component<CityPointParent>("CityPoints").Index(), 0);
    EXPECT_FALSE(game.shown(kPanel));
    EXPECT_FALSE(game.shown(kOffer));
    EXPECT_EQ(PlayerProgress::of(game.scene()).speeds.dig, 5);
    EXPECT_EQ(PlayerProgress::of(game.scene()).speeds.carry, 7);
    EXPECT_EQ(game.component<UIScript>("HUD/ScorePanel").Score(), 0);
    EXPECT_EQ(contractShown(), "Contract 2");
}

TEST_F(NewContractTest, AnUnfinishedCitySignsNothing) {
    for (int built : {0, 51}) {
        auto stored = StoredSettings::inMemory();
        stored->setInt("generalIndex", built);
        stored->setFloat("score", 700);
        EXPECT_FALSE(NewContract::Sign(*stored, 52)) << built;
        EXPECT_EQ(stored->getInt("generalIndex"), built);
        EXPECT_EQ(stored->getFloat("score"), 700);
        EXPECT_EQ(stored->getInt("contract"), 0);
    }
}

TEST_F(NewContractTest, EachFinishedContractRaisesWhatABrickPays) {
    struct Case {
        int stored;  // "contract"
        float paid;  // for a brick at the first income of 6
    };
    for (const Case& row : {Case{0, 6}, Case{-3, 6}, Case{1, 6}, Case{2, 9}, Case{3, 12}}) {
        GameEngine run;
        run.settings().setInt("scene", 1);
        run.settings().setInt("contract", row.stored);
        run.start("SampleScene");
        run.step();
        const float before = run.component<UIScript>("HUD/ScorePanel").Score();
        DisbaledDigBricks::OnBrickDisabled.raise();
        EXPECT_EQ(run.component<UIScript>("HUD/ScorePanel").Score() - before, row.paid)
            << "contract " << row.stored;
        EXPECT_EQ(run.component<UiLabel>(kNumber).text(),
                  "Contract " + std::to_string(std::max(1, row.stored)));
    }
}

}  // namespace
}  // namespace regolith
