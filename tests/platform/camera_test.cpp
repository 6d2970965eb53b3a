// Main-camera rule, view and projection as a GL renderer uses them, rays through screen points
// worked by hand, and ray-plane hits.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/plane.h"
#include "platform/scene_loader.h"
#include "platform/scene_services_registration.h"

namespace regolith {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public EngineTest {
  protected:
    CameraTest() {
        // Registration comes before the load because scene documents name their components by
        // type, as the "Camera" entry in the clip-plane test below does.
        registerSceneServices(registry);
        loadFixture("fx_cameras");
    }

    // Puts an extra camera into the already loaded scene, so it competes with the fixture's own
    // cameras. The scene object owns the component; the reference is good only until that object
    // is destroyed.
    Camera& cameraAt(Vec3 position, Vec3 eulerDegrees, float fieldOfView = 60) {
        SceneObject& made = engine().createObject("Made");
        made.setPosition(position);
        made.setRotation(fromEuler(eulerDegrees));
        auto& camera = made.addComponent<Camera>();
        camera.fieldOfView = fieldOfView;
        return camera;
    }
};

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstActiveOne) {
    Camera* player = find("Player").getComponent<Camera>();
    Camera* city = find("City").getComponent<Camera>();
    Camera* overlay = find("Overlay").getComponent<Camera>();
    EXPECT_EQ(Camera::main(scene()), player) << "the tag wins over an earlier untagged camera";

    // City is the one fixture camera that starts inactive, so until here Player was the only
    // tagged candidate.
    find("City").setActive(true);
    EXPECT_EQ(Camera::main(scene()), player) << "of two tagged cameras, the first in the scene";
    find("Player").setActive(false);
    EXPECT_EQ(Camera::main(scene()), city) << "switching cameras is activating their objects";
    find("City").setActive(false);
    // Rig/Lens is still active here. Overlay wins by its place in the scene, not by depth, since
    // it is the last of the three to be drawn.
    EXPECT_EQ(Camera::main(scene()), overlay) << "no tagged camera active: the first active one";
    find("Overlay").setActive(false);
    // Lens is switched off through its parent, so an inactive ancestor must rule a camera out as
    // well.
    find("Rig").setActive(false);
    EXPECT_EQ(Camera::main(scene()), nullptr);
    Camera& made = cameraAt({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(scene()), &made) << "one made at run time";
    engine().destroy(made.object());
    step();
    EXPECT_EQ(Camera::main(scene()), nullptr) << "and destroyed";
}

TEST_F(CameraTest, ActiveCamerasComeInDrawingOrder) {
    std::vector<Camera*> cameras;
    Camera::active(scene(), cameras);
    // Rig/Lens, Player and Overlay; the inactive City is left out.
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(&cameras[0]->object(), &find("Rig/Lens"));
    EXPECT_EQ(&cameras[1]->object(), &find("Player"));
    EXPECT_EQ(&cameras[2]->object(), &find("Overlay")) << "the highest depth is drawn last";
    EXPECT_FALSE(cameras[2]->clearSky);
}

TEST_F(CameraTest, ViewAndProjectionShowWhatIsInFrontOnPlusZ) {
    Camera& camera = cameraAt({0, 0, 0}, {0, 0, 0}, 90);
    // Vectors are columns, so the view applies first. At 90 degrees and aspect 1 the visible half
    // width and half height both equal the distance ahead.
    Mat4 toClip = camera.projection(1.0f) * camera.view();
    auto clip = [&](Vec3 point) { return toClip * glm::vec4(point, 1.0f); };

    glm::vec4 ahead = clip({0, 0, 10});
    EXPECT_GT(ahead.w, 0);
    EXPECT_LT(std::abs(ahead.z), ahead.w) << "between the clip planes";
    // The sign of w has to be checked before dividing: a point behind the camera can still divide
    // to a position inside the screen.
    EXPECT_LT(clip({0, 0, -10}).w, 0) << "behind the camera";
    // GL's depth range after the divide runs from -1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(clip({0, 0, camera.nearClip}).z / clip({0, 0, camera.nearClip}).w, -1, kTolerance);
    EXPECT_NEAR(clip({0, 0, camera.farClip}).z / clip({0, 0, camera.farClip}).w, 1, kTolerance);
    // At distance 2 the half extents are 2, so x gives 1 / 2 = 0.5 and y gives 0.5 / 2 = 0.25.
    glm::vec4 rightUp = clip({1, 0.5f, 2});
    EXPECT_NEAR(rightUp.x / rightUp.w, 0.5f, kTolerance) << "world +X is screen right";
    EXPECT_NEAR(rightUp.y / rightUp.w, 0.25f, kTolerance) << "world +Y is screen up";
}

TEST_F(CameraTest, ViewIsRigidAndItsRowsAreTheScreenAxes) {
    Camera& lens = *&component<Camera>("Rig/Lens");
    SceneObject& eye = lens.object();
    Mat4 view = lens.view();
    expectNear(Vec3(view * glm::vec4(eye.position(), 1)), {0, 0, 0});
    // The parent's scale of 2 does not shrink the camera's view.
    expectNear(Vec3(view * glm::vec4(eye.position() + eye.forward() * 5.0f, 1)), {0, 0, 5});
    // glm indexes the column first, so these three elements are the top row. In a rigid view that
    // row is the eye's right axis in world space, at unit length.
    expectNear({view[0][0], view[1][0], view[2][0]}, rotate(eye.rotation(), {1, 0, 0}));
    expectNear({view[0][1], view[1][1], view[2][1]}, rotate(eye.rotation(), {0, 1, 0}));
}

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheForward) {
    // Unturned, straight down, a mix of all three angles including roll, and a yaw beyond 180 with
    // negative pitch.
    const Vec3 angles[] = {{0, 0, 0}, {90, 0, 0}, {30, 45, 10}, {-20, 200, 0}};
    for (Vec3 euler : angles) {
        Camera& camera = cameraAt({3, 4, 5}, euler);
        Ray ray = camera.screenPointToRay({270, 480}, {540, 960});
        expectNear(ray.direction, camera.object().forward());
        // Rays start on the near plane, not at the eye; through the centre that is exactly
        // nearClip along the forward.
        expectNear(ray.origin, Vec3{3, 4, 5} + camera.object().forward() * camera.nearClip);
    }
}

