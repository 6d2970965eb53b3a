// The scene loader: every switch goes through "LoadingScene". Load() remembers the wanted scene
// and switches to the loading scene at once; that scene's LoaderCallBack fires the pending action
// on its first frame, which starts the background load on a "Loading Game Object" and records
// "scene" = 1 in the stored settings. Listens to nothing; raises nothing.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/component.h"
#include "platform/scene_load.h"

namespace regolith {

template <class E>
struct EnumNames;

class LoaderScene {
  public:
    // A scene is loaded by its enumerator's name, so the build's scene files bear these names.
    enum class Scene { Velkor = 0, LoadingScene = 1, SampleScene = 2 };

    // Carries the background-load routine on a scene object of its own.
    class LoadingComponent : public Component {};

    // The pending load action: it holds the wanted scene and, when run, starts loading it.
    struct LoadAction {
        Scene scene;
        void operator()() const;
    };

    LoaderScene() = delete;

    static void Load(Scene scene);
    static void LoaderCallBack();
    // The last background load's progress scaled to 0..1 (the engine reports 0.9 when the data
    // is ready); 1 before any load has started.
    static float GetLoadingProgress();

    static std::string_view nameOf(Scene scene);

    // Static state: outlives scene changes; reset between runs by the registry.
    static std::shared_ptr<SceneLoad> operation;        // the load started last; never cleared
    static std::optional<LoadAction> onLoaderCallBack;  // set by Load, consumed by LoaderCallBack

  private:
    static Routine LoadSceneAsync(Scene scene);
};

template <>
struct EnumNames<LoaderScene::Scene> {
    static constexpr std::array<std::pair<LoaderScene::Scene, const char*>, 3> names{{
        {LoaderScene::Scene::Velkor, "Velkor"},
        {LoaderScene::Scene::LoadingScene, "LoadingScene"},
        {LoaderScene::Scene::SampleScene, "SampleScene"},
    }};
};

}  // namespace regolith
