// Times a run of frames of anything with a frame() step, for the benchmarks that set the game
// against the simplest code doing the same work in rounds taken in turn.
#pragma once

#include <chrono>

namespace regolith {

template <class Run>
double secondsFor(Run& run, int frames) {
    const auto begin = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) run.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace regolith
