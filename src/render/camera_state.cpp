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
    // Projections keep z's sign in their third diagonal entry: positive when the camera looks
    // down +z (left-handed), negative when it looks down -z.
    const float ahead = camera.projection[2][2] >= 0 ? 1.0f : -1.0f;
    state.depthAxis = ahead * glm::vec4(camera.view[0][2], camera.view[1][2], camera.view[2][2],
                                        camera.view[3][2]);
    const float handedness = glm::determinant(glm::mat3(state.viewProjection));
    state.frontFace = handedness > 0 ? GL_CW : GL_CCW;
    return state;
}

}  // namespace regolith::render
