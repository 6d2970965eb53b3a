// The autoplay players on the real game scene, a few virtual minutes from a first start: what each
// profile does to the money, the upgrades and the city, restarts that keep the progress, the same
// timeline for the same seed, and the command line that starts them.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/engine_fixture.h"
#include "platform/stored_settings.h"

namespace regolith {
namespace {

struct Row {
    double time, money, income, digSpeed, carrySpeed, fleet, building, dug, delivered;
    std::string event;
};

std::vector<Row> readTimeline(const std::filesystem::path& file) {
    std::istringstream in(readText(file));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "time,money,income_per_brick,dig_speed,carry_speed,fleet,building,bricks_dug,"
              "bricks_delivered,event");
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        Row row{};
        std::istringstream cells(line);
        double* numbers[] = {&row.time,  &row.money,    &row.income, &row.digSpeed, &row.carrySpeed,
                             &row.fleet, &row.building, &row.dug,    &row.delivered};
        std::string cell;
        for (double* number : numbers) {
            std::getline(cells, cell, ',');
            *number = std::stod(cell);
        }
        std::getline(cells, row.event);
        rows.push_back(row);
    }
    return rows;
}

long countOf(const std::vector<Row>& rows, std::string_view event) {
    return std::count_if(rows.begin(), rows.end(),
                         [&](const Row& row) { return row.event == event; });
}

class AutoplayTest : public ::testing::Test {
  protected:
    AutoplayResult play(const AutoplayProfile& profile, double seconds, std::uint64_t seed = 1,
                        const std::string& name = "run") {
        AutoplayRun run;
        run.profile = profile;
        run.seconds = seconds;
        run.session.dataDir = folder.path() / name;
        run.session.seed = seed;
        run.session.echoLog = false;
        run.csv = csv(name);
        return Autoplay(run).play();
    }
    std::filesystem::path csv(const std::string& name) const {
        return folder.path() / (name + ".csv");
    }

    TempFolder folder{"autoplay"};
};

TEST_F(AutoplayTest, EachProfileMovesTheGameAsItPlays) {
    struct Case {
        const char* profile;
        bool buys;
        bool taps;
    };
    for (const Case& each :
         {Case{"idle", false, false}, Case{"casual", true, true}, Case{"active", true, true}}) {
        SCOPED_TRACE(each.profile);
        AutoplayResult result = play(AutoplayProfile::named(each.profile), 300, 1, each.profile);
        std::vector<Row> rows = readTimeline(csv(each.profile));
        ASSERT_GE(rows.size(), 20u);
        const Row& first = rows.front();
        const Row& last = rows.back();
        EXPECT_EQ(last.event, "end");
        EXPECT_DOUBLE_EQ(last.time, 300);
        EXPECT_EQ(result.restarts, 0);
        EXPECT_EQ(result.taps > 0, each.taps);
        EXPECT_EQ(result.purchases > 0, each.buys);
        EXPECT_EQ(countOf(rows, "income") + countOf(rows, "speed") + countOf(rows, "rent"),
                  result.purchases);
        // Every profile digs and builds, and the money only ever pays for what was bought.
        EXPECT_GT(last.dug, first.dug);
        EXPECT_GT(last.delivered, 0);
        EXPECT_GE(last.building, 1);
        for (const Row& row : rows) EXPECT_GE(row.money, 0);
        if (!each.buys) {
            EXPECT_GT(last.money, first.money);
            EXPECT_EQ(last.income, first.income);
            EXPECT_EQ(last.digSpeed, first.digSpeed);
            EXPECT_EQ(last.fleet, first.fleet);
        }
    }
    // The active player buys all it can: more upgrades than the casual one, a larger fleet.
    std::vector<Row> casual = readTimeline(csv("casual")), active = readTimeline(csv("active"));
    auto purchases = [](const std::vector<Row>& rows) {
        return countOf(rows, "income") + countOf(rows, "speed") + countOf(rows, "rent");
    };
    EXPECT_GT(purchases(active), purchases(casual));
    EXPECT_GE(active.back().income, casual.back().income);
    EXPECT_GT(active.back().fleet, casual.back().fleet);
    EXPECT_GT(active.back().digSpeed, 5);
    EXPECT_LT(active.back().money, readTimeline(csv("idle")).back().money);
    // The pacing the site is sized for (docs/balance/): an active player buys within the first
    // minute and sees its first building stand within three.
    auto firstTime = [&](auto test) {
        auto row = std::find_if(active.begin(), active.end(), test);
        return row == active.end() ? 1e9 : row->time;
    };
    EXPECT_LE(firstTime([](const Row& row) { return row.event == "rent"; }), 60);
    EXPECT_LE(firstTime([](const Row& row) { return row.building >= 1; }), 180);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
    AutoplayProfile casual = AutoplayProfile::named("casual");
    play(casual, 240, 7, "first");
    play(casual, 240, 7, "second");
    play(casual, 240, 8, "other");
    EXPECT_EQ(readText(csv("first")), readText(csv("second")));
    EXPECT_NE(readText(csv("first")), readText(csv("other")));
}

