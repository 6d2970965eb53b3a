// The player's progress: its one load (every entry with its default, and a store the game wrote
// before the progress had one owner), its one save read back, and the upgrades' price steps.
#include "progress/player_progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/stored_settings.h"
#include "progress/purchases.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;

// A store written by the game's headless player (active profile, fifteen minutes) when each
// component still stored its own entries.
const fs::path kEarlierStore = REGOLITH_TEST_DIR "/progress/fixtures/settings.db";

// A copy of a store file for one test, so that what the test saves never reaches the fixture. The
// folder is named by the process id alone: two copies alive at once in one process would share it,
// and the second would wipe the first.
class CopiedStore {
  public:
    explicit CopiedStore(const fs::path& file)
        : folder_(fs::temp_directory_path() / ("regolith-progress-" + std::to_string(getpid()))) {
        // A run that ended before its destructor may have left a folder under the same process id,
        // and copy_file fails on a file that already exists.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(file, folder_ / "settings.db");
    }
    ~CopiedStore() { fs::remove_all(folder_); }
    // A copy would remove the folder while the first object still uses it.
    CopiedStore(const CopiedStore&) = delete;
    CopiedStore& operator=(const CopiedStore&) = delete;

    // Opens the copied file anew on each call. Whatever the store reports fails the running test
    // without stopping it.
    std::unique_ptr<StoredSettings> open() const {
        return StoredSettings::open(folder_,
                                    [](const std::string& what) { ADD_FAILURE() << what; });
    }

  private:
    fs::path folder_;
};

// Compares exactly, floats included, and goes on after a mismatch so that one run shows every
// entry that differs.
void expectSame(const PlayerProgress& got, const PlayerProgress& want) {
    EXPECT_EQ(got.money, want.money);
    EXPECT_EQ(got.incomePerBrick, want.incomePerBrick);
    for (const auto& [name, a, b] :
         {std::tuple{"income", got.income, want.income}, std::tuple{"speed", got.speed, want.speed},
          std::tuple{"rent", got.rent, want.rent}}) {
        EXPECT_EQ(a.price, b.price) << name;
        EXPECT_EQ(a.level, b.level) << name;
        EXPECT_EQ(a.step, b.step) << name;
    }
    EXPECT_EQ(got.speeds.dig, want.speeds.dig);
    EXPECT_EQ(got.speeds.carry, want.speeds.carry);
    EXPECT_EQ(got.fleet.lastActive, want.fleet.lastActive);
    EXPECT_EQ(got.fleet.bulldozers, want.fleet.bulldozers);
    EXPECT_EQ(got.fleet.trucks, want.fleet.trucks);
    EXPECT_EQ(got.building, want.building);
    EXPECT_EQ(got.layer, want.layer);
}

TEST(PlayerProgressLoad, AnEmptyStoreIsAFirstStart) {
    PlayerProgress want;
    want.income = {500, 500, 1};
    want.speed = {500, 500, 1};
    // The rent starts at 0, not 500, which makes the first vehicle free; its step is that of the
    // other tracks.
    want.rent = {0, 500, 1};
    expectSame(PlayerProgress::load(*StoredSettings::inMemory()), want);
    // Missing entries and stored zeros are the same thing to every reader.
    auto zeros = StoredSettings::inMemory();
    for (const char* key : {"score", "popup", "moneyScore", "level", "speedScore", "speedLevel",
                            "rentCar", "rentLevel", "speed", "carrySpeed"})
        zeros->setFloat(key, 0);
    expectSame(PlayerProgress::load(*zeros), want);
}

TEST(PlayerProgressLoad, PricesBelowTheLowestAreRaisedButTheRentPriceIsKept) {
    auto stored = StoredSettings::inMemory();
    stored->setFloat("moneyScore", 499);
    stored->setFloat("speedScore", -20);
    // The same -20 that is raised to 500 for the speed comes back unchanged here.
    stored->setFloat("rentCar", -20);
    const PlayerProgress progress = PlayerProgress::load(*stored);
    EXPECT_EQ(progress.income.price, 500);
    EXPECT_EQ(progress.speed.price, 500);
    EXPECT_EQ(progress.rent.price, -20);
}

TEST(PlayerProgressLoad, ReadsAStoreWrittenBeforeItHadOneOwner) {
    const CopiedStore store(kEarlierStore);
    PlayerProgress want;
    want.money = 2672;
    want.incomePerBrick = 18;
    // Price, step, level. Three purchases in one run would leave the step at 3500, but a load
    // starts it at 500 again.
    want.income = {5000, 500, 4};
    want.speed = {5000, 500, 4};
    want.rent = {4500, 500, 4};
    // The stored floats written out in full, because the comparison is exact: 5.15f is a
    // neighbouring float and would not match.
    want.speeds = {static_cast<float>(5.15000057220459), static_cast<float>(7.15000057220459)};
    want.fleet = {3, 1, 3};
    want.building = 11;
    want.layer = 0;
    expectSame(PlayerProgress::load(*store.open()), want);
}

