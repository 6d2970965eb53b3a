// The carrying truck unloading on its spot: one flying brick from its pool every 0.1 s (whole
// frames, the overshoot dropped), a bed brick hidden with each, standing aligned with the world
// axes, until 138 bricks are sent or the building's brick positions run out (the bed is then
// emptied at once and the truck leaves on its next frame).
// Listens, while current, to the building's GetChildBricksPosition::OnEnablingFinished; raises
// nothing.
#pragma once

#include "carrying/truck_carry_abstract_state.h"

namespace regolith {

class TruckCarryBuildState : public TruckCarryAbstractState {
  public:
    static constexpr int kLoad = 138;  // bricks one truck carries

    void EnterState(TruckCarryStateManager& stateManager) override;
    void UpdateState(TruckCarryStateManager& stateManager) override;
    void ExitsState(TruckCarryStateManager& stateManager) override;

    TruckCarryStateManager* stateManager = nullptr;
    float poolOneByOneDelay = 0.1f;  // seconds to the next brick; not reset on entry
    float poolOneByOneDelayMax = 0.1f;
    bool isRoadsIndexChanged = false;

  private:
    void TruckCarryBuildState_OnEnablingFinished(int index);
    void unsubscribe();
};

}  // namespace regolith
