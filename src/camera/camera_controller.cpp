// The frame's touches are read in the late step so that the camera moves after every truck and
// brick of the frame; the order of the steps below is what the feel of the camera rests on.
#include "camera/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/player_options.h"
#include "platform/scene_object.h"
#include "platform/ui_image.h"
#include "platform/ui_modal.h"
#include "platform/ui_system.h"

namespace regolith {

namespace {

constexpr float kGlideSeconds = 0.7f;
constexpr float kGlideFactor = 10;
constexpr float kSwipePixels = 150;  // a longer swipe glides
constexpr float kEdgeMargin = 1;     // a glide this close to an edge turns back
constexpr float kTurnSlack = 0.1f;
constexpr float kShortestSwipe = 0.00001f;
constexpr float kLargestZoomRatio = 10;

}  // namespace

void CameraController::onCreate() {
    if (!_camera) _camera = Camera::main(engine().scene());
    fingersOnUi_.reserve(16);
    fingersDown_.reserve(16);
}

void CameraController::onStart() {
    state = State::firstTwoBlokLimit;
    // A scene without a city (a test site) keeps the first stage.
    city_ = CityBuildingController::Instance();
    if (!city_) return;
    city_->OnEightBlokLimit.subscribe(this, &CameraController::Instance_OnEightBlokLimit);
    city_->OnWithoutLimit.subscribe(this, &CameraController::Instance_OnWithoutLimit);
}

// Each stage change is heard once: the city raises OnEightBlokLimit on every request past
// building 43.
void CameraController::Instance_OnEightBlokLimit() {
    state = State::secondFourBlokLimt;
    if (city_)
        city_->OnEightBlokLimit.unsubscribe(this, &CameraController::Instance_OnEightBlokLimit);
}

void CameraController::Instance_OnWithoutLimit() {
    state = State::thridWithouLimit;
    if (city_) city_->OnWithoutLimit.unsubscribe(this, &CameraController::Instance_OnWithoutLimit);
}

bool CameraController::planePoint(const Camera& camera, Vec2 screenPos, Vec3& point) const {
    Ray ray = camera.screenPointToRay(screenPos, UiSystem::screenSizeFor(engine()));
    float enter = 0;
    if (!_plane.raycast(ray, enter)) return false;
    point = ray.at(enter);
    return isFinite(point);
}

Vec3 CameraController::PlanePosition(Vec2 screenPos) const {
    Vec3 point{0, 0, 0};
    const Camera* camera = _camera.get();
    if (!camera || !planePoint(*camera, screenPos, point)) return Vec3{0, 0, 0};
    return point;
}

Vec3 CameraController::PlanePositionDelta(const Touch& touch) const {
    const Camera* camera = _camera.get();
    if (touch.phase != TouchPhase::Moved || !camera) return Vec3{0, 0, 0};
    Vec3 before{0, 0, 0};
    Vec3 now{0, 0, 0};
    if (!planePoint(*camera, touch.position - touch.deltaPosition, before) ||
        !planePoint(*camera, touch.position, now))
        return Vec3{0, 0, 0};
    return before - now;
}

float CameraController::stageMinX() const {
    switch (state) {
        case State::firstTwoBlokLimit:
            return -165;
        case State::secondFourBlokLimt:
            return -270;
        case State::thridWithouLimit:
            break;
    }
    return -400;
}

// The last stage keeps the smallest Z it had.
float CameraController::stageMinZ() const {
    switch (state) {
        case State::firstTwoBlokLimit:
            return 70;
        case State::secondFourBlokLimt:
            return -80;
        case State::thridWithouLimit:
            break;
    }
    return minZ;
}

void CameraController::applyStageBounds() {
    minX = stageMinX();
    minZ = stageMinZ();
}

Plane CameraController::touchPlane() const {
    return Plane(rotate(object().rotation(), Vec3(0, 1, 0)), object().position());
}

// The goal lies a margin inside the stage's box, so that the first drag after the glide pans from
// there instead of meeting a bound test.
void CameraController::GlideTo(Vec3 ground) {
    Camera* camera = _camera.get();
    if (!camera) return;
    SceneObject& cameraObject = camera->object();
    const Plane plane = touchPlane();
    const Vec2 screen = UiSystem::screenSizeFor(engine());
    Ray middle = camera->screenPointToRay(screen / 2.0f, screen);
    float enter = 0;
    if (!plane.raycast(middle, enter)) return;
    Vec3 goal = cameraObject.position() + (ground - middle.at(enter));
    goal.x = std::min(std::max(goal.x, stageMinX() + kEdgeMargin), maxX - kEdgeMargin);
    goal.z = std::min(std::max(goal.z, stageMinZ() + kEdgeMargin), maxZ - kEdgeMargin);
    goal.y = std::min(std::max(goal.y, minY), maxY);
    if (!isFinite(goal)) return;
    isTouchPhasaseEnded = false;  // a swipe's glide gives way
    if (PlayerOptions::reduceMotion(engine().settings())) {
        glide_.stop();
        cameraObject.setPosition(goal);
        return;
    }
    glide_.start(cameraObject.position(), goal);
}

void CameraController::followGlide(SceneObject& camera, int touches) {
    if (!glide_.running()) return;
    for (int i = 0; i < touches; ++i) {
        if (onUi(engine().touch(i).fingerId)) continue;
        glide_.stop();  // the player takes the camera back
        return;
    }
    camera.setPosition(glide_.step(engine().time().deltaTime));
}

Vec3 CameraController::clampedIntoBounds(Vec3 position) const {
    // Written out rather than std::clamp: a scene may set a min above its max, and then the max
    // wins instead of the call being undefined.
    position.x = std::min(std::max(position.x, minX), maxX);
    position.z = std::min(std::max(position.z, minZ), maxZ);
    return position;
}

// Each test looks at the camera as the one before left it; any that holds puts the camera back at
// the fallback position.
void CameraController::keepWithinBounds(SceneObject& camera) const {
    if (camera.position().x >= maxX) camera.setPosition(mathfClamp);
    if (camera.position().z >= maxZ) camera.setPosition(mathfClamp);
    if (camera.position().z <= minZ) camera.setPosition(mathfClamp);
    if (camera.position().x <= minX) camera.setPosition(mathfClamp);
}

void CameraController::onLateUpdate() {
    Camera* camera = _camera.get();
    if (!camera) return;
    SceneObject& cameraObject = camera->object();
    const Engine& game = engine();
    // While a modal panel (the settings) is open its touches are not the camera's.
    const int touches = UiModal::touchesCaptured(object().scene()) ? 0 : game.touchCount();

    noteFingersOnUi(touches);
    followGlide(cameraObject, touches);
    if (touches >= 1) _plane = touchPlane();
    if (touches == 1) pan(game.touch(0), cameraObject);
    inertiaTime -= game.time().deltaTime;
    if (isTouchPhasaseEnded) glide(cameraObject);
    if (touches == 2) zoom(game.touch(0), game.touch(1), cameraObject);
    forgetLiftedFingers(touches);
}

bool CameraController::onUi(int fingerId) const {
    return std::find(fingersOnUi_.begin(), fingersOnUi_.end(), fingerId) != fingersOnUi_.end();
}

// A widget (touchable or not), or an image that does not fill the screen: a button's looks are
// images, and a press can swap its touchable part for another look within the same frame. An
// image over the whole screen is a backdrop that only dims the game (the tutorial's): the ground
// can be dragged through it.
bool CameraController::onControl(const UiSystem& ui, Vec2 screen) const {
    const Vec2 whole = ui.screenSize();
    bool hit = false;
    ui.forEachElement(object().scene(), [&hit, screen, whole](const UiElement& element) {
        if (hit || !element.rect.contains(screen)) return;
        const bool backdrop = element.rect.min.x <= 0 && element.rect.min.y <= 0 &&
                              element.rect.max().x >= whole.x && element.rect.max().y >= whole.y;
        const bool shown = element.image && element.image->color().a > 0;
        hit = element.widget || (shown && !backdrop);
    });
    return hit;
}

// A finger is judged where it first shows: one that begins (or, added by the desktop's wheel or
// ctrl-drag, first appears) on a control of the HUD is the HUD's until it lifts.
void CameraController::noteFingersOnUi(int touches) {
    const UiSystem* ui = engine().findStage<UiSystem>();
    for (int i = 0; i < touches; ++i) {
        const Touch& touch = engine().touch(i);
        bool known = std::find(fingersDown_.begin(), fingersDown_.end(), touch.fingerId) !=
                     fingersDown_.end();
        if (touch.phase == TouchPhase::Began)
            std::erase(fingersOnUi_, touch.fingerId);
        else if (known)
            continue;
        if (ui && onControl(*ui, touch.position)) fingersOnUi_.push_back(touch.fingerId);
        if (!known) fingersDown_.push_back(touch.fingerId);
    }
}

void CameraController::forgetLiftedFingers(int touches) {
    for (int i = 0; i < touches; ++i) {
        const Touch& touch = engine().touch(i);
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) continue;
        std::erase(fingersOnUi_, touch.fingerId);
        std::erase(fingersDown_, touch.fingerId);
    }
    if (touches == 0) {
        fingersOnUi_.clear();
        fingersDown_.clear();
    }
}

