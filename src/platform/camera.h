// A perspective camera looking along its object's +Z. Gives the renderer GL-ready view and
// projection matrices, and game code rays through screen points and screen points of world
// points. Listens to its own activation (switching cameras = activating objects); raises nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ray.h"
#include "platform/scene_object.h"

namespace regolith {

class Scene;

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    int depth = 0;         // draw order: the highest depth is drawn last
    bool clearSky = true;  // false: clear depth only, drawing over the cameras before it

    // The active camera whose object is tagged "MainCamera", else the first active camera in
    // scene order (file order, then run-time creation); null when no camera is active.
    // Kept from call to call until a camera is enabled, disabled or destroyed: every truck asks
    // for it every frame. (A camera whose object is being deactivated is inactive before it
    // hears of it.)
    static Camera* main(const Scene& scene) {
        if (kept_.scene == &scene && kept_.changes == changes_ &&
            (!kept_.camera || kept_.camera->object().activeInHierarchy()))
            return kept_.camera;
        return findMain(scene);
    }
    // Every active camera of the scene in drawing order: by depth, then scene order. Fills `out`
    // (cleared first) so that a caller can keep its memory from frame to frame.
    static void active(const Scene& scene, std::vector<Camera*>& out);

    // World to camera: a rigid transform (the object's scale is ignored) into the camera's
    // left-handed frame, +X right, +Y up, +Z forward. Its rows 0 and 1 are the screen's right
    // and up directions in the world.
    Mat4 view() const;
    // Camera frame to GL clip space: w = distance along forward, z from -1 at nearClip to 1 at
    // farClip. Left-handed (view and projection together keep the world's handedness).
    Mat4 projection(float aspect) const;

    // Screen positions are pixels from the bottom-left corner, y up, on a screen of screenSize.
    // The ray starts on the near plane and has unit direction.
    Ray screenPointToRay(Vec2 screenPixels, Vec2 screenSize) const;
    // The pixel where the point appears. A point behind the camera gives a mirrored position:
    // test depthOf() > 0 when that matters.
    Vec2 worldToScreen(Vec3 worldPoint, Vec2 screenSize) const;
    // Distance of the point ahead of the camera along its forward (negative behind it).
    float depthOf(Vec3 worldPoint) const;

    // The camera as it stands, seen on a screen of screenSize: the same figures as
    // worldToScreen() and depthOf() for many points, for the cost of one.
    struct Sight {
        Mat4 worldToClip;
        Vec3 eye;
        Vec3 forward;
        Vec2 screenSize;

        Vec2 screenOf(Vec3 worldPoint) const;
        float depthOf(Vec3 worldPoint) const;
    };
    Sight sight(Vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;

  private:
    struct KeptMain {
        const Scene* scene;
        std::uint64_t changes;
        Camera* camera;
    };

    static Camera* findMain(const Scene& scene);  // and keeps it

    static inline KeptMain kept_{nullptr, ~std::uint64_t{0}, nullptr};
    static inline std::uint64_t changes_ = 0;  // moves whenever the enabled cameras do

    std::uint64_t creationOrder_;
    bool listed_ = false;
};

}  // namespace regolith
