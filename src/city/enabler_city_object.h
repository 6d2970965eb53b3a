// Puts a building's finished city object into the scene, at the spawn point, turned a quarter turn
// about X: with its opening effect when the building's last brick is shown, or with the effect
// stopped at load for a building completed in an earlier run (whose building object it removes).
// Listens to its building's EnablingBricks.OnEnablingFinished (once); raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CityOpenParticle;
class EnablingBricks;
class Registry;

class EnablerCityObject : public Component {
  public:
    void InstantiateCityObject();
    void InstantiateAllSaveObjects();

    void EnablingBricks_OnEnablingFinished();

    const Ref<EnablingBricks>& FollowedBricks() const { return enablingBricks; }
    const Ref<SceneObject>& CityObjectTemplate() const { return instantiateObject; }
    const Ref<SceneObject>& SpawnPoint() const { return spawnPoint; }
    const Ref<CityOpenParticle>& OpenParticle() const { return openParticle; }

    void onStart() override;

  private:
    friend void registerCity(Registry&);

    void placeCityObject();
    void stopFollowingBricks();

    Ref<EnablingBricks> enablingBricks;
    Ref<SceneObject> instantiateObject;
    Ref<SceneObject> spawnPoint;
    Ref<CityOpenParticle> openParticle;
};

}  // namespace regolith
