// The money a player earns a minute from dug bricks, over the last five minutes played: time
// paused or away does not count, and a purchase does not lower it. Kept in ten-second slices, so
// that old earnings leave the window a slice at a time.
#pragma once

#include <array>
#include <optional>

namespace regolith {

class EarningRate {
  public:
    static constexpr double kSliceSeconds = 10;
    static constexpr int kSlices = 30;  // five minutes
    // Less play than this says too little about the pace to be stored.
    static constexpr double kLeastSeconds = 60;

    void played(double seconds);
    void earned(float money) { slices_[current_].money += money; }
    // Money a minute over the window; none before kLeastSeconds of play.
    std::optional<float> moneyPerMinute() const;

  private:
    struct Slice {
        double seconds = 0;
        double money = 0;
    };
    std::array<Slice, kSlices> slices_{};
    int current_ = 0;
};

}  // namespace regolith
