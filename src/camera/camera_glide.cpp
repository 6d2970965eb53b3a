#include "camera/camera_glide.h"

#include <algorithm>

namespace regolith {

void CameraGlide::start(Vec3 from, Vec3 to) {
    from_ = from;
    to_ = to;
    elapsed_ = 0;
    seconds_ = std::clamp(kShortestSeconds + distance(from, to) / kUnitsPerSecond, kShortestSeconds,
                          kLongestSeconds);
    running_ = true;
}

Vec3 CameraGlide::step(float dt) {
    if (!running_) return to_;
    elapsed_ = std::min(elapsed_ + std::max(dt, 0.0f), seconds_);
    const float t = elapsed_ / seconds_;
    const float eased = t * t * (3 - 2 * t);
    if (elapsed_ >= seconds_) running_ = false;
    return running_ ? from_ + (to_ - from_) * eased : to_;
}

}  // namespace regolith
