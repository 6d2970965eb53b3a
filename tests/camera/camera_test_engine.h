// A headless engine for the camera tests: the UI and camera registrations, the UI stage on a
// 540x960 portrait screen, and tests/camera/fixtures/touch_camera.json: a camera looking straight
// down from (0, 100, 140) with a 60 degree field of view, so that screen x runs along world +X and
// screen y along +Z, 0.1203 units a pixel on the ground; the CameraController on "Ground" at the
// origin (the touch plane y = 0); a HUD button over the screen's bottom-left corner, 0..100 px,
// an image banner along the top, y 860..960, and a dimming backdrop over the whole screen.
#pragma once

#include <cmath>
#include <vector>

#include "camera/camera_controller.h"
#include "camera/camera_registration.h"
#include "platform/engine_fixture.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"

namespace regolith {

struct CameraStages {
    UiSystem ui;
};

class CameraTestEngine : private CameraStages, public TestEngine {
  public:
    static inline const float kUnitsPerPixel = 2 * 100 * std::tan(glm::radians(30.0f)) / 960;
    static constexpr Vec2 kCentre{270, 480};

    CameraTestEngine() {
        registerUi(registry);
        registerSceneServices(registry);
        registerCamera(registry);
        stages.push_back(&ui);
        loadFixture();
    }

    void loadFixture() {
        writeScene("TouchCamera", readText(REGOLITH_TEST_DIR "/camera/fixtures/touch_camera.json"));
        load("TouchCamera");
    }
    void frame(const std::vector<Touch>& touches = {}) { step(1, touches); }
    void frames(int count) { step(count); }

    CameraController& controller() { return component<CameraController>("Ground"); }
    SceneObject& camera() { return find("Main Camera"); }
    Vec3 at() { return camera().position(); }
    void placeCamera(Vec3 position) { camera().setPosition(position); }
    Json field(std::string_view name) { return fieldValue(controller(), name); }
    float number(std::string_view name) { return field(name).get<float>(); }
    Vec3 vector(std::string_view name) {
        Json value = field(name);
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }

    static Touch touch(TouchPhase phase, Vec2 position, Vec2 delta = {0, 0}, int finger = 0) {
        return Touch{finger, phase, position, delta};
    }
    // Finger 0 begins at `from`, moves to `to` in `moves` equal steps, one a frame, and ends there
    // in the frame after.
    void drag(Vec2 from, Vec2 to, int moves) {
        frame({touch(TouchPhase::Began, from)});
        Vec2 step = (to - from) / static_cast<float>(moves);
        for (int i = 1; i <= moves; ++i)
            frame({touch(TouchPhase::Moved, from + step * static_cast<float>(i), step)});
        frame({touch(TouchPhase::Ended, to)});
    }
};

}  // namespace regolith
