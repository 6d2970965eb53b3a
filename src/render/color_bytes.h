// Colours packed to four bytes for vertex and instance data (read back as normalised floats).
#pragma once

#include "platform/math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace regolith::render {

inline std::uint8_t channelByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

inline std::array<std::uint8_t, 4> colorBytes(const Color& color) {
    return {channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a)};
}

}  // namespace regolith::render