TEST_F(AutoplayTest, ARestartQuitsWithItsSavesAndGoesOnFromThem) {
    AutoplayProfile restarting = AutoplayProfile::named("active");
    restarting.restartEvery = {100, 0};
    AutoplayResult result = play(restarting, 320);
    EXPECT_EQ(result.restarts, 3);
    std::vector<Row> rows = readTimeline(csv("run"));
    ASSERT_EQ(countOf(rows, "restart"), 3);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].event != "restart") continue;
        SCOPED_TRACE(rows[i].time);
        // The next start skips the intro and shows what the quit stored; an active player may
        // buy in its first frame, which only raises what it bought and spends the money.
        const Row& before = rows[i];
        const Row& after = rows[i + 1];
        EXPECT_GT(after.time, before.time);
        EXPECT_LT(after.time, before.time + 15);
        const bool bought =
            after.event == "income" || after.event == "speed" || after.event == "rent";
        EXPECT_EQ(after.income, before.income + (after.event == "income" ? 4 : 0));
        EXPECT_EQ(after.fleet, before.fleet + (after.event == "rent" ? 1 : 0));
        EXPECT_EQ(after.building, before.building);
        if (!bought) {
            EXPECT_GE(after.money, before.money);
        }
        EXPECT_GE(after.dug, before.dug);
    }
    EXPECT_GT(countOf(rows, "income"), 0);
}

// A player with a second city to build signs the new contract at the finished city: the timeline
// marks the signing, the city starts again from its first building with the fleet kept, and the
// new scene's bricks are counted on from the old ones.
TEST_F(AutoplayTest, AFinishedCityIsFollowedByTheNextContract) {
    {
        std::filesystem::create_directories(folder.path() / "run");
        auto stored = StoredSettings::open(folder.path() / "run", [](const std::string&) {});
        stored->setInt("scene", 1);
        stored->setInt("generalIndex", 100000);  // past the last building: the city is complete
        stored->setInt("truckCount", 3);
        stored->setFloat("score", 900);
        stored->save();
        stored->close();
    }
    AutoplayRun run;
    run.profile = AutoplayProfile::named("idle");
    run.seconds = 40;
    run.contracts = 2;
    run.session.dataDir = folder.path() / "run";
    run.session.echoLog = false;
    run.csv = csv("run");
    Autoplay(run).play();

    const std::vector<Row> rows = readTimeline(csv("run"));
    ASSERT_EQ(countOf(rows, "contract"), 1);
    const auto signing = std::find_if(rows.begin(), rows.end(),
                                      [](const Row& row) { return row.event == "contract"; });
    ASSERT_NE(signing + 1, rows.end());
    EXPECT_EQ((signing + 1)->building, 0);
    EXPECT_EQ((signing + 1)->money, 0);
    EXPECT_EQ(rows.back().fleet, signing->fleet);
    EXPECT_GT(rows.back().dug, signing->dug) << "the new scene's digging was not counted";
    auto stored = StoredSettings::open(folder.path() / "run", [](const std::string&) {});
    EXPECT_EQ(stored->getInt("contract"), 2);
    EXPECT_EQ(stored->getInt("truckCount"), 3);
}

// Ten minutes of play, then an hour and fifty minutes away, four times: the player comes back
// to the panel each time and collects, and the money it shows at the next start holds what was
// paid.
TEST_F(AutoplayTest, APlayerAwayBetweenSessionsCollectsEachTime) {
    AutoplayRun run;
    run.profile = AutoplayProfile::named("idle");
    run.profile.restartEvery = {600, 0};
    run.awaySeconds = 6600;
    run.seconds = 4 * 600;
    run.session.dataDir = folder.path() / "away";
    run.session.echoLog = false;
    run.csv = csv("away");
    const AutoplayResult result = Autoplay(run).play();
    EXPECT_EQ(result.restarts, 3);
    EXPECT_EQ(result.awayCollections, 3);
    EXPECT_GT(result.awayCollected, 0);
    std::vector<Row> rows = readTimeline(csv("away"));
    double jumps = 0;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].event == "restart") jumps += rows[i + 1].money - rows[i].money;
    EXPECT_NEAR(jumps, result.awayCollected, result.awayCollected * 0.05 + 100)
        << "an idle player spends nothing: what each start adds is what the panel paid";
}

TEST(AutoplayCommandLineTest, WritesTheTimelineAndRefusesBadRequests) {
    TempFolder folder{"autoplay-command"};
    const std::string data = " --data-dir '" + (folder.path() / "data").string() + "'";
    const std::string csv = (folder.path() / "idle.csv").string();
    ProgramRun run = runRegolith("--autoplay idle --seconds 60 --csv '" + csv + "'" + data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("0 purchases"), std::string::npos) << run.output;
    EXPECT_FALSE(readTimeline(csv).empty());
    for (const std::string& bad :
         {"--autoplay lazy" + data, std::string("--autoplay idle"),
          "--csv x.csv --seconds 1" + data, "--until-complete --seconds 1" + data,
          "--autoplay active --restart-every 0" + data, "--contracts 2 --seconds 1" + data,
          "--autoplay active --contracts 0" + data}) {
        ProgramRun refused = runRegolith(bad);
        EXPECT_EQ(refused.exitCode, 2) << bad << ": " << refused.output;
    }
}

}  // namespace
}  // namespace regolith
