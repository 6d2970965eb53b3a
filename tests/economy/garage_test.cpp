// The garage: which vehicles a first start and a stored fleet activate, the counting of rents as
// trucks and bulldozers (one run's fifth car a bulldozer; a restart starts that count afresh), a
// rent with the whole fleet out, what a pause stores, and a second activation counting once.
#include "economy/garage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "economy_test_engine.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"

namespace regolith {
namespace {

struct Stored {
    int truckCount = 0;
    int bulldozers = 0;
    int trucks = 0;
};

class GarageTest : public ::testing::Test {
  protected:
    void start(std::optional<Stored> stored = std::nullopt) {
        if (stored) {
            test->settings().setInt("truckCount", stored->truckCount);
            test->settings().setInt("Buldozer", stored->bulldozers);
            test->settings().setInt("Truck", stored->trucks);
        }
        test->start("garage");
        test->frame();
    }
    std::string activeVehicles() {
        std::string active;
        for (int i = 0; i < 7; ++i)
            if (test->shown("Fleet/V" + std::to_string(i))) active += std::to_string(i);
        return active;
    }
    std::string labels() {
        return test->component<UiLabel>("Bulldozers").text() + "|" +
               test->component<UiLabel>("Trucks").text();
    }
    void rent(int times = 1) {
        for (int i = 0; i < times; ++i) UIScript::OnRentCarButtonPressed.raise();
    }
    int field(const char* name) {
        return EconomyTestEngine::fieldValue(test->component<Garage>("Garage"), name).get<int>();
    }

    std::unique_ptr<EconomyTestEngine> test = std::make_unique<EconomyTestEngine>();
};

// The fixture's scene `index` is 2: a first start brings out vehicle 2, then vehicle 0.
TEST_F(GarageTest, AFirstStartActivatesTheSceneVehicleAndTheFirstAndCountsOneBulldozer) {
    start();
    EXPECT_EQ(activeVehicles(), "02");
    EXPECT_EQ(labels(), " Buldozer 1 / 8| Truck 0 / 32");
    EXPECT_EQ(field("index"), 0);
}

TEST_F(GarageTest, AStoredFleetComesBackAndOutOfRangeCountsAreSafe) {
    const std::vector<std::pair<int, std::string>> cases = {
        {3, "0123"}, {0, "0"}, {-1, ""}, {-2147483647, ""}, {6, "0123456"}, {500, "0123456"}};
    for (const auto& [truckCount, active] : cases) {
        SCOPED_TRACE(truckCount);
        test = std::make_unique<EconomyTestEngine>();
        start(Stored{truckCount, 2, 5});
        EXPECT_EQ(activeVehicles(), active);
        EXPECT_EQ(labels(), " Buldozer 2 / 8| Truck 5 / 32");
    }
}

TEST_F(GarageTest, FourRentsAreTrucksAndTheFifthABulldozer) {
    start();
    rent(4);
    EXPECT_EQ(labels(), " Buldozer 1 / 8| Truck 4 / 32");
    EXPECT_EQ(field("controlTrucksScore"), 4);
    rent();
    EXPECT_EQ(labels(), " Buldozer 2 / 8| Truck 4 / 32");
    EXPECT_EQ(field("controlTrucksScore"), 0);
    EXPECT_EQ(activeVehicles(), "012345");
}

TEST_F(GarageTest, WithEveryVehicleOutARentOnlyCountsATruck) {
    start(Stored{6, 1, 5});
    rent();
    EXPECT_EQ(activeVehicles(), "0123456");
    EXPECT_EQ(field("index"), 6);
    EXPECT_EQ(field("controlTrucksScore"), 0);
    EXPECT_EQ(labels(), " Buldozer 1 / 8| Truck 6 / 32");
}

TEST_F(GarageTest, APauseStoresTheFleetAndCountingGoesOn) {
    start();
    rent(2);
    test->engine().pause(true);
    EXPECT_EQ(test->settings().getInt("truckCount"), 2);
    EXPECT_EQ(test->settings().getInt("Buldozer"), 1);
    EXPECT_EQ(test->settings().getInt("Truck"), 2);
    rent();
    test->engine().pause(false);
    EXPECT_EQ(test->settings().getInt("truckCount"), 3);
    EXPECT_EQ(test->settings().getInt("Truck"), 3);
}

// Three rents, a restart, three rents: the run's count of five starts again, so all are trucks.
TEST_F(GarageTest, ARestartStartsTheCountOfFiveAfresh) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("regolith-garage-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto open = [&] {
        return StoredSettings::open(folder, [](const std::string& w) { ADD_FAILURE() << w; });
    };
    test = std::make_unique<EconomyTestEngine>(open());
    start();
    rent(3);
    test->engine().quit();
    test = std::make_unique<EconomyTestEngine>(open());
    start();
    EXPECT_EQ(activeVehicles(), "0123");
    rent(3);
    EXPECT_EQ(labels(), " Buldozer 1 / 8| Truck 6 / 32");
    EXPECT_EQ(activeVehicles(), "0123456");
    test.reset();
    fs::remove_all(folder);
}

// Activated again, the garage subscribes again; it must still count each rent once.
TEST_F(GarageTest, ASecondActivationDoesNotCountARentTwice) {
    start();
    test->find("Garage").setActive(false);
    rent();  // a garage put away still hears rents: it never unsubscribes before quitting
    test->find("Garage").setActive(true);
    rent();
    EXPECT_EQ(labels(), " Buldozer 1 / 8| Truck 2 / 32");
    EXPECT_EQ(UIScript::OnRentCarButtonPressed.subscriberCount(), 1u);
    test->engine().quit();
    EXPECT_EQ(UIScript::OnRentCarButtonPressed.subscriberCount(), 0u);
}

}  // namespace
}  // namespace regolith

