// A truck's looks against the camera's distance: its own size up close, growing with the distance
// up to the largest scale, its particle effects with it, and back when the camera comes close
// again; the object that drives the game keeps its own scale.
#include <gtest/gtest.h>

#include "feedback/feedback_registration.h"
#include "feedback/zoom_readable.h"
#include "platform/engine_fixture.h"
#include "platform/particle_effect.h"
#include "platform/player_options.h"
#include "platform/scene_services_registration.h"

namespace regolith {
namespace {

class ZoomReadableTest : public EngineTest {
  protected:
    void SetUp() override {
        registerSceneServices(registry);
        registerFeedback(registry);
        loadJson("Site", R"({"objects": [
            {"name": "Camera", "position": [0, 10, 0], "components": [{"type": "Camera"}]},
            {"name": "Truck", "components": [{"type": "ZoomReadable",
                 "_parts": ["Truck/Model", "Truck/Effects"], "nearDistance": 20, "largest": 3}],
             "children": [
                {"name": "Model", "scale": [1, 2, 1]},
                {"name": "Effects", "children": [{"name": "Nitro", "components": [
                    {"type": "ParticleEffect", "size": 0.5, "sizeEnd": 0.1, "speed": 4}]}]}]}
        ]})");
        step();
    }
    void cameraAt(float distance) {
        scene().find("Camera")->setPosition({0, distance, 0});
        step();
    }
    Vec3 modelScale() { return scene().find("Truck/Model")->localScale(); }
    ParticleEffect& nitro() { return component<ParticleEffect>("Truck/Effects/Nitro"); }
};

TEST_F(ZoomReadableTest, GrowsWithTheCamerasDistanceUpToTheLargestAndBack) {
    EXPECT_EQ(modelScale(), Vec3(1, 2, 1)) << "nearer than nearDistance: its own size";
    cameraAt(40);
    EXPECT_FLOAT_EQ(modelScale().x, 2);
    EXPECT_FLOAT_EQ(modelScale().y, 4) << "its own proportions kept";
    EXPECT_FLOAT_EQ(nitro().size, 1);
    EXPECT_FLOAT_EQ(nitro().sizeEnd, 0.2f);
    EXPECT_FLOAT_EQ(nitro().speed, 8);
    cameraAt(500);
    EXPECT_FLOAT_EQ(modelScale().x, 3) << "never past the largest";
    EXPECT_EQ(scene().find("Truck")->localScale(), Vec3(1, 1, 1));
    cameraAt(5);
    EXPECT_EQ(modelScale(), Vec3(1, 2, 1));
    EXPECT_FLOAT_EQ(nitro().size, 0.5f);
}

// The option is read once and kept until the settings change: turned on and off mid-game, each
// change holds from the next frame.
TEST_F(ZoomReadableTest, TakesReducedMotionTurnedOnOrOffMidGame) {
    cameraAt(40);
    engine().settings().setInt(PlayerOptions::kReduceMotionKey, 1);
    step();
    EXPECT_EQ(modelScale(), Vec3(1, 2, 1));
    engine().settings().setInt(PlayerOptions::kReduceMotionKey, 0);
    step();
    EXPECT_FLOAT_EQ(modelScale().x, 2);
}

}  // namespace
}  // namespace regolith
