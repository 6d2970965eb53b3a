// Writes by opening the file in append mode for each notification: there are two per game, and
// a file that is closed at once survives a crash of the game right after.
#include "platform/publisher_sdk.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <utility>

namespace regolith {

namespace {

// A float goes into JSON as the double with its shortest decimal text, so that 0.1f reads "0.1"
// rather than "0.10000000149011612", and a whole number as an integer ("0", not "0.0").
nlohmann::json jsonNumber(float value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15f) {
        return static_cast<std::int64_t>(value);
    }
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0.0;
    std::from_chars(std::begin(text), written.ptr, shortest);
    return shortest;
}

}  // namespace

PublisherSdk::PublisherSdk(std::filesystem::path dataFolder, Warn warn)
    : eventFile_(dataFolder.empty() ? std::filesystem::path()
                                    : std::move(dataFolder) / "analytics.jsonl"),
      warn_(std::move(warn)) {}

void PublisherSdk::gameStarted(std::int32_t level) {
    notify({{"event", "gameStarted"}, {"level", level}});
}

void PublisherSdk::gameFinished(bool levelComplete, float score) {
    notify({{"event", "gameFinished"},
            {"levelComplete", levelComplete},
            {"score", jsonNumber(score)}});
}

void PublisherSdk::notify(nlohmann::json notification) {
    if (!eventFile_.empty()) {
        std::ofstream out(eventFile_, std::ios::app);
        out << notification.dump() << '\n';
        out.close();
        if (!out && warn_) {
            warn_("publisher SDK could not write \"" + eventFile_.string() +
                  "\"; the notification is kept in memory only");
        }
    }
    notifications_.push_back(std::move(notification));
}

}  // namespace regolith
