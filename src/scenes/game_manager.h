// GameManager, one per game scene: reachable from everywhere as `Instance()`, holds the template
// of the floating income numbers, and tells the publisher SDK that a game started (with the score
// panel's rent level as the level) on activation and that it finished on deactivation.
// Listens to nothing, raises nothing.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "scenes/level_source.h"

namespace regolith {

class Registry;

class GameManager : public Component {
  public:
    // The game scene's manager; empty (null) once its scene is gone, never a dangling pointer.
    static GameManager* Instance() { return instance_.get(); }
    // The template object the floating income numbers are cloned from.
    const Ref<SceneObject>& NumberPopUp() const { return numberPopUp; }

    // The rent level as the SDK's 32-bit level: nearest whole number, ties to the even one. A
    // level that is not a number or lies outside the 32-bit range throws std::overflow_error.
    static std::int32_t levelForSdk(float rentLevel);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend void registerScenes(Registry&);

    static inline Ref<GameManager> instance_;

    Ref<LevelSource> uIScript;  // the score panel
    Ref<SceneObject> numberPopUp;
    bool hasWon = false;
};

}  // namespace regolith
