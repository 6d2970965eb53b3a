// The city's ordered list of building objects and the building under construction: puts the
// buildings completed in earlier runs ("generalIndex") back on creation, hands the current one to
// the trucks, and tells the camera when the city has grown past 44 buildings.
// Listens to GlobalEventManager::OnGetBuildingIndex; raises, per object, OnEightBlokLimit.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class CityBuildingController : public Component {
  public:
    static constexpr int kLastSmallCityIndex = 43;

    // The controller of the loaded game scene; empty before one was created or once it is gone.
    static CityBuildingController* Instance() { return instance_.get(); }

    Event<> OnEightBlokLimit;
    Event<> OnWithoutLimit;  // nothing raises it; the camera's last stage listens

    const std::vector<Ref<SceneObject>>& Child() const { return _child; }
    int Index() const { return index; }
    // Every building stands: there is no building left to hand out.
    bool CityComplete() const { return index >= static_cast<int>(_child.size()); }

    // The building under construction, active; empty once the city is complete.
    Ref<SceneObject> GetChildObject(Ref<SceneObject> currentChild);
    // The object's place in the list, or -1.
    int SetIndex(const SceneObject* childTransfrom) const;

    void onCreate() override;
    void onStart() override;
    void onDisable() override;

  private:
    friend void registerCity(Registry&);

    void IncrementIndex(int newIndex);

    static inline Ref<CityBuildingController> instance_;

    int index = 0;
    std::vector<Ref<SceneObject>> _child;
};

}  // namespace regolith
