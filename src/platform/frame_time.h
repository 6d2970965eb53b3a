// The engine's clocks as the game sees them during one frame.
#pragma once

#include <cstdint>

namespace regolith {

struct FrameTime {
    float deltaTime = 0;      // seconds the frame covers: the one fixed step, in every front end
    double realTime = 0;      // seconds since start on the step clock: steps run x the step
    std::uint64_t frame = 0;  // 1 for the first frame
};

}  // namespace regolith