void CameraController::pan(const Touch& touch, SceneObject& camera) {
    const Engine& game = engine();
    Vec3 delta = PlanePositionDelta(touch);
    applyStageBounds();
    mathfClamp = clampedIntoBounds(camera.position());

    if (onUi(touch.fingerId)) return;

    switch (touch.phase) {
        case TouchPhase::Began:
            isTouchPhasaseEnded = false;
            touchStartPosition = touch.position;
            touchSTartTime = static_cast<float>(game.time().realTime);
            break;
        case TouchPhase::Moved:
            camera.setPosition(camera.position() + delta * speedCamera * game.time().deltaTime);
            keepWithinBounds(camera);
            break;
        case TouchPhase::Ended: {
            Vec2 swipe = touch.position - touchStartPosition;
            float length = glm::length(swipe);
            Vec2 unit = length > kShortestSwipe ? swipe / length : Vec2{0, 0};
            newPosition = glideDirection(unit, camera);
            newDirection = newPosition;
            inertiaTime = kGlideSeconds;
            // A touch that ends in the frame it was seen to begin has no duration to divide by:
            // it gets no glide speed rather than an infinite one.
            float held = static_cast<float>(game.time().realTime) - touchSTartTime;
            inertiaSpeed = held > 0 ? glm::length(newDirection) / held : 0;
            if (length > kSwipePixels && !PlayerOptions::reduceMotion(game.settings()))
                isTouchPhasaseEnded = true;
            break;
        }
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

// The swipe carried onto the touch plane the way a drag moves the camera: against the finger,
// along the screen's right and up as they lie on the plane, so that the glide goes on the way the
// drag went. For a camera looking along -Z over level ground this is (x, 0, y) of the swipe.
Vec3 CameraController::glideDirection(Vec2 swipe, const SceneObject& camera) const {
    auto alongPlane = [this](Vec3 axis) {
        Vec3 flat = axis - _plane.normal * glm::dot(axis, _plane.normal);
        float length = glm::length(flat);
        return length > kShortestSwipe ? flat / length : Vec3{0, 0, 0};
    };
    Quat turn = camera.rotation();
    Vec3 direction = -(alongPlane(rotate(turn, Vec3(1, 0, 0))) * swipe.x +
                       alongPlane(rotate(turn, Vec3(0, 1, 0))) * swipe.y);
    float length = glm::length(direction);
    return length > kShortestSwipe ? direction / length : Vec3{0, 0, 0};
}

void CameraController::glide(SceneObject& camera) {
    Vec3 at = camera.position();
    // The turn takes the direction from newPosition, which the glide never changes, so a second
    // turn at the same edge keeps the direction it already has.
    if ((at.x >= maxX - kEdgeMargin && newDirection.x > -kTurnSlack) ||
        (at.z >= maxZ - kEdgeMargin && newDirection.z > -kTurnSlack) ||
        (at.z < minZ + kEdgeMargin && newDirection.z < kTurnSlack) ||
        (at.x < minX + kEdgeMargin && newDirection.x < kTurnSlack))
        newDirection = -newPosition;
    if (inertiaTime > 0) {
        camera.setPosition(at + newDirection * inertiaTime * inertiaSpeed * kGlideFactor *
                                    engine().time().deltaTime);
    } else {
        isTouchPhasaseEnded = false;
    }
}

void CameraController::zoom(const Touch& first, const Touch& second, SceneObject& camera) {
    mathfClamp = clampedIntoBounds(camera.position());
    if (onUi(first.fingerId) || onUi(second.fingerId)) return;
    const Camera& view = *_camera;
    Vec3 p0, p1, q0, q1;
    // A finger whose ray misses the plane has no point to zoom around: the frame's zoom is
    // skipped instead of pulling the camera toward the world's origin.
    if (!planePoint(view, first.position, p0) || !planePoint(view, second.position, p1) ||
        !planePoint(view, first.position - first.deltaPosition, q0) ||
        !planePoint(view, second.position - second.deltaPosition, q1))
        return;
    float ratio = distance(p0, p1) / distance(q0, q1);
    // A ratio of 0 (both fingers on one point) would throw the camera to infinity.
    if (!std::isfinite(ratio) || ratio <= 0 || ratio == 1 || ratio > kLargestZoomRatio) return;

    camera.setPosition(p0 + (camera.position() - p0) / ratio);
    keepWithinBounds(camera);
    Vec3 at = camera.position();
    at.y = std::min(std::max(at.y, minY), maxY);
    camera.setPosition(at);
}

}  // namespace regolith
