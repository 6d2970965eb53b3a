/*
 * Runs the game frame by frame: switches scenes, brings objects and their components to life,
 * steps them and takes them down. A component gets onCreate and onEnable in activate() or adopt(),
 * waits in pendingStarts_ until runStarts() calls onStart, and then stays in the update and
 * late-update schedules until deactivate(). Destruction and scene switches asked for during a
 * frame are only noted; endOfFrame() carries them out, destruction first. Component hooks may add,
 * deactivate or destroy objects halfway through a step, so loops over lists that can grow go by
 * index, and activity is checked again after a hook.
 */
#include "platform/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/registry.h"
#include "platform/scene_loader.h"

namespace regolith {

namespace {
// The engine that was built last or began a frame last; null once that one is gone, until another
// engine is built or runs a frame.
Engine* currentEngine = nullptr;
}

// The routines' failure callback keeps this engine's address, so the engine must stay where it was
// built.
Engine::Engine(EngineServices services)
    : services_(std::move(services)),
      random_(services_.seed),
      routines_([this](Component* owner, const std::string& what) {
          reportFailure(owner, "routine", what);
      }) {
    currentEngine = this;
}

Engine::~Engine() {
    // Routines belong to components, so they stop while the scene that holds those components
    // still exists.
    routines_.stopEverything();
    scene_.reset();
    // Another engine may have become current since; its claim is left alone.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}

bool Engine::hasCurrent() {
    return currentEngine != nullptr;
}

Scene& Engine::scene() const {
    if (!scene_) throw std::logic_error("no scene is loaded");
    return *scene_;
}

const Touch& Engine::touch(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. With two touches,
    // 0 and 1 are valid and 2 throws "touch 2 of 2". The reference holds only until the next
    // runFrame() refills the list.
    if (index < 0 || static_cast<std::size_t>(index) >= touches_.size())
        throw std::out_of_range("touch " + std::to_string(index) + " of " +
                                std::to_string(touches_.size()));
    return touches_[static_cast<std::size_t>(index)];
}

void Engine::reportFailure(const Component* component, std::string_view step,
                           std::string_view what) {
    std::string where =
        component ? component->typeName() + " on '" + Scene::pathOf(component->object()) + "'"
                  : std::string("engine");
    log().warning(where + " failed in " + std::string(step) + ": " + std::string(what));
}

// An exception from a hook ends here as a logged failure, so the other components still get their
// turn. The failing component is not switched off: its flags move on as if the call had succeeded.
void Engine::guarded(Component& component, const char* step, void (Component::*call)()) {
    try {
        (component.*call)();
    } catch (const std::exception& error) {
        reportFailure(&component, step, error.what());
    } catch (...) {
        reportFailure(&component, step, "unknown exception");
    }
}

// ---- activation -------------------------------------------------------------------------------

void Engine::activate(SceneObject& object) {
    // Callers check activeSelf_ themselves; this refuses only objects already active, templates
    // and those about to be destroyed.
    if (object.activeInHierarchy_ || object.isTemplate_ || object.destroyPending_) return;
    object.activeInHierarchy_ = true;
    if (object.more_->drawTracked && !object.more_->drawListed) object.listForDrawing();
    // Components added by these steps were created and enabled as they were added.
    const std::size_t count = object.more_->components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *object.more_->components[i];
        if (!component.created_) {
            // Set before the call, so a component is created once in its life, even if onCreate
            // throws or activates its object again.
            component.created_ = true;
            guarded(component, "onCreate", &Component::onCreate);
            // The hook may have deactivated its own object; the remaining components and the
            // children must then not be enabled.
            if (!object.activeInHierarchy_) return;
        }
        guarded(component, "onEnable", &Component::onEnable);
        if (!object.activeInHierarchy_) return;
        // A component that had its onStart in an earlier activation returns to the schedules at
        // once; a new one waits for runStarts().
        if (component.started_) {
            wake(component);
        } else {
            pendingStarts_.push_back(&component);
        }
    }
    for (std::size_t i = 0; i < object.more_->children.size(); ++i) {
        SceneObject& child = *object.more_->children[i];
        if (child.activeSelf_ && object.activeInHierarchy_) activate(child);
    }
}

void Engine::deactivate(SceneObject& object) {
    if (!object.activeInHierarchy_) return;
    // Cleared before any hook runs, so a nested deactivate() of the same object returns at once.
    // activeSelf_ is not touched, so a child switched off on its own stays off when the parent
    // comes back.
    object.activeInHierarchy_ = false;
    if (object.more_->drawTracked && !object.more_->drawListed) object.listForDrawing();
    for (std::size_t i = 0; i < object.more_->components.size(); ++i) {
        Component& component = *object.more_->components[i];
        if (component.awake_) {
            component.awake_ = false;
            if (component.inSchedule_[StepSchedule::Update]) updates_.memberLeft();
            if (component.inSchedule_[StepSchedule::LateUpdate]) lateUpdates_.memberLeft();
        }
        if (component.created_) guarded(component, "onDisable", &Component::onDisable);
        // After onDisable, so that routines started by that hook are stopped too.
        routines_.stopAll(component);
    }
    for (std::size_t i = 0; i < object.more_->children.size(); ++i)
        deactivate(*object.more_->children[i]);
}

void Engine::adopt(Component& component) {
    if (!component.type_ && services_.registry)
        component.type_ = services_.registry->findByCppType(typeid(component));
    if (component.object_->isTemplate_) return;
    // Numbers rise in order of adoption. On an object that is not active yet nothing more happens
    // here, and activate() creates the component later.
    component.order_ = ++adopted_;
    SceneObject& object = *component.object_;
    if (object.activeInHierarchy_ && !component.created_) {
        component.created_ = true;
        guarded(component, "onCreate", &Component::onCreate);
        if (!object.activeInHierarchy_) return;
        guarded(component, "onEnable", &Component::onEnable);
        if (object.activeInHierarchy_) pendingStarts_.push_back(&component);
    }
}

// ---- run-time objects -------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    SceneObject& object = scene().create(std::move(name), parent);
    if (!parent || parent->activeInHierarchy_) activate(object);
    return object;
}

