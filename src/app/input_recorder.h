// Writes down what the player did in a window, step by step, as a scenario file the headless
// runner plays (docs/scenarios.md): the start scene, the game step, the seed and the stored
// settings the session began from, then the touches, back presses and pauses of each fixed step,
// and the length of the session. Since the window steps the game exactly as a headless run does,
// playing the file headless reaches the state the window reached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/engine.h"

namespace regolith {

class InputRecorder {
  public:
    // Throws std::runtime_error naming the file when it cannot be created.
    InputRecorder(std::filesystem::path file, std::uint64_t seed);

    // Before the start scene loads, so that the stored settings are those the scene starts from.
    void begin(std::string_view scene, double step, const StoredSettings& settings);
    // What the step numbered `frame` (1 for the first) is given, before it runs.
    void step(long frame, const FrameInput& input);
    // The game is paused or resumed before the step numbered `frame`.
    void pause(long frame, bool paused);
    // Closes the file after `steps` steps; throws std::runtime_error when it could not be written.
    void finish(long steps);

  private:
    void startStep(long frame);

    std::filesystem::path file_;
    std::ofstream out_;
    std::uint64_t seed_;
    double step_ = 0;
    bool anyStep_ = false;
    bool finished_ = false;
};

}  // namespace regolith