TEST(PlayerProgressSave, WhatASaveWritesLoadsBackTheSame) {
    const CopiedStore store(kEarlierStore);
    PlayerProgress saved = PlayerProgress::load(*store.open());
    // Past a float's whole units the stored money is the nearest float, as today's builds read it.
    saved.money = 123456789;
    saved.incomePerBrick = 22;
    // The steps stay at 500 in all three tracks because a load gives that step whatever the level;
    // any other value would not come back.
    saved.income = {7500, 500, 6};
    saved.speed = {2500, 500, 3};
    saved.rent = {8000, 500, 5};
    saved.speeds = {5.2f, 7.2f};
    saved.fleet = {5, 2, 4};
    saved.layer = 3;
    // The store opened here is destroyed at the end of the statement, so the values have to come
    // back from the file, not from an object still in memory.
    saved.save(*store.open());
    saved.saveBuilding(*store.open(), 12);

    auto reread = store.open();
    PlayerProgress want = saved;
    // Near this size floats lie 8 apart, so 123456789 comes back as 123456792.
    want.money = static_cast<double>(static_cast<float>(saved.money));
    // Saving building 12 stores the index after it.
    want.building = 13;
    expectSame(PlayerProgress::load(*reread), want);
    EXPECT_EQ(reread->getInt("scene"), 1) << "an entry of the loader, left as it was";
}

TEST(PlayerProgressSave, TheStoredBuildingOnlyMovesForward) {
    auto stored = StoredSettings::inMemory();
    PlayerProgress progress;
    // Finishing building 4 stores 5; finishing 2 would store 3, which is lower, so 5 stays.
    progress.saveBuilding(*stored, 4);
    progress.saveBuilding(*stored, 2);  // a building shared by trucks finished after a later one
    EXPECT_EQ(stored->getInt("generalIndex"), 5);
    EXPECT_EQ(progress.building, 5);
    // A pause's save leaves it to the city.
    stored->setInt("generalIndex", 0);
    // The progress still holds 5, so an entry that stays 0 shows that save does not write it.
    progress.save(*stored);
    EXPECT_EQ(stored->getInt("generalIndex"), 0);
}

// What one purchase cost, then the track as that purchase left it.
struct Step {
    float paid, price, step, level;
};

// Successive purchases from a track, each row the state after one more purchase.
void expectSteps(PriceTrack& track, const auto& buy, const std::vector<Step>& steps) {
    // The track is not reset between rows, so each row pays the price the row before it left.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("purchase " + std::to_string(i + 1));
        EXPECT_EQ(buy(), steps[i].paid);
        EXPECT_EQ(track.price, steps[i].price);
        EXPECT_EQ(track.step, steps[i].step);
        EXPECT_EQ(track.level, steps[i].level);
    }
}

// A purchase adds the step to the price, then 1000 to the step: from price 500 and step 500 to
// 1000 and 1500, then to 2500 and 2500.
TEST(Purchases, PricesRiseByFiveHundredThenFifteenHundredThenTwentyFiveHundred) {
    PlayerProgress progress;  // a first start
    std::vector<float> incomes;
    expectSteps(progress.income,
                [&] {
                    const float paid = buyIncome(progress);
                    incomes.push_back(progress.incomePerBrick);
                    return paid;
                },
                {{500, 1000, 1500, 2},
                 {1000, 2500, 2500, 3},
                 {2500, 5000, 3500, 4},
                 {5000, 8500, 4500, 5}});
    EXPECT_EQ(incomes, (std::vector<float>{10, 14, 18, 22}));

    expectSteps(progress.speed, [&] { return buySpeed(progress, 0.05f); },
                {{500, 1000, 1500, 2}, {1000, 2500, 2500, 3}});
    // Added one purchase at a time, as the floats are, since adding 0.1f at once could round
    // differently.
    EXPECT_EQ(progress.speeds.dig, 5 + 0.05f + 0.05f);
    EXPECT_EQ(progress.speeds.carry, 7 + 0.05f + 0.05f);

    // The first car of a first start is free.
    expectSteps(
        progress.rent,
        [&] {
            // Read before advanceRent moves the price on; after the first call it is already 500,
            // not the 0 that was due.
            const float paid = progress.rent.price;
            advanceRent(progress);
            return paid;
        },
        {{0, 500, 1500, 2}, {500, 2000, 2500, 3}, {2000, 4500, 3500, 4}, {4500, 8000, 4500, 5}});
}

TEST(Purchases, AfterARestartTheStoredPriceGoesOnAndTheStepStartsAgain) {
    auto stored = StoredSettings::inMemory();
    stored->setFloat("rentCar", 4500);
    stored->setFloat("rentLevel", 4);
    stored->setFloat("popup", 18);
    PlayerProgress progress = PlayerProgress::load(*stored);
    // The step is 500 again, so 4500 rises to 5000 and then to 6500. Without the restart the step
    // would be 3500 and the next price 8000.
    expectSteps(progress.rent,
                [&] {
                    const float paid = progress.rent.price;
                    advanceRent(progress);
                    return paid;
                },
                {{4500, 5000, 1500, 5}, {5000, 6500, 2500, 6}});
    // The income has no step to lose: it goes on from the stored 18 by the usual 4.
    buyIncome(progress);
    EXPECT_EQ(progress.incomePerBrick, 22);
}

TEST(Purchases, MoneyKeepsEveryWholeUnitPastAFloat) {
    PlayerProgress progress;
    progress.incomePerBrick = 7;
    // At these sizes floats lie 8, 64 and 65536 apart, so a float would lose the small change of 7
    // + 7 - 1 = 13 that a double keeps.
    for (const double start : {1e8, 1e9, 1e12}) {
        progress.money = start;
        earnBrick(progress);
        earnBrick(progress);
        pay(progress, 1);
        EXPECT_EQ(progress.money - start, 13) << start;
    }
}

}  // namespace
}  // namespace regolith
