// Stored values out of range, as another program, a bad disk or an older build may leave them:
// each is treated as missing (its default), the file as it stood is kept aside, the player is
// told, and no NaN or infinity reaches the file again.
#include "app/stored_progress_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "app/session.h"
#include "economy/ui_script.h"
#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "platform/stored_settings.h"
#include "platform/ui_label.h"

namespace regolith {
namespace {

struct BadEntry {
    const char* name;
    const char* key;
    bool integer;
    double value;
};

void PrintTo(const BadEntry& entry, std::ostream* out) {
    *out << entry.name;
}

class OutOfRangeTest : public ::testing::TestWithParam<BadEntry> {
  protected:
    // A game in progress in the folder, with the one bad entry written as another program
    // would write it (the game itself writes no NaN).
    void store(const BadEntry& entry) {
        {
            auto settings = StoredSettings::open(folder.path(), [](const std::string&) {});
            settings->setInt("scene", 1);
            settings->setInt("generalIndex", 2);
            settings->setFloat("score", 700.0f);
            settings->save();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.path() / "settings.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* write = nullptr;
        const std::string sql = std::string("INSERT OR REPLACE INTO ") +
                                (entry.integer ? "ints" : "floats") + " VALUES(?1, ?2)";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &write, nullptr), SQLITE_OK);
        sqlite3_bind_text(write, 1, entry.key, -1, SQLITE_STATIC);
        if (entry.integer)
            sqlite3_bind_int(write, 2, static_cast<int>(entry.value));
        else
            sqlite3_bind_double(write, 2, entry.value);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }

    TempFolder folder{"out-of-range"};
};

TEST_P(OutOfRangeTest, IsTreatedAsMissingKeptAsideAndTold) {
    const BadEntry& entry = GetParam();
    store(entry);
    float money = 0;
    {
        SessionConfig config;
        config.dataDir = folder.path();
        config.echoLog = false;
        Session session(config);
        StoredSettings& settings = session.settings();
        if (entry.integer)
            EXPECT_EQ(settings.getInt(entry.key), 0);
        else
            EXPECT_EQ(settings.getFloat(entry.key), 0.0f);
        EXPECT_EQ(settings.getInt("generalIndex"),
                  entry.key == std::string("generalIndex") ? 0 : 2);
        session.engine().start("SampleScene");
        FrameInput input;
        for (int frame = 0; frame < 1200; ++frame) {
            input.realTime = frame / 60.0;
            session.engine().runFrame(input);
        }
        SceneObject* notice = session.engine().scene().find("HUD/Notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->activeInHierarchy());
        EXPECT_EQ(
            session.engine().scene().find("HUD/Notice/Card/Text")->getComponent<UiLabel>()->text(),
            "Part of your saved progress could not be used and starts again from the "
            "beginning. The saved file was kept as settings.db.unreadable-1.");
        money = session.engine().scene().find("HUD/ScorePanel")->getComponent<UIScript>()->Score();
        session.shutdown();
    }
    auto after = StoredSettings::open(folder.path(), [](const std::string&) {});
    for (const auto& [key, value] : after->floats()) EXPECT_TRUE(std::isfinite(value)) << key;
    EXPECT_TRUE(StoredProgressCheck::apply(*after).empty()) << "what the game saved is in range";
    // The copy kept aside holds the file as it stood, the bad entry with it.
    sqlite3* kept = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder.path() / "settings.db.unreadable-1").c_str(), &kept,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const std::string count = std::string("SELECT count(*) FROM ") +
                              (entry.integer ? "ints" : "floats") + " WHERE key = '" + entry.key +
                              "'";
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(kept, count.c_str(), -1, &query, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(query, 0), 1);
    sqlite3_finalize(query);
    sqlite3_close(kept);
    // The money moves: a speed or an income of NaN froze it for good.
    EXPECT_TRUE(std::isfinite(money));
    EXPECT_GT(money, entry.key == std::string("score") ? 0.0f : 700.0f);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Entries, OutOfRangeTest,
    ::testing::Values(
        BadEntry{"SpeedNaN", "speed", false, kNaN}, BadEntry{"PopupNaN", "popup", false, kNaN},
        BadEntry{"ScoreInfinite", "score", false, kInfinity},
        BadEntry{"IncomePriceBelowTheLowest", "moneyScore", false, 100},
        BadEntry{"NegativeRentPrice", "rentCar", false, -5},
        BadEntry{"NegativeBuilding", "generalIndex", true, -1},
        BadEntry{"LowestIntBuilding", "generalIndex", true, std::numeric_limits<int>::min()},
        BadEntry{"HighestIntBuilding", "generalIndex", true, std::numeric_limits<int>::max()}),
    [](const auto& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace regolith
