// Writes by opening the file in append mode for each notification: there are two per game, and
// a file that is closed at once survives a crash of the game right after. A folder that cannot
// be written (full disk, read-only, gone) is told once: a game that runs for hours would
// otherwise repeat the same warning at every start and finish.
#include "platform/publisher_sdk.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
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

PublisherSdk::PublisherSdk(std::filesystem::path dataFolder, Warn warn, Clock clock)
    : eventFile_(dataFolder.empty() ? std::filesystem::path()
                                    : std::move(dataFolder) / "analytics.jsonl"),
      warn_(std::move(warn)),
      clock_(clock ? std::move(clock) : Clock(&PublisherSdk::utcNow)) {}

std::string PublisherSdk::utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

void PublisherSdk::gameStarted(std::int32_t level) {
    notify({{"event", "gameStarted"}, {"level", level}});
}

void PublisherSdk::gameFinished(bool levelComplete, float score) {
    notify({{"event", "gameFinished"},
            {"levelComplete", levelComplete},
            {"score", jsonNumber(score)}});
}

void PublisherSdk::notify(nlohmann::json notification) {
    if (!eventFile_.empty()) write(notification);
    notifications_.push_back(std::move(notification));
}

void PublisherSdk::write(const nlohmann::json& notification) {
    nlohmann::json line = notification;
    line["time"] = clock_();
    std::ofstream out(eventFile_, std::ios::app);
    out << line.dump() << '\n';
    out.close();
    if (out || warned_) return;
    warned_ = true;
    if (warn_) {
        warn_("publisher SDK could not write \"" + eventFile_.string() +
              "\" (full disk, read-only or missing folder?); the game goes on, notifications "
              "that cannot be written are kept in memory only, and later failures are not "
              "reported again");
    }
}

}  // namespace regolith
