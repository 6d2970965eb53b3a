// The frame loop every front end shares. Game logic always steps by one fixed time step, the
// headless runner's, however fast or unevenly a window or a page shows its frames: the front end
// hands in the real time of each shown frame, and the loop runs the whole steps that time is worth
// (none on a fast display, two after a slow frame, at most kLongestFrame's worth after a stall,
// so that a slow machine falls behind real time rather than spiralling), each with the input the
// front end gives it, then draws the latest state. Written once here as well: the start-scene
// rule, the sound output, the battery saver's frame pace, and the step clock the game reads.
// The front ends keep only their platform's part: events, swapping, sleeping or animation frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/session.h"
#include "platform/sound_output.h"
#include "render/render_frame.h"
#include "render/renderer.h"
#include "render/scene_frame_builder.h"

namespace regolith {

class InputRecorder;
class UiSystem;

class FrameLoop {
  public:
    static constexpr double kStep = 1.0 / 60.0;  // also the headless runner's default
    static constexpr double kLongestFrame = 0.25;

    // What a front end gives each step: the touches and the back button that arrived since the
    // step before. Each input event goes to exactly one step; events that arrive while no step is
    // due wait for the next one.
    class StepInput {
      public:
        virtual ~StepInput() = default;
        virtual void fill(FrameInput& input) = 0;  // `input` arrives with no touches and no back
    };

    explicit FrameLoop(Session& session, double step = kStep);
    ~FrameLoop();  // the sound board lets go of the speakers before they close
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The scene a run starts in: `wanted` when named, else the intro where the game has it, else
    // the demo.
    static std::string startScene(const SceneCatalog& catalog, std::string_view wanted);
    // Loads the start scene; returns its name. Throws on bad scene data, as Engine::start does.
    std::string start(std::string_view wanted = {});

    // Where the sound board plays; none (with why) plays silent.
    void useSpeakers(std::unique_ptr<SoundOutput> speakers, std::string_view whyNot);
    // Every step and pause from now on is written down; before start(), which writes the start.
    void recordInto(InputRecorder* recorder) { recorder_ = recorder; }

    // A shown frame at `nowSeconds` on the front end's clock: runs the steps due. The first frame
    // runs one step, so that nothing is drawn before the scene's first step.
    int advance(double nowSeconds, StepInput& input);
    // The time since the last frame was no play (a minimised window, a hidden page).
    void holdClock(double nowSeconds) { lastSeconds_ = nowSeconds; }
    // One fixed step with the given touches and back button; the loop sets its times.
    void step(FrameInput& input);
    void pause(bool paused);
    bool paused() const { return paused_; }
    // The engine's wall clock follows the system's from now on (a window, a page); without this
    // it stays the virtual one, moved only by moveWallClock().
    void useSystemWallClock() { systemWallClock_ = true; }
    void moveWallClock(double seconds);
    // Quit steps with the wall clock read first, so that the time stored is the time of leaving.
    void setWallClockNow();
    void setScreenSize(glm::ivec2 size);

    // The battery saver (a stored setting), read again only when the store has changed.
    bool batterySaver();
    // The shortest time between shown frames: 1/30 s with the battery saver, else the step.
    double frameInterval() { return batterySaver() ? 2 * kStep : kStep; }

    // Builds the latest state (with the overlay's text when there is one) and draws it; false,
    // drawing nothing, while there is no scene.
    bool draw(render::Renderer& renderer, std::string_view overlay = {});

    long steps() const { return steps_; }
    double stepSeconds() const { return step_; }

  private:
    Session& session_;
    UiSystem* ui_;
    double step_;
    long steps_ = 0;
    double accumulated_;
    double lastSeconds_ = 0;
    bool clockStarted_ = false;
    bool paused_ = false;
    bool systemWallClock_ = false;
    bool batterySaver_ = false;
    std::uint64_t settingsSeen_ = ~std::uint64_t{0};
    glm::ivec2 screenSize_{0, 0};
    bool resizeReported_ = false;
    FrameInput input_;  // one for every step, so that its touches keep their room
    render::SceneFrameBuilder builder_;
    render::RenderFrame frame_;
    std::unique_ptr<SoundOutput> speakers_;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace regolith
