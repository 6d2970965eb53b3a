/*
 * Keeps play time and earnings in a ring of slices, from which the pace is summed.
 */
#include "economy/earning_rate.h"

#include <algorithm>

namespace regolith {

void EarningRate::played(double seconds) {
    // From an empty slice, 25 s fill two slices and leave 5 s in a third.
    while (seconds > 0) {
        Slice& slice = slices_[current_];
        const double room = kSliceSeconds - slice.seconds;
        if (seconds < room) {
            slice.seconds += seconds;
            return;
        }
        slice.seconds = kSliceSeconds;
        seconds -= room;
        {
            // Once the ring has wrapped, the next slot holds the oldest slice, so it is cleared
            // before reuse.
            current_ = (current_ + 1) % kSlices;
            slices_[current_] = Slice{};
        }
    }
}

std::optional<float> EarningRate::moneyPerMinute() const {
    double seconds = 0, money = 0;
    for (const Slice& slice : slices_) {
        seconds += slice.seconds;
        money += slice.money;
    }
    if (seconds < kLeastSeconds) return std::nullopt;
    return static_cast<float>(money * 60 / seconds);
}

}  // namespace regolith