SceneObject& Engine::clone(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = cloner_.clone(scene(), original, parent);
    if (copy.activeSelf_ && (!parent || parent->activeInHierarchy_)) activate(copy);
    return copy;
}

SceneObject& Engine::clone(const SceneObject& original, Vec3 position, Quat rotation,
                           SceneObject* parent) {
    SceneObject& copy = cloner_.clone(scene(), original, parent);
    // Placed before activation, so onCreate and onEnable already find the copy where it belongs.
    copy.setPosition(position);
    copy.setRotation(rotation);
    if (copy.activeSelf_ && (!parent || parent->activeInHierarchy_)) activate(copy);
    return copy;
}

void Engine::markDestroyed(SceneObject& object) {
    if (!object.destroyPending_) {
        object.destroyPending_ = true;
        markedDestroyed_.push_back(&object);
    }
    // Children are visited even when the object was marked before: this is how destroyNow()
    // catches those added since destroy(). The flag keeps each object in the list once.
    for (SceneObject* child : object.more_->children) markDestroyed(*child);
}

void Engine::destroy(SceneObject& object) {
    if (object.destroyPending_ || object.isTemplate_) return;
    // The object stays active for the rest of the frame. Its descendants are marked but not
    // queued, as they go down with it.
    destroyQueue_.push_back(&object);
    markDestroyed(object);
}

void Engine::destroyNow(SceneObject& object) {
    // The subtree as it is now: children added since destroy() go with it.
    markDestroyed(object);
    // Deactivation runs with the object still marked alive to its own components.
    object.destroyPending_ = false;
    deactivate(object);
    object.destroyPending_ = true;
    scene_->detach(object);
}

// ---- scenes -----------------------------------------------------------------------------------

void Engine::start(std::string_view sceneName) {
    auto file = services_.catalog.fileFor(sceneName);
    replaceScene(
        SceneLoader::build(*this, std::string(sceneName), file, SceneLoader::readFile(file)));
}

