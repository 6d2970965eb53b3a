// The publisher SDK the game reports to: told when a game starts and finishes. Each notification
// is appended at once as one JSON line, with the wall-clock time it was sent, to
// `analytics.jsonl` in the data folder, and kept in memory (without the time, so that headless
// dumps stay reproducible). It never throws into the game; the first failed write goes to `warn`.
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
    // The time written with each line, as UTC ISO 8601 text ("2026-12-23T22:48:24.123Z").
    using Clock = std::function<std::string()>;

    // An empty folder writes no file (tests, scenario runs). Without a clock the system's is used.
    explicit PublisherSdk(std::filesystem::path dataFolder = {}, Warn warn = {}, Clock clock = {});

    void gameStarted(std::int32_t level);
    void gameFinished(bool levelComplete, float score);

    const std::vector<nlohmann::json>& notifications() const { return notifications_; }
    // The data folder it writes into, which also holds the stored settings; empty when it
    // writes no file (the progress of such a run is kept in memory only).
    std::filesystem::path dataFolder() const { return eventFile_.parent_path(); }

    static std::string utcNow();

  private:
    void notify(nlohmann::json notification);
    void write(const nlohmann::json& notification);

    std::filesystem::path eventFile_;
    Warn warn_;
    Clock clock_;
    bool warned_ = false;
    std::vector<nlohmann::json> notifications_;
};

}  // namespace regolith
