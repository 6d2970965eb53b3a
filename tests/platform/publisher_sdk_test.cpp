// The publisher SDK's event file and in-memory notifications.
#include "platform/publisher_sdk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

using namespace regolith;

namespace fs = std::filesystem;

namespace {

// Runs the SDK against a scratch folder named after the process id, so that test processes running
// side by side do not share it; SetUp also clears leftovers. A notification goes to a list in
// memory and, when a folder is given, as a line of JSON to analytics.jsonl. The tests check both
// paths, with a fixed clock where the file text is compared whole.
class PublisherSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("regolith-sdk-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string eventFileText() const {
        std::ifstream in(folder / "analytics.jsonl");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

PublisherSdk::Clock fixedClock() {
    return [] { return std::string("2026-12-23T22:48:24.123Z"); };
}

TEST_F(PublisherSdkTest, AppendsOneJsonLinePerNotificationAcrossRuns) {
    {
        PublisherSdk sdk(folder, {}, fixedClock());
        sdk.gameStarted(1);
        sdk.gameFinished(true, 0.0f);
        ASSERT_EQ(sdk.notifications().size(), 2u);
        EXPECT_EQ(sdk.notifications()[0], (nlohmann::json{{"event", "gameStarted"}, {"level", 1}}));
    }
    // The first SDK has gone out of scope, so its lines must be in the file already, and opening
    // it again must append, not truncate.
    PublisherSdk nextRun(folder, {}, fixedClock());
    nextRun.gameStarted(7);
    // The JSON library sorts object keys by name, which puts time last.
    EXPECT_EQ(eventFileText(),
              "{\"event\":\"gameStarted\",\"level\":1,\"time\":\"2026-12-23T22:48:24.123Z\"}\n"
              "{\"event\":\"gameFinished\",\"levelComplete\":true,\"score\":0,"
              "\"time\":\"2026-12-23T22:48:24.123Z\"}\n"
              "{\"event\":\"gameStarted\",\"level\":7,\"time\":\"2026-12-23T22:48:24.123Z\"}\n");
    // The time goes to the file only: dumps of a headless run stay the same from run to run.
    EXPECT_EQ(nextRun.notifications().size(), 1u);
    EXPECT_FALSE(nextRun.notifications()[0].contains("time"));
}

TEST_F(PublisherSdkTest, SystemClockTimeIsUtcIsoText) {
    const std::string now = PublisherSdk::utcNow();
    // Ten characters of date, T, eight of time, a dot, three of milliseconds and Z make 24.
    ASSERT_EQ(now.size(), 24u) << now;
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now[19], '.');
    EXPECT_EQ(now.back(), 'Z');
    EXPECT_GE(now.substr(0, 4), "2024");
}

TEST_F(PublisherSdkTest, ScoresReadAsTheirShortestText) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},       {500.0f, "500"},           {2.5f, "2.5"},         {0.1f, "0.1"},
        {-3.75f, "-3.75"}, {1234567.8f, "1234567.8"}, {1e10f, "10000000000"}};
    PublisherSdk sdk;
    // Widened to double, 0.1f would print as 0.10000000149011612; the score must keep the shortest
    // text that identifies the float.
    for (const auto& [score, text] : cases) {
        sdk.gameFinished(false, score);
        EXPECT_EQ(sdk.notifications().back()["score"].dump(), text) << score;
    }
}

TEST_F(PublisherSdkTest, WithoutAFolderNothingIsWritten) {
    const fs::path before = fs::current_path();
    // A stray write to a relative path would land in this empty folder and be noticed. The old
    // directory is restored before TearDown deletes the folder.
    fs::current_path(folder);
    PublisherSdk sdk;
    sdk.gameStarted(1);
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(sdk.notifications().size(), 1u);
}

// A missing folder, and a "folder" that is a plain file (unwritable even for root): the game
// goes on, every notification is kept, and the player's log gets one warning, not one per game.
TEST_F(PublisherSdkTest, FailedWritesWarnOnceAndKeepTheNotifications) {
    std::ofstream(folder / "plain-file") << "not a folder";
    for (const fs::path& unwritable : {folder / "missing", folder / "plain-file"}) {
        // Declared before the SDK, so that it outlives the callback writing to it.
        std::vector<std::string> warnings;
        PublisherSdk sdk(unwritable, [&](const std::string& m) { warnings.push_back(m); });
        for (int game = 0; game < 3; ++game) {
            EXPECT_NO_THROW(sdk.gameStarted(3));
            EXPECT_NO_THROW(sdk.gameFinished(true, 0));
        }
        ASSERT_EQ(warnings.size(), 1u) << unwritable;
        EXPECT_NE(warnings[0].find("analytics.jsonl"), std::string::npos) << warnings[0];
        EXPECT_EQ(sdk.notifications().size(), 6u);
    }
}

}  // namespace
