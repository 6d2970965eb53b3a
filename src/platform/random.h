// A seeded source of random numbers that gives the same sequence on every platform and
// standard library (PCG32, XSH-RR output), so a headless run can be replayed exactly.
#pragma once

#include <cstdint>

namespace regolith {

class Random {
  public:
    explicit Random(std::uint64_t seed);

    // Uniform over all 32-bit values.
    std::uint32_t next();
    // Uniform between min and max, both included; the order of the bounds does not matter.
    float range(float min, float max);
    // Uniform in minInclusive..maxExclusive-1; minInclusive when the range is empty. With the
    // bounds reversed, in maxExclusive+1..minInclusive.
    int range(int minInclusive, int maxExclusive);

  private:
    std::uint64_t state_ = 0;
};

}  // namespace regolith
