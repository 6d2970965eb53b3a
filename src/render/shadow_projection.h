// Where the sun's shadow map looks: an orthographic view along the light that covers what the
// camera sees between the ground's lowest and highest reach, out to a distance, plus room toward
// the sun for whatever can cast into it. Its corner is snapped to whole texels so that a panning
// camera does not make shadow edges crawl.
#pragma once

#include "render/render_frame.h"

namespace regolith::render {

struct ShadowReach {
    float distance = 140;  // along each view ray from the camera; farther is left unshadowed
    float floor = -20;     // the lowest receiver (the bottom of the quarry)
    float ceiling = 40;    // the highest receiver or caster (the tallest building)
    float towardSun = 80;  // extra depth toward the light for casters outside the view
    // Views from lower down are eye-level close-ups (the intro's office), lit as rooms are, by
    // more than the sun: a sun shadow there would put the whole room in its walls' shade.
    float lowestEye = 6;
};

// Whether the camera looks from high enough for the sun's shadow (see ShadowReach::lowestEye).
bool viewTakesSunShadow(const CameraView& camera, const ShadowReach& reach = {});

// World to the shadow map's clip space ([-1, 1] on every axis, as GL's projections give).
Mat4 fitSunShadow(const CameraView& camera, Vec3 lightDirection, int mapSize,
                  const ShadowReach& reach = {});

}  // namespace regolith::render
