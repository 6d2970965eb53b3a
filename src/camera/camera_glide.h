// CameraGlide: the camera's move to a place the player asked to see (the building under
// construction, the digging): eased in and out, quicker for a short way, never longer than
// kLongestSeconds. Plain state stepped by the camera controller; it moves nothing itself.
#pragma once

#include "platform/math.h"

namespace regolith {

class CameraGlide {
  public:
    static constexpr float kShortestSeconds = 0.5f;
    static constexpr float kLongestSeconds = 1.6f;
    static constexpr float kUnitsPerSecond = 150;  // beyond the shortest time

    void start(Vec3 from, Vec3 to);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    Vec3 goal() const { return to_; }
    float seconds() const { return seconds_; }

    // Where the camera is after `dt` more seconds; at the goal, the glide has ended.
    Vec3 step(float dt);

  private:
    Vec3 from_{0, 0, 0};
    Vec3 to_{0, 0, 0};
    float seconds_ = 0;
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace regolith