namespace regolith {
namespace {

// The game scene's counters follow a tap on the rent button and come back after a restart.
TEST(GarageGameSceneTest, ATapOnRentCountsATruckInTheHud) {
    EconomyTestEngine test(StoredSettings::inMemory(), kGameScenes);
    test.start("SampleScene");
    test.frame();
    const std::string bulldozers = "HUD/Fleet/Bulldozers/Count";
    const std::string trucks = "HUD/Fleet/Trucks/Count";
    EXPECT_EQ(test.component<UiLabel>(bulldozers).text(), " Buldozer 1 / 8");
    EXPECT_EQ(test.component<UiLabel>(trucks).text(), " Truck 0 / 32");
    const Vec2 rent =
        test.component<UiRect>("HUD/Buttons/RentButton/Controller").screenRect().center();
    test.frame({Touch{0, TouchPhase::Began, rent, {0, 0}}});
    test.frame({Touch{0, TouchPhase::Ended, rent, {0, 0}}});
    EXPECT_EQ(test.component<UiLabel>(trucks).text(), " Truck 1 / 32");
    test.engine().pause(true);
    EXPECT_EQ(test.settings().getInt("Truck"), 1);
    EXPECT_EQ(test.settings().getInt("Buldozer"), 1);
}

}  // namespace
}  // namespace regolith

namespace regolith {
namespace {

std::string activeFleet(const EconomyTestEngine& test) {
    std::string active;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Fleet/Vehicle%02d", i);
        if (test.shown(name)) active += std::to_string(i) + " ";
    }
    return active;
}

// The generated fleet: a first start has the first vehicle out, a rent brings out the next, and a
// stored fleet of eight comes back on the road after a restart.
TEST(GarageGameSceneTest, RentingBringsOutTheNextGeneratedVehicle) {
    {
        EconomyTestEngine test(StoredSettings::inMemory(), kGameScenes);
        test.start("SampleScene");
        test.frame();
        EXPECT_EQ(activeFleet(test), "0 ");
        UIScript::OnRentCarButtonPressed.raise();
        EXPECT_EQ(activeFleet(test), "0 1 ");
    }
    EconomyTestEngine test(StoredSettings::inMemory(), kGameScenes);
    test.settings().setInt("truckCount", 7);
    test.settings().setInt("Buldozer", 2);
    test.settings().setInt("Truck", 6);
    test.start("SampleScene");
    test.frame();
    EXPECT_EQ(activeFleet(test), "0 1 2 3 4 5 6 7 ");
}

}  // namespace
}  // namespace regolith
