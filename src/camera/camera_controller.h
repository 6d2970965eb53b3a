// The touch camera: one finger pans the camera over the touch plane (the plane through this
// object, along its up direction), a swipe leaves it gliding and turning back at an edge, two
// fingers zoom toward the point under the first. All in the late step, after everything moved.
// GlideTo() brings a place of the site to the middle of the view, within the stage's bounds; a
// finger on the site ends that glide at once, and with reduced motion the camera goes there in
// one step.
// Listens to: CityBuildingController::OnEightBlokLimit and OnWithoutLimit (the bounds widen).
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "camera/camera_glide.h"
#include "city/city_building_controller.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/plane.h"
#include "platform/ref.h"
#include "platform/touch.h"

namespace regolith {

class Registry;
class UiSystem;
template <class E>
struct EnumNames;

class CameraController : public Component {
  public:
    // The stage of the bounds: the city's growth moves it on, never back.
    enum class State { firstTwoBlokLimit, secondFourBlokLimt, thridWithouLimit };

    // For a moved touch: the point of the touch plane under its previous position minus the
    // point under its present one; the zero vector for any other phase or a ray that misses.
    Vec3 PlanePositionDelta(const Touch& touch) const;
    // Where the camera's ray through the screen position meets the touch plane ahead of the
    // camera; the zero vector when it does not.
    Vec3 PlanePosition(Vec2 screenPos) const;

    State Stage() const { return state; }

    // Moves the camera, at its height and angle, so that the view's middle comes to `ground` (a
    // point on the touch plane), as near as the stage's bounds allow.
    void GlideTo(Vec3 ground);
    bool Gliding() const { return glide_.running(); }

    void onCreate() override;
    void onStart() override;
    void onLateUpdate() override;

  private:
    friend void registerCamera(Registry&);

    void Instance_OnEightBlokLimit();
    void Instance_OnWithoutLimit();

    bool planePoint(const Camera& camera, Vec2 screenPos, Vec3& point) const;
    bool onUi(int fingerId) const;
    bool onControl(const UiSystem& ui, Vec2 screen) const;
    void noteFingersOnUi(int touches);
    void forgetLiftedFingers(int touches);
    void applyStageBounds();
    float stageMinX() const;
    float stageMinZ() const;
    Plane touchPlane() const;
    void followGlide(SceneObject& camera, int touches);
    Vec3 clampedIntoBounds(Vec3 position) const;
    void keepWithinBounds(SceneObject& camera) const;
    void pan(const Touch& touch, SceneObject& camera);
    Vec3 glideDirection(Vec2 swipe, const SceneObject& camera) const;
    void glide(SceneObject& camera);
    void zoom(const Touch& first, const Touch& second, SceneObject& camera);

    Ref<CityBuildingController> city_;  // the controller subscribed to before the first frame
    Ref<Camera> _camera;
    Plane _plane;
    State state = State::firstTwoBlokLimit;
    Vec2 touchStartPosition{0, 0};
    float maxX = 40;
    float minX = -400;
    float maxY = 160;
    float minY = 50;
    float minZ = -80;
    float maxZ = 210;
    float speedCamera = 35;
    float inertiaTime = 0;
    float inertiaSpeed = 0;
    float touchSTartTime = 0;
    Vec3 newPosition{0, 0, 0};
    Vec3 newDirection{0, 0, 0};
    Vec3 mathfClamp{0, 0, 0};
    bool isTouchPhasaseEnded = false;
    // Fingers that came down on the HUD's controls press buttons; they neither pan nor zoom. Both
    // lists hold the fingers of the touches down, a handful, kept without allocating frame after
    // frame.
    std::vector<int> fingersOnUi_;
    std::vector<int> fingersDown_;
    CameraGlide glide_;
};

template <>
struct EnumNames<CameraController::State> {
    static constexpr std::array<std::pair<CameraController::State, const char*>, 3> names{{
        {CameraController::State::firstTwoBlokLimit, "firstTwoBlokLimit"},
        {CameraController::State::secondFourBlokLimt, "secondFourBlokLimt"},
        {CameraController::State::thridWithouLimit, "thridWithouLimit"},
    }};
};

}  // namespace regolith