TEST_F(CameraTest, OffCentreRayWorkedByHand) {
    // fov 90: the z = 1 plane spans y -1..1 and, at aspect 2, x -2..2. Pixel (150, 75) of a
    // 200x100 screen is halfway to the top right corner: (1, 0.5, 1), length 1.5.
    Camera& camera = cameraAt({0, 0, 0}, {0, 0, 0}, 90);
    // Pixel y counts upward from the bottom: 75 / 100 * 2 - 1 = 0.5. Across, 150 / 200 * 2 - 1 =
    // 0.5, times the aspect of 2, gives 1.
    Ray ray = camera.screenPointToRay({150, 75}, {200, 100});
    expectNear(ray.direction, {2.0f / 3, 1.0f / 3, 2.0f / 3});
    // The default nearClip of 0.3 is a depth along the forward, not a distance along the ray: this
    // origin is 0.3 * 1.5 = 0.45 from the eye.
    expectNear(ray.origin, Vec3{1, 0.5f, 1} * 0.3f);
    // Looking down (90 about X): screen up is world +Z, screen right stays +X.
    Camera& down = cameraAt({0, 10, 0}, {90, 0, 0}, 90);
    // The same offsets in world axes are 1 along +X, 0.5 along +Z and 1 along -Y, giving (1, -1,
    // 0.5) / 1.5.
    expectNear(down.screenPointToRay({150, 75}, {200, 100}).direction,
               {2.0f / 3, -2.0f / 3, 1.0f / 3});
}

