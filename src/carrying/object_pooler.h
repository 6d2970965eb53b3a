// A carrying truck's brick pool: creates its flying bricks once, before its first frame, and
// reuses them. Build() sends the first free one (in creation order) from the release point toward
// the building the pool is aimed at; Pooolling() aims the pool at the truck's tied building and
// calls every flying brick back at once. Listens to the aimed building's
// GetChildBricksPosition::OnEnablingFinished (only to let go of it); raises, per pool,
// OnCurrenPoolingChaged with the building it is aimed at.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class GetChildBricksPosition;
class TruckCarryStateManager;

class ObjectPooler : public Component {
  public:
    Event<Ref<SceneObject>> OnCurrenPoolingChaged;

    void Pooolling();
    void Build();
    // The first flying brick, in creation order, not active in the scene; empty when all are out.
    Ref<SceneObject> GetPooledObject() const;
    int Index() const { return index; }
    void IndexNull() { index = 0; }

    void onStart() override;

    Ref<TruckCarryStateManager> carryStateManager;
    std::vector<Ref<SceneObject>> _pooledObjects;
    Ref<SceneObject> _pooledObject;  // the flying brick template
    Ref<SceneObject> _brickPoolingPoint;
    int _pooledAmount = 0;
    int index = 0;  // bricks sent since the count was last reset
    Ref<GetChildBricksPosition> getbricksPosition;
    Ref<SceneObject> currentBuild;

  private:
    void EnablingBricks_OnEnablingFinished(int buildingIndex);
};

}  // namespace regolith
