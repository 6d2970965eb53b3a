/*
 * Switches scenes in two stages, joined by static state. Load() stores an action and enters the
 * loading scene; LoaderCallBack() later takes that action and runs it. The action starts a
 * coroutine on a new object, which begins the background load and publishes it in operation for
 * GetLoadingProgress() to read.
 */
#include "scenes/loader_scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

std::shared_ptr<SceneLoad> LoaderScene::operation;
std::optional<LoaderScene::LoadAction> LoaderScene::onLoaderCallBack;

std::string_view LoaderScene::nameOf(Scene scene) {
    for (const auto& [enumerator, name] : EnumNames<Scene>::names)
        if (enumerator == scene) return name;
    return {};
}

void LoaderScene::Load(Scene scene) {
    // Stored before the switch, so it is in place when the loading scene asks for it. A second
    // Load() before then replaces the first.
    onLoaderCallBack = LoadAction{scene};
    Engine::current().loadScene(nameOf(Scene::LoadingScene));
}

void LoaderScene::LoaderCallBack() {
    // Taken out before it runs, so that an action that fails is not fired again by a later
    // loading scene.
    std::optional<LoadAction> action = std::exchange(onLoaderCallBack, std::nullopt);
    if (action) (*action)();
}

void LoaderScene::LoadAction::operator()() const {
    Engine& engine = Engine::current();
    SceneObject& carrier = engine.createObject("Loading Game Object");
    carrier.addComponent<LoadingComponent>().startRoutine(LoadSceneAsync(scene));
    engine.settings().setInt("scene", 1);
    engine.settings().save();
}

Routine LoaderScene::LoadSceneAsync(Scene scene) {
    co_await WaitForNextFrame{};
    std::shared_ptr<SceneLoad> load = Engine::current().loadSceneAsync(nameOf(scene));
    // Until this line, operation still holds the earlier load, or none.
    operation = load;
    while (!load->isDone()) co_await WaitForNextFrame{};
}

float LoaderScene::GetLoadingProgress() {
    if (!operation) return 1.0f;
    // A raw 0.45 reads as 0.5, and 0.9 or more as 1.
    return std::clamp(operation->progress() / 0.9f, 0.0f, 1.0f);
}

}  // namespace regolith