TEST_F(CameraTest, WorldToScreenUndoesScreenPointToRay) {
    const Vec2 screen{540, 960};
    const Vec2 pixels[] = {{0, 0}, {540, 960}, {270, 480}, {12.5f, 900}, {400, 33}};
    Camera& lens = *&component<Camera>("Rig/Lens");
    for (Vec2 pixel : pixels) {
        Ray ray = lens.screenPointToRay(pixel, screen);
        for (float along : {1.0f, 37.0f, 500.0f}) {
            Vec2 back = lens.worldToScreen(ray.at(along), screen);
            // In pixels, hence coarser than kTolerance: the coordinates run to 960 and pass
            // through a projection and back.
            EXPECT_NEAR(back.x, pixel.x, 0.01f) << along;
            EXPECT_NEAR(back.y, pixel.y, 0.01f) << along;
            // Matching pixels alone would not prove the point lies ahead, because the perspective
            // divide loses that sign.
            EXPECT_GT(lens.depthOf(ray.at(along)), 0);
        }
    }
}

// What places many points at once gives the very figures of one at a time, bit for bit.
TEST_F(CameraTest, ASightPlacesPointsExactlyAsTheCameraDoes) {
    const Vec2 screen{540, 960};
    Camera& lens = *&component<Camera>("Rig/Lens");
    const Camera::Sight sight = lens.sight(screen);
    for (Vec3 point : {Vec3(0, 0, 0), Vec3(3.7f, -12.1f, 40.3f), Vec3(-250, 9, -31.5f)}) {
        // Exact comparison on purpose: both routes must round identically, and a NaN from either
        // would fail because it never equals itself.
        EXPECT_EQ(sight.screenOf(point), lens.worldToScreen(point, screen));
        EXPECT_EQ(sight.depthOf(point), lens.depthOf(point));
    }
}

TEST_F(CameraTest, FarClipMustBeBeyondNearClip) {
    // Equal planes are the boundary case. They would leave no depth range to project, so the rule
    // is strictly greater.
    auto document = nlohmann::json::parse(R"({"objects": [{"name": "Eye", "components": [
        {"type": "Camera", "nearClip": 5, "farClip": 5}]}]})");
    EXPECT_THROW(
        {
            try {
                SceneLoader::build(engine(), "Bad", "bad.json", document);
            } catch (const SceneLoadError& error) {
                EXPECT_STREQ(error.what(),
                             "bad.json: object 'Eye', field 'Camera.farClip': must be greater "
                             "than nearClip (5.0)");
                // The message is checked inside, where the exception is at hand; rethrowing lets
                // EXPECT_THROW still see its type.
                throw;
            }
        },
        SceneLoadError);
}

TEST(PlaneRaycast, HitsOnlyAheadOfTheRayOrigin) {
    const Plane ground({0, 2, 0}, Vec3{5, 1, -3});  // y = 1, normal normalised
    struct Case {
        const char* name;
        Ray ray;
        bool hits;
        // Signed distance along the unit direction, expected on misses too: negative for a plane
        // behind, 0 for a parallel ray. The slanting ray drops 0.8 per unit, so falling from y = 5
        // to 1 takes 4 / 0.8 = 5.
        float enter;
    } cases[] = {
        {"straight down from above", {{0, 11, 0}, {0, -1, 0}}, true, 10},
        {"slanting down", {{0, 5, 0}, glm::normalize(Vec3{3, -4, 0})}, true, 5},
        {"from below, upward", {{2, -1, 2}, {0, 1, 0}}, true, 2},
        {"plane behind the origin", {{0, 11, 0}, {0, 1, 0}}, false, -10},
        {"parallel above", {{0, 3, 0}, {1, 0, 0}}, false, 0},
        {"parallel in the plane", {{0, 1, 0}, {0, 0, 1}}, false, 0},
    };
    for (const Case& each : cases) {
        // A value no case expects, so a raycast that returns without writing enter fails, even on
        // a miss.
        float enter = 123;
        EXPECT_EQ(ground.raycast(each.ray, enter), each.hits) << each.name;
        EXPECT_NEAR(enter, each.enter, kTolerance) << each.name;
        // A miss need not give a point on the plane: the ray parallel above stays at y = 3.
        if (each.hits) {
            EXPECT_NEAR(each.ray.at(enter).y, 1, kTolerance) << each.name;
        }
    }
}

}  // namespace
}  // namespace regolith
