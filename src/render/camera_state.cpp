// Reads the camera's screen axes from its view matrix and its handedness from the determinant.
#include "render/camera_state.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace regolith::render {

CameraState CameraState::of(const CameraView& camera) {
    CameraState state;
    state.view = camera.view;
    state.viewProjection = camera.projection * camera.view;
    const glm::mat3 rotation{camera.view};
    state.right = glm::normalize(glm::vec3(rotation[0][0], rotation[1][0], rotation[2][0]));
    state.up = glm::normalize(glm::vec3(rotation[0][1], rotation[1][1], rotation[2][1]));
    const float handedness = glm::determinant(glm::mat3(state.viewProjection));
    state.frontFace = handedness > 0 ? GL_CW : GL_CCW;
    return state;
}

}  // namespace regolith::render