void Engine::loadScene(std::string_view name) {
    // The switch itself waits for endOfFrame(), and a second call before then replaces the first.
    services_.catalog.fileFor(name);  // refuses an unknown name at the call
    pendingScene_ = std::string(name);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto file = services_.catalog.fileFor(name);
    pendingLoad_ = SceneLoad::begin(std::string(name), file, services_.backgroundLoadFrames);
    return pendingLoad_;
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        // The old components hear onDisable while their scene is still whole. The lists cleared
        // below hold plain pointers into it, so they must be empty before scene_ is replaced.
        for (std::size_t i = 0; i < scene_->roots_.size(); ++i) deactivate(*scene_->roots_[i]);
        routines_.stopEverything();
    }
    updates_.clear();
    lateUpdates_.clear();
    pendingStarts_.clear();
    destroyQueue_.clear();
    markedDestroyed_.clear();
    scene_ = std::move(next);
    scene_->live_ = true;
    // Every component is adopted before the first root is activated, so objects made by the hooks
    // get later numbers than those from the scene file.
    for (const auto& object : scene_->objects_)
        for (const auto& component : object->more_->components) adopt(*component);
    for (std::size_t i = 0; i < scene_->roots_.size(); ++i) {
        SceneObject& root = *scene_->roots_[i];
        if (root.activeSelf_) activate(root);
    }
    for (FrameStage* stage : stages_) stage->sceneChanged(*this);
}

// ---- the frame --------------------------------------------------------------------------------

void Engine::runStarts() {
    while (!pendingStarts_.empty()) {
        // An onStart that creates objects fills pendingStarts_ again, and the outer loop starts
        // those in the same frame.
        startsNow_.swap(pendingStarts_);
        for (Component* component : startsNow_) {
            // An object switched off and on before its first start is listed twice, and started_
            // skips the second entry. An inactive one is dropped here and listed again by its next
            // activate().
            if (component->started_ || !component->object_->activeInHierarchy_) continue;
            component->started_ = true;
            guarded(*component, "onStart", &Component::onStart);
            if (component->object_->activeInHierarchy_) wake(*component);
        }
        startsNow_.clear();
    }
}

// Awake: active and past its first frame; the per-frame steps visit it from now on.
void Engine::wake(Component& component) {
    component.awake_ = true;
    updates_.join(component);
    lateUpdates_.join(component);
}

void Engine::runFrame(const FrameInput& input) {
    currentEngine = this;
    time_.frame += 1;
    time_.deltaTime = input.deltaTime;
    time_.realTime = input.realTime;
    routines_.setClock(time_.frame, time_.realTime);
    touches_.assign(input.touches.begin(), input.touches.end());
    back_ = input.back;
    settings().poll();
    for (FrameStage* stage : stages_) stage->input(*this);
    // Before contacts and updates, so a component has had onStart when its first onUpdate comes.
    // Whatever is activated later in the frame starts in the next one.
    runStarts();
    for (FrameStage* stage : stages_) stage->contacts(*this);
    particles_.age(time_.deltaTime);
    updates_.walk(*this, "onUpdate");
    routines_.resumeDue();
    lateUpdates_.walk(*this, "onLateUpdate");
    endOfFrame();
    back_ = false;
    if (quitRequested_) {
        quit();
        return;
    }
    // A paused frame still goes through the steps above; only the time towards the next autosave
    // stands still.
    if (paused_) return;
    playSinceSave_ += input.deltaTime;
    if (playSinceSave_ >= kAutosaveSeconds) autosave();
}

