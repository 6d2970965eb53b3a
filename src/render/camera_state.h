// What every pass needs to know about the camera it draws for, worked out once per camera.
#pragma once

#include "render/gl_api.h"
#include "render/render_frame.h"

namespace regolith::render {

struct CameraState {
    Mat4 view{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 right{1, 0, 0};  // world directions of the screen's x and y, for billboards
    Vec3 up{0, 1, 0};
    // dot(depthAxis, (world, 1)): the distance in front of the camera plane.
    glm::vec4 depthAxis{0, 0, 1, 0};
    // Outward-wound triangles show counter-clockwise under right-handed view and projection
    // matrices and clockwise under left-handed ones; either is accepted.
    GLenum frontFace = GL_CCW;

    static CameraState of(const CameraView& camera);
};

}  // namespace regolith::render
