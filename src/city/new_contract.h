// Signs a new contract once the city is complete: the site is built again from its first state
// (quarry full, no building, prices and levels at their start) with the fleet kept, and the
// contract number grows, which raises what every dug brick pays (economy/contract_bonus.h).
// Everything the new contract stores is written in one batch, one transaction of the store, and
// the game scene is then loaded again so that every component reads it as at a start: a crash
// leaves either the finished city or the new contract, never a mix. Bound to the offer's button;
// listens to nothing, raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class CityPointParent;
class Registry;
class StoredSettings;

class NewContract : public Component {
  public:
    // Writes the next contract's state into the store in one saved batch. Does nothing when the
    // stored city is not complete for the given building count (a second tap, a stale button).
    // Returns whether it wrote.
    static bool Sign(StoredSettings& stored, int buildingCount);

    void SignNewContract();
    void onDisable() override;

  private:
    friend void registerCity(Registry&);

    Ref<CityPointParent> cityPointParent;
    bool signedNow_ = false;  // written again as the game scene goes
    int signedContract_ = 0;
};

}  // namespace regolith
