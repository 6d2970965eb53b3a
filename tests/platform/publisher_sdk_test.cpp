// The publisher SDK's event file and in-memory notifications.
#include "platform/publisher_sdk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

using namespace regolith;

namespace fs = std::filesystem;

namespace {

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

TEST_F(PublisherSdkTest, AppendsOneJsonLinePerNotificationAcrossRuns) {
    {
        PublisherSdk sdk(folder);
        sdk.gameStarted(1);
        sdk.gameFinished(true, 0.0f);
        ASSERT_EQ(sdk.notifications().size(), 2u);
        EXPECT_EQ(sdk.notifications()[0], (nlohmann::json{{"event", "gameStarted"}, {"level", 1}}));
    }
    PublisherSdk nextRun(folder);
    nextRun.gameStarted(7);
    EXPECT_EQ(eventFileText(),
              "{\"event\":\"gameStarted\",\"level\":1}\n"
              "{\"event\":\"gameFinished\",\"levelComplete\":true,\"score\":0}\n"
              "{\"event\":\"gameStarted\",\"level\":7}\n");
    EXPECT_EQ(nextRun.notifications().size(), 1u);
}

TEST_F(PublisherSdkTest, ScoresReadAsTheirShortestText) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},       {500.0f, "500"},           {2.5f, "2.5"},         {0.1f, "0.1"},
        {-3.75f, "-3.75"}, {1234567.8f, "1234567.8"}, {1e10f, "10000000000"}};
    PublisherSdk sdk;
    for (const auto& [score, text] : cases) {
        sdk.gameFinished(false, score);
        EXPECT_EQ(sdk.notifications().back()["score"].dump(), text) << score;
    }
}

TEST_F(PublisherSdkTest, WithoutAFolderNothingIsWritten) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    PublisherSdk sdk;
    sdk.gameStarted(1);
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(sdk.notifications().size(), 1u);
}

TEST_F(PublisherSdkTest, FailedWriteWarnsAndKeepsTheNotification) {
    std::vector<std::string> warnings;
    PublisherSdk sdk(folder / "missing", [&](const std::string& m) { warnings.push_back(m); });
    EXPECT_NO_THROW(sdk.gameStarted(3));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("analytics.jsonl"), std::string::npos) << warnings[0];
    EXPECT_EQ(sdk.notifications().size(), 1u);
}

}  // namespace
