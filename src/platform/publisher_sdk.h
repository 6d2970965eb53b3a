// The publisher SDK the game reports to: told when a game starts and finishes. Each notification
// is appended at once as one JSON line to `analytics.jsonl` in the data folder, and kept in
// memory for state dumps. It never throws into the game; a failed write goes to `warn`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace regolith {

class PublisherSdk {
  public:
    using Warn = std::function<void(const std::string&)>;

    // An empty folder writes no file (tests, scenario runs).
    explicit PublisherSdk(std::filesystem::path dataFolder = {}, Warn warn = {});

    void gameStarted(std::int32_t level);
    void gameFinished(bool levelComplete, float score);

    const std::vector<nlohmann::json>& notifications() const { return notifications_; }

  private:
    void notify(nlohmann::json notification);

    std::filesystem::path eventFile_;
    Warn warn_;
    std::vector<nlohmann::json> notifications_;
};

}  // namespace regolith
