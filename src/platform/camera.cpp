// Cameras keep themselves in one list of enabled cameras, sorted by creation, so that finding the
// main camera costs a walk over a handful of cameras rather than over every scene object, when
// it is not kept already. Tags are given as objects are made, before their cameras are enabled.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"

namespace regolith {
namespace {

// Creation order matches scene order: the loader builds objects and their components in file
// order, and run-time objects come after.
std::uint64_t nextCreationOrder = 0;

std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

bool inScene(const Camera& camera, const Scene& scene) {
    return &camera.object().scene() == &scene && camera.object().activeInHierarchy();
}

float aspectOf(Vec2 screenSize) {
    return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
}

Vec2 onScreen(const Mat4& worldToClip, Vec3 worldPoint, Vec2 screenSize) {
    glm::vec4 clip = worldToClip * glm::vec4(worldPoint, 1.0f);
    Vec2 fromCentre = Vec2(clip) / clip.w;
    return (fromCentre * 0.5f + 0.5f) * screenSize;
}

}  // namespace

Camera::Camera() : creationOrder_(nextCreationOrder++) {}

Camera::~Camera() {
    if (!listed_) return;
    std::erase(enabledCameras(), this);
    ++changes_;
}

void Camera::onEnable() {
    if (listed_) return;
    auto& cameras = enabledCameras();
    auto later = std::find_if(cameras.begin(), cameras.end(), [this](const Camera* other) {
        return other->creationOrder_ > creationOrder_;
    });
    cameras.insert(later, this);
    listed_ = true;
    ++changes_;
}

void Camera::onDisable() {
    std::erase(enabledCameras(), this);
    listed_ = false;
    ++changes_;
}

Camera* Camera::findMain(const Scene& scene) {
    Camera* found = nullptr;  // the first active one until a tagged one turns up
    for (Camera* camera : enabledCameras()) {
        if (!inScene(*camera, scene)) continue;
        if (camera->object().compareTag("MainCamera")) {
            found = camera;
            break;
        }
        if (!found) found = camera;
    }
    kept_ = {&scene, changes_, found};
    return found;
}

void Camera::active(const Scene& scene, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* camera : enabledCameras())
        if (inScene(*camera, scene)) out.push_back(camera);
    // A handful of cameras, sorted in place and stably (by depth, then creation) without the
    // buffer a library stable sort takes each frame.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* const moved = out[i];
        std::size_t at = i;
        for (; at > 0 && moved->depth < out[at - 1]->depth; --at) out[at] = out[at - 1];
        out[at] = moved;
    }
}

Mat4 Camera::view() const {
    glm::mat3 worldToCamera = glm::transpose(glm::mat3_cast(object().rotation()));
    Mat4 matrix{worldToCamera};
    matrix[3] = glm::vec4(-(worldToCamera * object().position()), 1.0f);
    return matrix;
}

Mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 screenPixels, Vec2 screenSize) const {
    Vec2 fromCentre = screenPixels / screenSize * 2.0f - 1.0f;
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point of the camera's z = 1 plane under the pixel, in the camera's frame.
    Vec3 throughPixel{fromCentre.x * halfHeight * aspectOf(screenSize), fromCentre.y * halfHeight,
                      1.0f};
    Quat rotation = object().rotation();
    Vec3 onNearPlane = object().position() + rotate(rotation, throughPixel * nearClip);
    return Ray{onNearPlane, glm::normalize(rotate(rotation, throughPixel))};
}

Vec2 Camera::worldToScreen(Vec3 worldPoint, Vec2 screenSize) const {
    return onScreen(projection(aspectOf(screenSize)) * view(), worldPoint, screenSize);
}

float Camera::depthOf(Vec3 worldPoint) const {
    return glm::dot(worldPoint - object().position(), object().forward());
}

Camera::Sight Camera::sight(Vec2 screenSize) const {
    return {projection(aspectOf(screenSize)) * view(), object().position(), object().forward(),
            screenSize};
}

Vec2 Camera::Sight::screenOf(Vec3 worldPoint) const {
    return onScreen(worldToClip, worldPoint, screenSize);
}

float Camera::Sight::depthOf(Vec3 worldPoint) const {
    return glm::dot(worldPoint - eye, forward);
}

}  // namespace regolith
