// PCG32 on one fixed stream; integer ranges by multiply-and-reject, so that no value of the
// range is favoured.
#include "platform/random.h"

#include <algorithm>

namespace regolith {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 54;
constexpr std::uint64_t kIncrement = (kStream << 1u) | 1u;

}  // namespace

Random::Random(std::uint64_t seed) {
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::range(float min, float max) {
    // Dividing by 2^32 - 1 lets both bounds come out. Two statements keep a compiler from
    // fusing the multiply and add, which would round differently on some machines.
    double unit = static_cast<double>(next()) / 4294967295.0;
    double offset = (static_cast<double>(max) - min) * unit;
    auto value = static_cast<float>(min + offset);
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    bool reversed = minInclusive > maxExclusive;
    auto span = static_cast<std::uint32_t>(
        reversed ? static_cast<std::int64_t>(minInclusive) - maxExclusive
                 : static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire: the high half of next() * span is uniform once the few low halves that would
    // favour some values are rejected.
    std::uint64_t product = static_cast<std::uint64_t>(next()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(next()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    auto offset = static_cast<std::int64_t>(product >> 32u);
    return static_cast<int>(reversed ? minInclusive - offset : minInclusive + offset);
}

}  // namespace regolith
