// The touch camera on a camera looking straight down (camera_test_engine.h): points of the touch
// plane, the one-finger pan with its bounds and fallback, the glide after a swipe and its turn at
// an edge, the two-finger zoom and its height range, rays that miss the plane, the bounds stages,
// and touches that begin on the HUD.
#include <gtest/gtest.h>

#include "camera_test_engine.h"

namespace regolith {
namespace {

using Phase = TouchPhase;
constexpr float kFrame = 1.0f / 60;
constexpr Vec2 kCentre = CameraTestEngine::kCentre;
const float kPixel = CameraTestEngine::kUnitsPerPixel;

Touch touch(Phase phase, Vec2 position, Vec2 delta = {0, 0}, int finger = 0) {
    return CameraTestEngine::touch(phase, position, delta, finger);
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Finger 0 lies still from `from` and lifts at `to` `seconds` later: a swipe with no pan.
void flick(CameraTestEngine& game, Vec2 from, Vec2 to, float seconds) {
    game.frame({touch(Phase::Began, from)});
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 1; i < frames; ++i) game.frame({touch(Phase::Stationary, from)});
    game.frame({touch(Phase::Ended, to)});
}

TEST(CameraController, PlanePointsUnderTheFingersAndTheirDeltas) {
    CameraTestEngine game;
    game.frame({touch(Phase::Began, kCentre)});
    CameraController& camera = game.controller();
    expectNear(camera.PlanePosition(kCentre), {0, 0, 140});
    expectNear(camera.PlanePosition(kCentre + Vec2(100, 50)), {100 * kPixel, 0, 140 + 50 * kPixel});

    // What lay under the finger before minus what lies under it now.
    Touch moved = touch(Phase::Moved, kCentre + Vec2(10, 0), {10, 0});
    expectNear(camera.PlanePositionDelta(moved), {-10 * kPixel, 0, 0});
    for (Phase other : {Phase::Began, Phase::Stationary, Phase::Ended, Phase::Canceled}) {
        moved.phase = other;
        EXPECT_EQ(camera.PlanePositionDelta(moved), Vec3(0, 0, 0));
    }
}

TEST(CameraController, ADragPansTheCameraAgainstTheFingerAndAShortSwipeStopsWithIt) {
    CameraTestEngine game;
    game.drag(kCentre, kCentre + Vec2(100, -60), 10);  // 117 pixels: no glide
    // Each moved frame moves the camera by its plane delta x speedCamera x the frame's seconds.
    expectNear(game.at(), Vec3(0, 100, 140) - Vec3(100, 0, -60) * kPixel * 35.0f * kFrame);
    EXPECT_FALSE(game.field("isTouchPhasaseEnded").get<bool>());
    Vec3 stopped = game.at();
    game.frames(60);
    EXPECT_EQ(game.at(), stopped);
}

TEST(CameraController, WithoutTouchesOnlyTheGlideTimeFalls) {
    CameraTestEngine game;
    game.frames(3);
    EXPECT_EQ(game.at(), Vec3(0, 100, 140));
    EXPECT_NEAR(game.number("inertiaTime"), -3 * kFrame, 1e-6f);
    EXPECT_EQ(game.field("state"), "firstTwoBlokLimit");
}

TEST(CameraController, ASwipeOf300PixelsIn05SecondsGlidesAbout49Units) {
    CameraTestEngine game;
    // To the left: the camera, moving against the finger, glides toward +X.
    flick(game, kCentre, kCentre - Vec2(300, 0), 0.5f);
    EXPECT_NEAR(game.number("inertiaSpeed"), 2, 1e-3f);
    EXPECT_TRUE(game.field("isTouchPhasaseEnded").get<bool>());
    expectNear(game.vector("newDirection"), {1, 0, 0});
    // The glide starts in the frame the finger lifts, near 14 units a second, falling from there.
    EXPECT_NEAR(game.at().x / kFrame, 14, 0.5f);
    game.frames(60);
    EXPECT_NEAR(game.at().x, 4.9f, 0.2f);
    EXPECT_FALSE(game.field("isTouchPhasaseEnded").get<bool>());
    Vec3 rest = game.at();
    game.frames(10);
    EXPECT_EQ(game.at(), rest);
    EXPECT_EQ(game.at().y, 100);
    EXPECT_EQ(game.at().z, 140);
}

TEST(CameraController, TheGlideGoesOnTheWayTheDragMovedTheCamera) {
    struct HeadingCase {
        const char* name;
        Vec3 rotation;
        Vec2 swipe;
        Vec3 glide;
    };
    const HeadingCase cases[] = {
        // Looking along -Z: the swipe's (x, 0, y).
        {"along -Z", {55, 180, 0}, {300, 0}, {1, 0, 0}},
        {"along -Z, up the screen", {55, 180, 0}, {0, 300}, {0, 0, 1}},
        {"along +Z", {55, 0, 0}, {300, 0}, {-1, 0, 0}},
        {"straight down", {90, 0, 0}, {0, -300}, {0, 0, 1}},
        {"along +X", {55, 90, 0}, {0, 300}, {-1, 0, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        CameraTestEngine game;
        game.camera().setRotation(fromEuler(each.rotation));
        game.drag(kCentre, kCentre + each.swipe, 5);
        Vec3 dragged = game.at() - Vec3(0, 100, 140);
        expectNear(game.vector("newDirection"), each.glide);
        EXPECT_GT(glm::dot(dragged, each.glide), 0);
        Vec3 released = game.at();
        game.frames(5);
        EXPECT_GT(glm::dot(game.at() - released, each.glide), 0);
    }
}

TEST(CameraController, ANewTouchStopsTheGlide) {
    CameraTestEngine game;
    flick(game, kCentre, kCentre + Vec2(0, 300), 0.5f);
    game.frames(5);
    game.frame({touch(Phase::Began, kCentre)});
    Vec3 held = game.at();
    game.frames(30);
    EXPECT_EQ(game.at(), held);
}

TEST(CameraController, AGlideTowardPlusXTurnsBackWithinOneOfTheEdge) {
    CameraTestEngine game;
    game.placeCamera({37, 100, 140});
    flick(game, kCentre, kCentre - Vec2(300, 0), 0.25f);  // inertia speed 4: a glide of ~9.6
    float farthest = 0;
    for (int i = 0; i < 45; ++i) {
        game.frame();
        farthest = std::max(farthest, game.at().x);
    }
    EXPECT_GE(farthest, 39);
    EXPECT_LT(farthest, 40);
    expectNear(game.vector("newDirection"), {-1, 0, 0});
    EXPECT_LT(game.at().x, farthest - 2);  // back toward -X for the rest of the glide
}

struct PanBoundCase {
    const char* name;
    Vec3 start;
    Vec2 move;  // of the finger in pixels, in one moved frame
    Vec3 expected;
};

TEST(CameraController, ADragPastABoundPutsTheCameraAtTheFallbackPosition) {
    const float step = 20 * kPixel * 35 * kFrame;  // 1.40 units for a 20 pixel move
    const PanBoundCase cases[] = {
        {"toward X 40", {39, 100, 140}, {-20, 0}, {39, 100, 140}},
        {"inside", {30, 100, 140}, {-20, 0}, {30 + step, 100, 140}},
        {"toward Z 210", {0, 100, 209}, {0, -20}, {0, 100, 209}},
        {"first stage, toward X -165", {-164, 100, 140}, {20, 0}, {-164, 100, 140}},
        // Outside the first stage: the fallback is the camera clamped into the bounds.
        {"first stage, Z 0", {0, 100, 0}, {20, 0}, {0, 100, 70}},
        {"X 50", {50, 100, 140}, {20, 0}, {40, 100, 140}},
    };
    for (const auto& each : cases) {
        CameraTestEngine game;
        game.placeCamera(each.start);
        game.frame({touch(Phase::Began, kCentre)});
        game.frame({touch(Phase::Moved, kCentre + each.move, each.move)});
        SCOPED_TRACE(each.name);
        expectNear(game.at(), each.expected);
        EXPECT_LE(game.at().x, 40);
    }
}

TEST(CameraController, ThreeTouchesSetThePlaneAndNeitherPanNorZoomWhileTheGlideGoesOn) {
    CameraTestEngine game;
    flick(game, kCentre, kCentre - Vec2(300, 0), 0.5f);
    game.frame();
    game.find("Ground").setPosition({0, 10, 0});
    float glideLeft = game.number("inertiaTime") - kFrame;
    float before = game.at().x;
    game.frame({touch(Phase::Moved, kCentre + Vec2(0, 40), {0, 40}, 0),
                touch(Phase::Moved, kCentre + Vec2(80, 0), {40, 0}, 1),
                touch(Phase::Moved, kCentre - Vec2(80, 0), {-40, 0}, 2)});
    EXPECT_NEAR(game.at().x - before, glideLeft * 2 * 10 * kFrame, 1e-4f);
    EXPECT_EQ(game.at().y, 100);
    EXPECT_EQ(game.at().z, 140);
    EXPECT_NEAR(game.controller().PlanePosition(kCentre).y, 10, 1e-4f);
}

TEST(CameraController, SpreadingFingersMoveTheCameraTowardThePointUnderTheFirst) {
    CameraTestEngine game;
    const Vec2 first = kCentre + Vec2(-100, 0);
    // The second finger was 50 pixels from the first and is 100 now: a ratio of 2.
    game.frame({touch(Phase::Moved, first, {0, 0}, 0),
                touch(Phase::Moved, first + Vec2(100, 0), {50, 0}, 1)});
    Vec3 underFirst{-100 * kPixel, 0, 140};
    expectNear(game.at(), (Vec3(0, 100, 140) + underFirst) * 0.5f);

    const std::vector<Touch> still{touch(Phase::Stationary, first, {0, 0}, 0),
                                   touch(Phase::Stationary, first + Vec2(100, 0), {0, 0}, 1)};
    const std::vector<Touch> tooFast{touch(Phase::Moved, first, {0, 0}, 0),
                                     touch(Phase::Moved, first + Vec2(100, 0), {95, 0}, 1)};
    const std::vector<Touch> together{touch(Phase::Moved, first, {0, 0}, 0),
                                      touch(Phase::Moved, first, {20, 0}, 1)};
    for (const auto* frame : {&still, &tooFast, &together}) {
        Vec3 held = game.at();
        game.frame(*frame);
        EXPECT_EQ(game.at(), held);
    }
}

TEST(CameraController, ZoomsKeepTheHeightBetween50And160) {
    CameraTestEngine game;
    auto pinch = [&](float ratio) {
        const float now = 100;
        game.frame({touch(Phase::Moved, kCentre, {0, 0}, 0),
                    touch(Phase::Moved, kCentre + Vec2(now, 0), {now - now / ratio, 0}, 1)});
    };
    pinch(1.5f);
    EXPECT_NEAR(game.at().y, 100 / 1.5f, 1e-3f);
    pinch(1.5f);
    EXPECT_EQ(game.at().y, 50);
    for (int i = 0; i < 3; ++i) pinch(0.5f);
    EXPECT_EQ(game.at().y, 160);
    EXPECT_NEAR(game.at().x, 0, 1e-3f);
    EXPECT_NEAR(game.at().z, 140, 1e-3f);
}

TEST(CameraController, AZoomPastABoundFallsBackToTheCameraBeforeIt) {
    CameraTestEngine game;
    game.placeCamera({35, 100, 140});
    // Spreading around a point past X 40 pulls the camera over the bound.
    const Vec2 first = kCentre + Vec2(200, 0);
    game.frame({touch(Phase::Moved, first, {0, 0}, 0),
                touch(Phase::Moved, first - Vec2(100, 0), {-50, 0}, 1)});
    expectNear(game.at(), {35, 100, 140});
}

TEST(CameraController, RaysThatMissThePlaneGiveTheZeroVectorAndMoveNothing) {
    CameraTestEngine game;
    game.camera().setRotation(fromEuler({0, 0, 0}));  // level: the upper half looks at the sky
    game.frame({touch(Phase::Began, kCentre + Vec2(0, 200))});
    CameraController& camera = game.controller();
    const Vec2 sky = kCentre + Vec2(0, 200);
    EXPECT_EQ(camera.PlanePosition(sky), Vec3(0, 0, 0));
    EXPECT_EQ(camera.PlanePositionDelta(touch(Phase::Moved, sky, {0, 10})), Vec3(0, 0, 0));
    // From the sky onto the ground: one of the two rays misses.
    EXPECT_EQ(camera.PlanePositionDelta(touch(Phase::Moved, kCentre - Vec2(0, 200), {0, -400})),
              Vec3(0, 0, 0));

    game.frame({touch(Phase::Moved, sky + Vec2(30, 0), {30, 0})});
    const Vec2 ground = kCentre - Vec2(0, 300);
    game.frame(
        {touch(Phase::Moved, sky, {0, 0}, 0), touch(Phase::Moved, sky + Vec2(90, 0), {40, 0}, 1)});
    game.frame({touch(Phase::Moved, ground, {0, 0}, 0),
                touch(Phase::Moved, sky + Vec2(90, 0), {40, 0}, 1)});
    EXPECT_EQ(game.at(), Vec3(0, 100, 140));
    EXPECT_TRUE(isFinite(game.at()));
}

TEST(CameraController, TheStageSetsTheBoundsOfTheNextOneFingerFrame) {
    CameraTestEngine game;
    game.frame({touch(Phase::Began, kCentre, {0, 0}, 0), touch(Phase::Began, kCentre, {0, 0}, 1)});
    EXPECT_EQ(game.number("minX"), -400);  // a zoom frame leaves the bounds as they are
    EXPECT_EQ(game.number("minZ"), -80);
    game.frame({touch(Phase::Ended, kCentre, {0, 0}, 0), touch(Phase::Ended, kCentre, {0, 0}, 1)});
    game.frame({touch(Phase::Began, kCentre)});
    EXPECT_EQ(game.number("minX"), -165);
    EXPECT_EQ(game.number("minZ"), 70);

    struct StageCase {
        const char* state;
        float minX, minZ;
    };
    for (const StageCase& each :
         {StageCase{"secondFourBlokLimt", -270, -80}, StageCase{"thridWithouLimit", -400, -80}}) {
        game.setField(game.controller(), "state", each.state);
        game.frame({touch(Phase::Stationary, kCentre)});
        EXPECT_EQ(game.number("minX"), each.minX) << each.state;
        EXPECT_EQ(game.number("minZ"), each.minZ) << each.state;
    }
}

TEST(CameraController, EveryLoadStartsAtTheFirstStage) {
    CameraTestEngine game;
    game.frame();
    game.setField(game.controller(), "state", "secondFourBlokLimt");
    game.loadFixture();
    game.frame();
    EXPECT_EQ(game.field("state"), "firstTwoBlokLimit");
}

TEST(CameraController, DragsAndPinchesBegunOnTheHudLeaveTheCameraAloneButNotItsBackdrop) {
    CameraTestEngine game;
    game.drag({50, 50}, {350, 50}, 10);  // from the button
    EXPECT_EQ(game.at(), Vec3(0, 100, 140));
    EXPECT_FALSE(game.field("isTouchPhasaseEnded").get<bool>());
    // Two fingers spreading, one of them on the button.
    game.frame(
        {touch(Phase::Moved, {50, 50}, {0, 0}, 0), touch(Phase::Moved, {250, 50}, {100, 0}, 1)});
    EXPECT_EQ(game.at(), Vec3(0, 100, 140));
    game.drag({150, 900}, {150, 800}, 10);  // from the banner: an image, part of the HUD
    EXPECT_EQ(game.at(), Vec3(0, 100, 140));
    game.drag({150, 150}, {150, 250}, 10);  // through the backdrop only
    EXPECT_NE(game.at(), Vec3(0, 100, 140));
}

}  // namespace
}  // namespace regolith