void Engine::endOfFrame() {
    if (!destroyQueue_.empty()) {
        do {
            // An onDisable may destroy more objects, which land in destroyQueue_ while
            // destroyingNow_ is being walked; the loop runs until none are left.
            while (!destroyQueue_.empty()) {
                // Swapped, not moved out: both lists keep their room for the next frames.
                destroyingNow_.swap(destroyQueue_);
                for (SceneObject* object : destroyingNow_) destroyNow(*object);
                destroyingNow_.clear();
            }
            // Objects marked with a destroyed parent that have moved out of its subtree since, in
            // creation order.
            std::sort(markedDestroyed_.begin(), markedDestroyed_.end(),
                      [](const SceneObject* a, const SceneObject* b) {
                          return a->more_->creation < b->more_->creation;
                      });
            for (std::size_t i = 0; i < markedDestroyed_.size(); ++i) {
                SceneObject& object = *markedDestroyed_[i];
                if (!object.parent() || !object.parent()->destroyPending_) destroyNow(object);
            }
        } while (!destroyQueue_.empty());
        // The schedules and pending starts let go of their pointers first, because
        // removeDestroyed() then takes the objects out of the scene.
        updates_.dropDestroyed();
        lateUpdates_.dropDestroyed();
        std::erase_if(pendingStarts_,
                      [](Component* component) { return component->object_->destroyPending_; });
        scene_->removeDestroyed(markedDestroyed_);
        markedDestroyed_.clear();
    }
    if (!pendingScene_.empty()) {
        // Emptied before the switch, so a failed one is not tried again each frame, and a
        // loadScene() made by the new scene's hooks is kept for the next frame's end.
        std::string name = std::exchange(pendingScene_, {});
        pendingLoad_.reset();
        try {
            auto file = services_.catalog.fileFor(name);
            // A file that cannot be read or built throws before replaceScene() is entered, so the
            // scene in play is not taken down.
            replaceScene(SceneLoader::build(*this, name, file, SceneLoader::readFile(file)));
        } catch (const std::exception& error) {
            log().warning(std::string("scene switch failed: ") + error.what());
        }
        return;
    }
    if (pendingLoad_ && pendingLoad_->advanceFrame()) {
        auto load = std::exchange(pendingLoad_, {});
        try {
            replaceScene(SceneLoader::build(*this, load->sceneName(), load->file(), load->take()));
            // Marked only after the swap, so whoever watches the handle sees it done when the new
            // scene is already active.
            load->markDone();
        } catch (const std::exception& error) {
            log().warning(std::string("background load failed: ") + error.what());
            load->markFailed(error.what());
        }
    }
}

void Engine::forEachActiveComponent(const std::function<void(Component&)>& visit) {
    if (!scene_) return;
    // Objects created by a visit join the end of the list and may be visited in the same pass.
    for (std::size_t i = 0; i < scene_->objects_.size(); ++i) {
        SceneObject& object = *scene_->objects_[i];
        if (!object.activeInHierarchy_) continue;
        for (std::size_t c = 0; c < object.more_->components.size(); ++c) {
            Component& component = *object.more_->components[c];
            if (component.created_) visit(component);
        }
    }
}

void Engine::pause(bool paused) {
    paused_ = paused;
    playSinceSave_ = 0;  // the pause stores the progress
    // Components save as they hear it: one transaction for all of them.
    auto batch = settings().batchSaves();
    broadcastPause(paused);
}

// What the game stores is what its components store on pause: a pause and a resume at once, in
// one transaction, is a save of everything without a second way to save to keep in step.
void Engine::autosave() {
    playSinceSave_ = 0;
    auto batch = settings().batchSaves();
    // paused_ is left alone. runFrame() gets here only while not paused, so the closing false
    // agrees with the real state.
    broadcastPause(true);
    broadcastPause(false);
}

void Engine::broadcastPause(bool paused) {
    forEachActiveComponent([&](Component& component) {
        try {
            component.onPause(paused);
        } catch (const std::exception& error) {
            reportFailure(&component, "onPause", error.what());
        }
    });
}

void Engine::quit() {
    if (quit_) return;
    quit_ = true;
    auto batch = settings().batchSaves();
    // Every component hears onQuit before any object is deactivated, so the others are still there
    // to be asked. The batch also spans what onDisable saves.
    forEachActiveComponent(
        [&](Component& component) { guarded(component, "onQuit", &Component::onQuit); });
    if (scene_)
        for (std::size_t i = 0; i < scene_->roots_.size(); ++i) deactivate(*scene_->roots_[i]);
    routines_.stopEverything();
}

}  // namespace regolith
