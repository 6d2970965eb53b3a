// The engine: owns the current scene, runs the frame in its fixed order (docs/components.md), and
// hands game code its inputs (time, touches, random numbers) and services (stored settings, log,
// publisher SDK, scene loading). Game code reaches it through Component::engine() or, from
// static code, Engine::current().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_time.h"
#include "platform/log.h"
#include "platform/particle_batch.h"
#include "platform/publisher_sdk.h"
#include "platform/random.h"
#include "platform/routine_scheduler.h"
#include "platform/scene.h"
#include "platform/scene_catalog.h"
#include "platform/scene_cloner.h"
#include "platform/scene_load.h"
#include "platform/step_schedule.h"
#include "platform/stored_settings.h"
#include "platform/touch.h"

namespace regolith {

class Registry;

struct EngineServices {
    const Registry* registry = nullptr;
    StoredSettings* settings = nullptr;
    Log* log = nullptr;
    PublisherSdk* sdk = nullptr;
    SceneCatalog catalog;
    std::uint64_t seed = 1;
    // Frames a background load takes at least; the load completes on that frame, waiting for the
    // reader if need be, so that a headless run does not depend on thread timing.
    int backgroundLoadFrames = 30;
    // Whether the game may end itself: a desktop window can; a browser page is closed by its
    // player, and a game that quit there would only stop on its last frame.
    bool canQuit = true;
};

// What the driver (window or headless runner) feeds into one frame.
struct FrameInput {
    float deltaTime = 1.0f / 60.0f;
    double realTime = 0;
    std::vector<Touch> touches;
    bool back = false;  // the phone's back button (Escape in the window) went down
};

// Engine services that take part in the frame at fixed stages (touch UI dispatch, contacts).
class FrameStage {
  public:
    virtual ~FrameStage() = default;
    virtual void input(Engine&) {}     // step 1, after the touches are set
    virtual void contacts(Engine&) {}  // step 3
    virtual void sceneChanged(Engine&) {}
};

class Engine {
  public:
    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    // Services.
    const FrameTime& time() const { return time_; }
    // Seconds since the epoch, as the front end last set them: the system's clock in a window or
    // a page, a virtual one headless that moves only when told to, so that time away can be
    // tested and stays deterministic. Set before every step, pause and quit.
    double wallClock() const { return wallClock_; }
    void setWallClock(double secondsSinceEpoch) { wallClock_ = secondsSinceEpoch; }
    // Where the headless virtual wall clock starts: 2027-01-15 08:00 UTC.
    static constexpr double kVirtualWallClockStart = 1'800'000'000;
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const;        // throws when out of range
    bool backPressed() const { return back_; }  // this frame
    StoredSettings& settings() const { return *services_.settings; }
    Log& log() const { return *services_.log; }
    PublisherSdk& sdk() const { return *services_.sdk; }
    Random& random() { return random_; }
    const Registry& registry() const { return *services_.registry; }
    const SceneCatalog& catalog() const { return services_.catalog; }
    RoutineScheduler& routines() { return routines_; }
    ParticleBatch& particleBatch() { return particles_; }
    Scene& scene() const;
    bool hasScene() const { return scene_ != nullptr; }
    void addStage(FrameStage& stage) { stages_.push_back(&stage); }
    template <class T>
    T* findStage() const {
        for (FrameStage* stage : stages_)
            if (auto* found = dynamic_cast<T*>(stage)) return found;
        return nullptr;
    }

    // Scene objects at run time.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& clone(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& clone(const SceneObject& original, Vec3 position, Quat rotation,
                       SceneObject* parent = nullptr);
    void destroy(SceneObject& object);

    // Scene switching. Both take effect at the end of a frame.
    void loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);

    // Driver side.
    void start(std::string_view sceneName);  // loads the first scene at once; throws on bad data
    void runFrame(const FrameInput& input);
    void pause(bool paused);
    void quit();
    bool quitting() const { return quit_; }
    // Quits at the end of the current frame, for game code (a Quit button) that cannot end the
    // frame it runs in.
    void requestQuit() { quitRequested_ = true; }
    bool canQuit() const { return services_.canQuit; }

    // Every this many seconds of play (unpaused frames) the game stores what a pause stores, so
    // that a crash or a power cut loses at most that much progress. A pause starts the count anew.
    static constexpr double kAutosaveSeconds = 60;

    // Reports a failure of one component's step and lets the frame go on.
    void reportFailure(const Component* component, std::string_view step, std::string_view what);

  private:
    friend class SceneObject;

    void activate(SceneObject& object);
    void deactivate(SceneObject& object);
    void adopt(Component& component);
    void guarded(Component& component, const char* step, void (Component::*call)());
    void runStarts();
    void wake(Component& component);
    void endOfFrame();
    void replaceScene(std::unique_ptr<Scene> next);
    void forEachActiveComponent(const std::function<void(Component&)>& visit);
    void destroyNow(SceneObject& object);
    void broadcastPause(bool paused);
    void autosave();

    EngineServices services_;
    Random random_;
    RoutineScheduler routines_;
    FrameTime time_;
    std::vector<Touch> touches_;
    ParticleBatch particles_;  // the scene's effects' particles: outlives the scene
    std::unique_ptr<Scene> scene_;
    StepSchedule updates_{StepSchedule::Update};
    StepSchedule lateUpdates_{StepSchedule::LateUpdate};
    std::uint64_t adopted_ = 0;  // components adopted so far: the next one's creation order
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startsNow_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<SceneObject*> destroyingNow_;
    std::vector<SceneObject*> markedDestroyed_;  // every object marked since the last frame end
    void markDestroyed(SceneObject& object);
    std::vector<FrameStage*> stages_;
    SceneCloner cloner_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    bool quit_ = false;
    bool quitRequested_ = false;
    bool back_ = false;
    bool paused_ = false;
    double playSinceSave_ = 0;
    double wallClock_ = kVirtualWallClockStart;
};

}  // namespace regolith
