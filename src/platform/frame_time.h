// The engine's clocks as the game sees them during one frame.
#pragma once

#include <cstdint>

namespace regolith {

struct FrameTime {
    float deltaTime = 0;      // seconds the frame covers: measured in a window, fixed headless
    double realTime = 0;      // seconds since start: wall clock in a window, virtual headless
    std::uint64_t frame = 0;  // 1 for the first frame
};

}  // namespace regolith
